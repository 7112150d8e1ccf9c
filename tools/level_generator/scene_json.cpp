/*
 * Builds scene data as ordered JSON trees and turns a finished tree into file text. A caller
 * starts a node with Object or Instance and passes it through the setters, which change it in
 * place and return it so calls can be chained, then nests it in a parent with AddChild. ToText
 * hands the root to Write, which recurses through the tree and picks a one-line or an indented
 * layout for each object and list.
 */
#include "tools/level_generator/scene_json.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace tov::levelgen {

// Halves round away from zero. For -0.0004 the scaled value -0.4 rounds to -0, which compares
// equal to 0.0, so plain 0 is returned.
double Round3(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  return r == 0.0 ? 0.0 : r;  // no "-0"
}

namespace {

// A value that prints on one line: a scalar, or a list of scalars.
bool Flat(const Json& j) {
  if (j.is_primitive()) return true;
  // An empty object counts as flat because it prints as {}; one with keys does not.
  if (!j.is_array()) return j.empty();
  for (const Json& e : j)
    if (!e.is_primitive()) return false;
  return true;
}

// Appends to out at the current column: the caller has already written the indent and any key, so
// indent only shapes the lines that follow.
void Write(const Json& j, int indent, std::string& out) {
  const std::string pad(static_cast<size_t>(indent) * 2, ' ');
  const std::string inner(static_cast<size_t>(indent + 1) * 2, ' ');
  if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    // a small object of plain values, {"position": [0, 0, 12]}, stays on one line
    bool plain = true;
    for (auto it = j.begin(); it != j.end() && plain; ++it) plain = Flat(it.value());
    if (plain) {
      std::string line = "{";
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it != j.begin()) line += ", ";
        line += Json(it.key()).dump() + ": ";
        // A list too long for one line comes back broken over several, which takes this text past
        // 100 as well, so the trial line is dropped below.
        Write(it.value(), 0, line);
      }
      line += "}";
      // The limit covers indent plus text: at indent 3, six columns are taken and 94 remain. A key
      // the caller wrote before the value is not counted.
      if (line.size() + static_cast<size_t>(indent) * 2 <= 100) {
        out += line;
        return;
      }
    }
    out += "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      out += inner + Json(it.key()).dump() + ": ";
      Write(it.value(), indent + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += pad + "}";
    return;
  }
  if (j.is_array()) {
    if (j.empty()) {
      out += "[]";
      return;
    }
    if (Flat(j)) {
      std::string line = "[";
      for (size_t i = 0; i < j.size(); ++i) {
        if (i) line += ", ";
        Write(j[i], 0, line);
      }
      line += "]";
      if (line.size() + static_cast<size_t>(indent) * 2 <= 100) {
        out += line;
        return;
      }
    }
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += inner;
      Write(j[i], indent + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += pad + "]";
    return;
  }
  // Whole floats lose their point, so 2.0 is written as 2, and 1234.567 is cut to 1234.57.
  if (j.is_number_float()) {
    // six significant digits: the float constants of the code come out as written
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", j.get<double>());
    out += std::strcmp(text, "-0") == 0 ? "0" : text;
    return;
  }
  out += j.dump();
}

}  // namespace

std::string ToText(const Json& j) {
  std::string out;
  Write(j, 0, out);
  out += "\n";
  return out;
}

Json Object(const std::string& name) {
  return Json{{"name", name}};
}

Json Instance(const std::string& prefab, const std::string& name) {
  return Json{{"prefab", prefab}, {"name", name}};
}

Json& SetTag(Json& o, const std::string& tag) {
  o["tag"] = tag;
  return o;
}

Json& SetLayer(Json& o, const std::string& layer) {
  o["layer"] = layer;
  return o;
}

Json& SetActive(Json& o, bool active) {
  o["active"] = active;
  return o;
}

// The first transform setter called creates the "transform" object; later ones replace only their
// own key.
Json& SetPosition(Json& o, float x, float y, float z) {
  o["transform"]["position"] = Vec(x, y, z);
  return o;
}

Json& SetRotation(Json& o, float x, float y, float z) {
  o["transform"]["rotation"] = Vec(x, y, z);
  return o;
}

// Uniform scale is stored as a single number, the overload below stores a list; both use the same
// key, so the last call wins.
Json& SetScale(Json& o, float s) {
  o["transform"]["scale"] = Round3(s);
  return o;
}

Json& SetScale(Json& o, float x, float y, float z) {
  o["transform"]["scale"] = Vec(x, y, z);
  return o;
}

// Components keep call order and repeated types are all kept. Empty fields are left out of the
// text.
Json& AddComponent(Json& o, const std::string& type, Json fields) {
  Json c{{"type", type}};
  if (!fields.empty()) c["fields"] = std::move(fields);
  o["components"].push_back(std::move(c));
  return o;
}

Json& AddChild(Json& o, Json child) {
  o["children"].push_back(std::move(child));
  return o;
}

// The path is one literal key and is not split. The slot is null until assigned, and adding
// another override may move it, so assign through the reference at once.
Json& Override(Json& instance, const std::string& path) {
  return instance["overrides"][path];
}

Json BoxTrigger(float sx, float sy, float sz, float cx, float cy, float cz) {
  return Json{{"isTrigger", true}, {"center", Vec(cx, cy, cz)}, {"size", Vec(sx, sy, sz)}};
}

// maxParticles equals count, leaving room for the whole burst, which is emitted at time 0 with no
// steady rate.
Json ParticleBurst(int count, float lifetime, float speed, float size, Json colour) {
  return Json{{"main",
               {{"duration", 0.3f},
                {"loop", false},
                {"playOnAwake", false},
                {"startLifetime", lifetime},
                {"startSpeed", speed},
                {"startSize", size},
                {"startColor", std::move(colour)},
                {"simulationSpace", "World"},
                {"maxParticles", count}}},
              {"emission",
               {{"rateOverTime", 0}, {"bursts", Json::array({{{"time", 0}, {"count", count}}})}}},
              {"shape", {{"shape", "Sphere"}, {"radius", 0.2f}}}};
}

Json ParticleGlow(float rate, float lifetime, float size, Json colour) {
  return Json{{"main",
               {{"duration", 1.0f},
                {"loop", true},
                {"playOnAwake", true},
                {"startLifetime", lifetime},
                {"startSpeed", 0.6f},
                {"startSize", size},
                {"startColor", std::move(colour)},
                {"maxParticles", 16}}},
              {"emission", {{"rateOverTime", rate}}},
              {"shape", {{"shape", "Box"}, {"boxSize", Vec(3.2f, 2.4f, 0.1f)}}}};
}

}  // namespace tov::levelgen
