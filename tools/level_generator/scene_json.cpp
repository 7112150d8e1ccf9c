#include "tools/level_generator/scene_json.h"

#include <cmath>

namespace tov::levelgen {

float Round3(float v) {
  const float r = std::round(v * 1000.0f) / 1000.0f;
  return r == 0.0f ? 0.0f : r;  // no "-0"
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

Json& SetPosition(Json& o, float x, float y, float z) {
  o["transform"]["position"] = Vec(Round3(x), Round3(y), Round3(z));
  return o;
}

Json& SetRotation(Json& o, float x, float y, float z) {
  o["transform"]["rotation"] = Vec(Round3(x), Round3(y), Round3(z));
  return o;
}

Json& SetScale(Json& o, float s) {
  o["transform"]["scale"] = Round3(s);
  return o;
}

Json& SetScale(Json& o, float x, float y, float z) {
  o["transform"]["scale"] = Vec(Round3(x), Round3(y), Round3(z));
  return o;
}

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

Json& Override(Json& instance, const std::string& path) {
  return instance["overrides"][path];
}

Json BoxTrigger(float sx, float sy, float sz, float cx, float cy, float cz) {
  return Json{{"isTrigger", true},
              {"center", Vec(Round3(cx), Round3(cy), Round3(cz))},
              {"size", Vec(Round3(sx), Round3(sy), Round3(sz))}};
}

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
