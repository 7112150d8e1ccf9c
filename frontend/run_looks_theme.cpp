/*
 * Reads the run settings from JSON and answers which setting a level of a family uses. Parse walks
 * the document with one Reader, which gathers problems as it goes, and replaces the table's two
 * maps only when there are none, so a failed read leaves the old table in use. The settings are
 * read before the families because each level range names a setting that must exist. Load wraps
 * Parse with file access and puts the file name before each problem. For leans on what Parse has
 * checked: a family's ranges are never empty, start at level 1 and rise.
 */
#include "frontend/run_looks_theme.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tov {
namespace {

using nlohmann::json;

// The single-value readers write to `out` only after the whole value has passed, so a bad value
// leaves the default in place and reading goes on to find further problems.
struct Reader {
  std::vector<std::string> problems;
  void Fail(const std::string& where, const std::string& what) {
    problems.push_back(where + ": " + what);
  }

  // Starting from all ones makes a missing fourth value mean opaque: [0.2, 0.4, 0.6] gives alpha
  // 1. The copy `c` keeps a half-read colour out of `out`.
  bool Colour(const json& j, const std::string& where, glm::vec4& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
      Fail(where, "expected [r, g, b] or [r, g, b, a] with values 0 to 1");
      return false;
    }
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number() || j[i].get<double>() < 0.0 || j[i].get<double>() > 1.0) {
        Fail(where, "colour values must be numbers from 0 to 1");
        return false;
      }
      c[static_cast<int>(i)] = j[i].get<float>();
    }
    out = c;
    return true;
  }
  // Takes the same lists as Colour, so a fourth value is checked for its range and then dropped.
  void Colour3(const json& j, const std::string& where, glm::vec3& out) {
    glm::vec4 c(out, 1.0f);
    if (Colour(j, where, c)) out = glm::vec3(c);
  }
  // Both bounds are allowed values.
  void Number(const json& j, const std::string& where, float& out, float lo, float hi) {
    if (!j.is_number() || j.get<double>() < lo || j.get<double>() > hi) {
      Fail(where, "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi));
      return;
    }
    out = j.get<float>();
  }
  void Text(const json& j, const std::string& where, std::string& out) {
    if (!j.is_string()) return Fail(where, "expected a text");
    out = j.get<std::string>();
  }

  // An entry with a bad field is still appended, with the default for that field. This does no
  // harm because any recorded problem makes Parse discard the whole result.
  void Scenery(const json& list, const std::string& where, std::vector<RunScenery>& out) {
    if (!list.is_array()) return Fail(where, "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = where + "[" + std::to_string(i) + "]";
      const json& e = list[i];
      if (!e.is_object()) {
        Fail(at, "expected an object");
        continue;
      }
      RunScenery s;
      bool known = false;
      const std::string mesh = e.value("mesh", std::string());
      // Names are compared with MeshKindName, so a kind added below Count is accepted here without
      // a change to this loop.
      for (int k = 0; k < static_cast<int>(render::MeshKind::Count); ++k)
        if (render::MeshKindName(static_cast<render::MeshKind>(k)) == mesh) {
          s.mesh = static_cast<render::MeshKind>(k);
          known = true;
        }
      if (!known) Fail(at + ".mesh", "unknown mesh \"" + mesh + "\"");
      if (e.contains("color")) Colour(e["color"], at + ".color", s.color);
      if (e.contains("weight")) Number(e["weight"], at + ".weight", s.weight, 0.0f, 100.0f);
      if (e.contains("scale")) {
        const json& sc = e["scale"];
        // Equal ends are fine and give one fixed size: [1, 1] passes, while [2, 1] and [0, 1] are
        // refused.
        if (sc.is_array() && sc.size() == 2 && sc[0].is_number() && sc[1].is_number() &&
            sc[0].get<double>() > 0 && sc[1].get<double>() >= sc[0].get<double>() &&
            sc[1].get<double>() <= 50) {
          s.minScale = sc[0].get<float>();
          s.maxScale = sc[1].get<float>();
        } else {
          Fail(at + ".scale", "expected [smallest, largest], both above 0 and at most 50");
        }
      }
      out.push_back(s);
    }
  }

  // Keys that are absent keep the defaults of RunTheme and LightSettings, so a setting needs to
  // list only what differs.
  RunTheme Theme(const std::string& name, const json& j) {
    RunTheme t;
    t.name = name;
    const std::string w = "looks." + name;
    if (!j.is_object()) {
      Fail(w, "expected an object");
      return t;
    }
    // A new key must be added here as well as to the reads below, otherwise it is reported as
    // unknown and the whole table is refused. "comment" is allowed but read nowhere, which leaves
    // room for notes in the JSON.
    static const char* kKeys[] = {
        "track",         "rail",         "trim",          "ground",         "gateFrame",
        "trackTexture",  "railTexture",  "groundTexture", "sceneryTexture", "skyTop",
        "skyHorizon",    "fog",          "fogStart",      "fogEnd",         "sun",
        "sunIntensity",  "sunDirection", "ambient",       "groundAmbient",  "scenery",
        "sceneryPerTen", "far",          "comment"};
    for (const auto& [key, value] : j.items()) {
      (void)value;
      if (std::find_if(std::begin(kKeys), std::end(kKeys),
                       [&](const char* k) { return key == k; }) == std::end(kKeys))
        Fail(w + "." + key, "unknown key");
    }
    if (j.contains("track")) Colour(j["track"], w + ".track", t.track);
    if (j.contains("rail")) Colour(j["rail"], w + ".rail", t.rail);
    if (j.contains("trim")) Colour(j["trim"], w + ".trim", t.trim);
    if (j.contains("ground")) Colour(j["ground"], w + ".ground", t.ground);
    if (j.contains("gateFrame")) Colour(j["gateFrame"], w + ".gateFrame", t.gateFrame);
    if (j.contains("trackTexture")) Text(j["trackTexture"], w + ".trackTexture", t.trackTexture);
    if (j.contains("railTexture")) Text(j["railTexture"], w + ".railTexture", t.railTexture);
    if (j.contains("groundTexture"))
      Text(j["groundTexture"], w + ".groundTexture", t.groundTexture);
    if (j.contains("sceneryTexture"))
      Text(j["sceneryTexture"], w + ".sceneryTexture", t.sceneryTexture);
    render::LightSettings& l = t.light;
    if (j.contains("skyTop")) Colour3(j["skyTop"], w + ".skyTop", l.skyTopColor);
    if (j.contains("skyHorizon")) Colour3(j["skyHorizon"], w + ".skyHorizon", l.skyHorizonColor);
    // Fog blends into the horizon unless "fog" says otherwise. This has to stay between the two
    // reads: earlier it would copy the default horizon, later it would overwrite the fog given.
    l.fogColor = l.skyHorizonColor;
    if (j.contains("fog")) Colour3(j["fog"], w + ".fog", l.fogColor);
    if (j.contains("fogStart")) Number(j["fogStart"], w + ".fogStart", l.fogStart, 0.0f, 1000.0f);
    // The lower bound uses the fogStart just read, so that one must come first: with fogStart 40,
    // fogEnd has to be at least 41.
    if (j.contains("fogEnd"))
      Number(j["fogEnd"], w + ".fogEnd", l.fogEnd, l.fogStart + 1.0f, 2000.0f);
    if (j.contains("sun")) Colour3(j["sun"], w + ".sun", l.color);
    if (j.contains("sunIntensity"))
      Number(j["sunIntensity"], w + ".sunIntensity", l.intensity, 0.0f, 3.0f);
    // Requiring y below 0 keeps the light coming from above and also rules out [0, 0, 0], which
    // has no direction to normalize.
    if (j.contains("sunDirection")) {
      const json& d = j["sunDirection"];
      if (d.is_array() && d.size() == 3 && d[0].is_number() && d[1].is_number() &&
          d[2].is_number() && d[1].get<double>() < 0.0)
        l.direction =
            glm::normalize(glm::vec3(d[0].get<float>(), d[1].get<float>(), d[2].get<float>()));
      else
        Fail(w + ".sunDirection", "expected [x, y, z] with y below 0 (the way the light travels)");
    }
    if (j.contains("ambient")) Colour3(j["ambient"], w + ".ambient", l.ambient);
    if (j.contains("groundAmbient"))
      Colour3(j["groundAmbient"], w + ".groundAmbient", l.groundAmbient);
    if (j.contains("scenery")) Scenery(j["scenery"], w + ".scenery", t.scenery);
    if (j.contains("sceneryPerTen"))
      Number(j["sceneryPerTen"], w + ".sceneryPerTen", t.sceneryPerTen, 0.0f, 10.0f);
    if (j.contains("far")) Scenery(j["far"], w + ".far", t.far);
    return t;
  }
};

}  // namespace

bool RunThemeTable::Parse(const std::string& jsonText, std::string& error) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test catches.
  const json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return false;
  }
  Reader r;
  std::map<std::string, RunTheme> themes;
  std::map<std::string, std::vector<Range>> families;
  // The contains test must come first, since operator[] on a const json may not be used with a
  // missing key.
  if (!root.contains("looks") || !root["looks"].is_object())
    r.Fail("looks", "expected an object of settings by name");
  else
    for (const auto& [name, value] : root["looks"].items()) themes[name] = r.Theme(name, value);
  if (!root.contains("families") || !root["families"].is_object())
    r.Fail("families", "expected an object of level ranges by family");
  else
    for (const auto& [family, list] : root["families"].items()) {
      const std::string w = "families." + family;
      if (!list.is_array() || list.empty()) {
        r.Fail(w, "expected a list of {\"fromLevel\", \"look\"}");
        continue;
      }
      // Refers to the list inside the map, so the ranges pushed below land in `families` directly.
      std::vector<Range>& ranges = families[family];
      for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = w + "[" + std::to_string(i) + "]";
        const json& e = list[i];
        if (!e.is_object() || !e.contains("fromLevel") || !e["fromLevel"].is_number_integer() ||
            !e.contains("look") || !e["look"].is_string()) {
          r.Fail(at, "expected {\"fromLevel\": whole number, \"look\": name}");
          continue;
        }
        Range range{e["fromLevel"].get<int>(), e["look"].get<std::string>()};
        // A setting that had problems of its own is still in `themes`, so naming it here does not
        // add a second, misleading message.
        if (themes.count(range.theme) == 0)
          r.Fail(at + ".look", "no setting \"" + range.theme + "\" in looks");
        // Starts 1, 5, 12 pass; 1, 5, 5 fails at the third. A range that fails here is still
        // pushed and becomes the one the next is compared with, whereas a malformed entry is
        // skipped above and leaves no trace in the order.
        if (ranges.empty() ? range.fromLevel != 1 : range.fromLevel <= ranges.back().fromLevel)
          r.Fail(at + ".fromLevel", ranges.empty() ? "the first range must start at level 1"
                                                   : "ranges must be in rising order of fromLevel");
        ranges.push_back(range);
      }
    }
  if (!r.problems.empty()) {
    std::ostringstream out;
    for (size_t i = 0; i < r.problems.size(); ++i) out << (i ? "\n" : "") << r.problems[i];
    error = out.str();
    return false;
  }
  // The members are touched only from here on, after the last way to fail. Pointers handed out
  // earlier by For or Find do not survive this.
  themes_ = std::move(themes);
  families_ = std::move(families);
  return true;
}

bool RunThemeTable::Load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string why;
  if (Parse(text.str(), why)) return true;
  std::string prefixed;
  // Parse separates problems with line breaks, so each is taken apart here to carry the file name
  // on its own line.
  std::istringstream lines(why);
  for (std::string line; std::getline(lines, line);)
    prefixed += (prefixed.empty() ? "" : "\n") + file + ": " + line;
  error = prefixed;
  return false;
}

const RunTheme* RunThemeTable::For(const std::string& family, int level) const {
  const auto it = families_.find(family);
  if (it == families_.end()) return nullptr;
  const Range* pick = nullptr;
  // The ranges rise, so the last match is the closest start: with starts 1, 5 and 12, level 7
  // matches 1 and 5 and gets 5.
  for (const Range& r : it->second)
    if (r.fromLevel <= level) pick = &r;
  // Reached for levels below 1, which share the first range. front() relies on Parse refusing
  // empty lists.
  if (pick == nullptr) pick = &it->second.front();
  // Parse has checked that the name exists, so a family in the table yields a setting.
  return Find(pick->theme);
}

// The pointer leads into the table itself, so it must not be kept beyond the table or a successful
// Parse.
const RunTheme* RunThemeTable::Find(const std::string& name) const {
  const auto it = themes_.find(name);
  return it != themes_.end() ? &it->second : nullptr;
}

}  // namespace tov
