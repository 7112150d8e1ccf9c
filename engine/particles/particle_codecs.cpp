// Scene-data form of the particle modules: JSON objects keyed by field name.
// Missing keys keep their defaults; unknown keys are reported.
#include <cmath>
#include <functional>
#include <map>

#include "engine/particles/particle_system.h"

TOV_ENUM_NAMES(tov::SimulationSpace, {tov::SimulationSpace::Local, "Local"},
               {tov::SimulationSpace::World, "World"})
TOV_ENUM_NAMES(tov::EmitterShape, {tov::EmitterShape::Point, "Point"},
               {tov::EmitterShape::Sphere, "Sphere"}, {tov::EmitterShape::Cone, "Cone"},
               {tov::EmitterShape::Box, "Box"})

namespace tov {

// This specialization has to be declared before the emission codec below first uses it; otherwise
// the compiler would already have picked the primary template.
template <>
struct FieldCodec<ParticleBurst> {
  static std::string Read(ParticleBurst& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const ParticleBurst& v);
};

namespace {

using nlohmann::json;

// Reads the keys of one module object through the field codecs.
class ModuleReader {
 public:
  // Keeps the pointer and the reference as given, so both must outlive the reader. The codecs
  // below build it as a temporary and call Run in the same full expression, which also keeps the
  // captured fields valid.
  ModuleReader(const char* module, FieldReadContext& ctx) : module_(module), ctx_(ctx) {}

  template <class T>
  ModuleReader& Key(const char* name, T& field) {
    // The lambda holds the address of the field and of this reader, so nothing is read until Run.
    // Key returns a reference and the reader is never copied along the chain, which keeps `this`
    // valid.
    readers_[name] = [&field, this](const json& value) {
      return FieldCodec<T>::Read(field, value, ctx_);
    };
    return *this;
  }

  // For keys that need more than one codec call. The callback follows the codec convention: an
  // empty string means success, anything else is the error text.
  ModuleReader& Custom(const char* name, std::function<std::string(const json&)> read) {
    readers_[name] = std::move(read);
    return *this;
  }

  // Walks the keys present in the JSON, not the registered ones, which is why a missing key leaves
  // its field untouched. It stops at the first error, and fields read before that keep their new
  // values, so a caller must look at the returned text before using the module.
  std::string Run(const json& j) {
    if (!j.is_object()) return std::string(module_) + ": expected an object, got " + j.dump();
    for (auto it = j.begin(); it != j.end(); ++it) {
      auto r = readers_.find(it.key());
      if (r == readers_.end()) return std::string(module_) + ": unknown key \"" + it.key() + "\"";
      std::string err = r->second(it.value());
      // Prefixes the path, so nested errors read from the outside in, such as "main.startSize: the
      // bounds must be finite".
      if (!err.empty()) return std::string(module_) + "." + it.key() + ": " + err;
    }
    return {};
  }

 private:
  const char* module_;
  FieldReadContext& ctx_;
  // Registering the same name twice keeps the later reader.
  std::map<std::string, std::function<std::string(const json&)>, std::less<>> readers_;
};

// Deduces the codec from the argument, so the writers need not spell out field types. Plain
// numbers and bools convert to JSON by themselves and skip it.
template <class T>
json W(const T& v) {
  return FieldCodec<T>::Write(v);
}

// Returns an empty string when the value is fine, matching the codec convention; `what` supplies
// the module and field name for the message.
std::string Finite(float v, const char* what) {
  return std::isfinite(v) ? std::string() : std::string(what) + " must be a finite number";
}

}  // namespace

// Accepts three forms: 2 gives the constant {2, 2}, while [1, 3] and {"min": 1, "max": 3} both
// give the range {1, 3}. In the object form other keys are ignored, unlike in the module objects.
std::string FieldCodec<MinMax>::Read(MinMax& v, const json& j, FieldReadContext&) {
  if (j.is_number()) {
    v = MinMax(j.get<float>());
  } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    v = MinMax(j[0].get<float>(), j[1].get<float>());
  } else if (j.is_object() && j.contains("min") && j.contains("max") && j["min"].is_number() &&
             j["max"].is_number()) {
    v = MinMax(j["min"].get<float>(), j["max"].get<float>());
  } else {
    return "expected a number, [min, max] or {\"min\", \"max\"}, got " + j.dump();
  }
  // A JSON number can exceed the range of float and become infinite when converted, so the check
  // comes after the conversion.
  if (!std::isfinite(v.min) || !std::isfinite(v.max)) return "the bounds must be finite";
  // Reversed bounds are accepted and put in order: [5, 2] becomes {2, 5}. The lifetime check in
  // the main module relies on min being the smaller one.
  if (v.min > v.max) std::swap(v.min, v.max);
  return {};
}

// Writes the shortest form that Read takes back: {2, 2} becomes 2 and {1, 3} becomes [1, 3]. The
// object form is read but not written.
json FieldCodec<MinMax>::Write(const MinMax& v) {
  if (v.min == v.max) return v.min;
  return json::array({v.min, v.max});
}

std::string FieldCodec<ParticleBurst>::Read(ParticleBurst& v, const json& j,
                                            FieldReadContext& ctx) {
  std::string err = ModuleReader("burst", ctx)
                        .Key("time", v.time)
                        .Key("count", v.count)
                        .Key("cycles", v.cycles)
                        .Key("interval", v.interval)
                        .Run(j);
  if (!err.empty()) return err;
  // The negated comparison also rejects NaN, for which every ordered comparison is false; isfinite
  // then rules out infinity. The other range checks below use the same pattern.
  if (!(v.time >= 0) || !std::isfinite(v.time)) return "burst: time must be 0 or more";
  if (v.count < 0) return "burst: count must be 0 or more";
  // One cycle means the burst fires once, at `time`; the interval matters only from the second
  // cycle on.
  if (v.cycles < 1) return "burst: cycles must be 1 or more";
  if (!(v.interval >= 0) || !std::isfinite(v.interval)) return "burst: interval must be 0 or more";
  return {};
}

json FieldCodec<ParticleBurst>::Write(const ParticleBurst& v) {
  return {{"time", v.time}, {"count", v.count}, {"cycles", v.cycles}, {"interval", v.interval}};
}

// Reads the keys first and checks ranges afterwards, so the checks also cover values that were not
// in the JSON and kept what v already held.
std::string FieldCodec<ParticleMainModule>::Read(ParticleMainModule& v, const json& j,
                                                 FieldReadContext& ctx) {
  std::string err = ModuleReader("main", ctx)
                        .Key("duration", v.duration)
                        .Key("loop", v.loop)
                        .Key("startDelay", v.startDelay)
                        .Key("startLifetime", v.startLifetime)
                        .Key("startSpeed", v.startSpeed)
                        .Key("startSize", v.startSize)
                        .Key("startColor", v.startColor)
                        .Key("gravityModifier", v.gravityModifier)
                        .Key("simulationSpace", v.simulationSpace)
                        .Key("maxParticles", v.maxParticles)
                        .Key("playOnAwake", v.playOnAwake)
                        .Key("unscaledTime", v.unscaledTime)
                        .Run(j);
  if (!err.empty()) return err;
  // Zero is allowed. A one-shot system then fires its bursts at time 0 and ends emission in the
  // same step, while a looping one is run at kMinLoopDuration.
  if (!(v.duration >= 0) || !std::isfinite(v.duration)) return "main: duration must be 0 or more";
  if (!(v.startDelay >= 0) || !std::isfinite(v.startDelay))
    return "main: startDelay must be 0 or more";
  // Testing min is enough, since the MinMax codec has ordered the bounds. Simulate divides age by
  // lifetime, so zero has no meaning here.
  if (v.startLifetime.min <= 0) return "main: startLifetime must be more than 0";
  // With 0 the system is valid but EmitOne never adds a particle.
  if (v.maxParticles < 0) return "main: maxParticles must be 0 or more";
  if (auto e = Finite(v.gravityModifier, "main: gravityModifier"); !e.empty()) return e;
  return {};
}

// Uses the same key names as Read; a key written here but not registered there would make the
// saved data fail as unknown. The ranges, colour and enum go through W because their JSON form
// comes from their codecs.
json FieldCodec<ParticleMainModule>::Write(const ParticleMainModule& v) {
  return {{"duration", v.duration},
          {"loop", v.loop},
          {"startDelay", v.startDelay},
          {"startLifetime", W(v.startLifetime)},
          {"startSpeed", W(v.startSpeed)},
          {"startSize", W(v.startSize)},
          {"startColor", W(v.startColor)},
          {"gravityModifier", v.gravityModifier},
          {"simulationSpace", W(v.simulationSpace)},
          {"maxParticles", v.maxParticles},
          {"playOnAwake", v.playOnAwake},
          {"unscaledTime", v.unscaledTime}};
}

std::string FieldCodec<ParticleEmissionModule>::Read(ParticleEmissionModule& v, const json& j,
                                                     FieldReadContext& ctx) {
  std::string err = ModuleReader("emission", ctx)
                        .Key("enabled", v.enabled)
                        .Key("rateOverTime", v.rateOverTime)
                        .Custom("bursts",
                                [&](const json& a) -> std::string {
                                  // Read by hand: the generic vector codec trips a g++ 12 false
                                  // warning here.
                                  if (!a.is_array()) return "expected an array, got " + a.dump();
                                  // Replaces earlier bursts with defaults before reading, so keys
                                  // missing from an element take the ParticleBurst defaults (count
                                  // 30, one cycle) and not values from a previous read. An empty
                                  // array leaves no bursts.
                                  v.bursts.assign(a.size(), ParticleBurst{});
                                  for (size_t i = 0; i < a.size(); ++i) {
                                    std::string e =
                                        FieldCodec<ParticleBurst>::Read(v.bursts[i], a[i], ctx);
                                    // The index counts from 0. A negative count in the third
                                    // element is reported as "emission.bursts: burst 2: burst:
                                    // count must be 0 or more".
                                    if (!e.empty()) return "burst " + std::to_string(i) + ": " + e;
                                  }
                                  return {};
                                })
                        .Run(j);
  if (!err.empty()) return err;
  // Zero turns off the steady stream and leaves just the bursts.
  if (!(v.rateOverTime >= 0) || !std::isfinite(v.rateOverTime))
    return "emission: rateOverTime must be 0 or more";
  return {};
}

json FieldCodec<ParticleEmissionModule>::Write(const ParticleEmissionModule& v) {
  // Starts as an explicit array so that a module without bursts writes [], which Read accepts; a
  // default json value would be null and be refused.
  json bursts = json::array();
  for (const auto& b : v.bursts) bursts.push_back(W(b));
  return {{"enabled", v.enabled}, {"rateOverTime", v.rateOverTime}, {"bursts", bursts}};
}

std::string FieldCodec<ParticleShapeModule>::Read(ParticleShapeModule& v, const json& j,
                                                  FieldReadContext& ctx) {
  std::string err = ModuleReader("shape", ctx)
                        .Key("enabled", v.enabled)
                        .Key("shape", v.shape)
                        .Key("radius", v.radius)
                        .Key("angle", v.angle)
                        .Key("boxSize", v.boxSize)
                        .Run(j);
  if (!err.empty()) return err;
  if (!(v.radius >= 0) || !std::isfinite(v.radius)) return "shape: radius must be 0 or more";
  // Both ends are included, and NaN and infinity fail the comparison, so no isfinite call is
  // needed. EmitOne treats the angle as the tilt at the rim of the cone's base.
  if (!(v.angle >= 0 && v.angle <= 90)) return "shape: angle must be between 0 and 90 degrees";
  return {};
}

json FieldCodec<ParticleShapeModule>::Write(const ParticleShapeModule& v) {
  return {{"enabled", v.enabled},
          {"shape", W(v.shape)},
          {"radius", v.radius},
          {"angle", v.angle},
          {"boxSize", W(v.boxSize)}};
}

// The reader's result is the codec's result. Both colours are factors on the particle's start
// colour, so white leaves it unchanged.
std::string FieldCodec<ParticleColorOverLifetime>::Read(ParticleColorOverLifetime& v, const json& j,
                                                        FieldReadContext& ctx) {
  return ModuleReader("colorOverLifetime", ctx)
      .Key("enabled", v.enabled)
      .Key("start", v.start)
      .Key("end", v.end)
      .Run(j);
}

json FieldCodec<ParticleColorOverLifetime>::Write(const ParticleColorOverLifetime& v) {
  return {{"enabled", v.enabled}, {"start", W(v.start)}, {"end", W(v.end)}};
}

// Start and end are factors on each particle's own start size, not sizes in units: a particle of
// size 2 with an end of 0.5 approaches size 1.
std::string FieldCodec<ParticleSizeOverLifetime>::Read(ParticleSizeOverLifetime& v, const json& j,
                                                       FieldReadContext& ctx) {
  return ModuleReader("sizeOverLifetime", ctx)
      .Key("enabled", v.enabled)
      .Key("start", v.start)
      .Key("end", v.end)
      .Run(j);
}

json FieldCodec<ParticleSizeOverLifetime>::Write(const ParticleSizeOverLifetime& v) {
  return {{"enabled", v.enabled}, {"start", v.start}, {"end", v.end}};
}

}  // namespace tov
