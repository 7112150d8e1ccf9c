#pragma once
// Small builders for scene data (docs/level-format.md): objects, prefab
// instances, components and transforms, written with ordered keys so the
// files read the way a designer would write them.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace tov::levelgen {

using Json = nlohmann::ordered_json;

// Rounds to 1/1000 so generated files do not carry float noise.
double Round3(double v);

inline Json Vec(double x, double y, double z) {
  return Json::array({Round3(x), Round3(y), Round3(z)});
}
inline Json Colour(double r, double g, double b, double a = 1.0) {
  return Json::array({Round3(r), Round3(g), Round3(b), Round3(a)});
}

// The text of a file: objects indented, short lists of numbers or names on
// one line, the way a designer would write them.
std::string ToText(const Json& j);

// {"name": name}; further keys are added with the helpers below.
Json Object(const std::string& name);
// {"prefab": prefab, "name": name}
Json Instance(const std::string& prefab, const std::string& name);

Json& SetTag(Json& o, const std::string& tag);
Json& SetLayer(Json& o, const std::string& layer);
Json& SetActive(Json& o, bool active);
Json& SetPosition(Json& o, float x, float y, float z);
Json& SetRotation(Json& o, float x, float y, float z);
Json& SetScale(Json& o, float s);
Json& SetScale(Json& o, float x, float y, float z);
Json& AddComponent(Json& o, const std::string& type, Json fields = Json::object());
Json& AddChild(Json& o, Json child);
// overrides[path] for a prefab instance (created on first use).
Json& Override(Json& instance, const std::string& path);

// Component helpers.
Json BoxTrigger(float sx, float sy, float sz, float cx, float cy, float cz);
Json ParticleBurst(int count, float lifetime, float speed, float size, Json colour);
Json ParticleGlow(float rate, float lifetime, float size, Json colour);

}  // namespace tov::levelgen
