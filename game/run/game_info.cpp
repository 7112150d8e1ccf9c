/*
 * Reads and writes the tuning record through two tables that pair a JSON key with a member
 * pointer, so parsing, writing and key checks share one list of names. Load fetches the document
 * and hands it to ReadJson, which fills a copy and commits it only when all entries passed. Errors
 * travel back as text, and an empty string means success.
 */
#include "game/run/game_info.h"

#include <utility>

#include "engine/scene/resources.h"

namespace tov {
namespace {

struct FloatField {
  const char* name;
  float GameInfo::*member;
};
// ReadJson rejects a key that has no row in either table and ToJson leaves it out, so a new float
// field needs a row here.
constexpr FloatField kFloatFields[] = {
    {"movementPerSwipe", &GameInfo::movementPerSwipe},
    {"minOffset", &GameInfo::minOffset},
    {"maxRangeX", &GameInfo::maxRangeX},
    {"runSpeed", &GameInfo::runSpeed},
    {"runShootSpeed", &GameInfo::runShootSpeed},
    {"delayChecking", &GameInfo::delayChecking},
    {"minRangeToAttack", &GameInfo::minRangeToAttack},
    {"timeDelayCharacterAttack", &GameInfo::timeDelayCharacterAttack},
    {"bulletSpeed", &GameInfo::bulletSpeed},
    {"enemySpeed", &GameInfo::enemySpeed},
    {"moveSpeed", &GameInfo::moveSpeed},
    {"timeMoveCenter", &GameInfo::timeMoveCenter},
    {"rangeEnemy", &GameInfo::rangeEnemy},
    {"timeDelayEnemyAttack", &GameInfo::timeDelayEnemyAttack},
    {"rad", &GameInfo::rad},
};
struct TextField {
  const char* name;
  std::string GameInfo::*member;
};
constexpr TextField kTextFields[] = {
    {"skin", &GameInfo::skin},
    {"outline", &GameInfo::outline},
    {"enemyDieMat", &GameInfo::enemyDieMat},
};

}  // namespace

std::string GameInfo::ReadJson(const nlohmann::json& j) {
  if (!j.is_object()) return "the tuning record must be a JSON object, got " + j.dump();
  // Work on a copy: if the third entry is bad, the early return drops the two already read and
  // leaves this record as it was.
  GameInfo next = *this;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const FloatField& f : kFloatFields) {
      if (it.key() != f.name) continue;
      known = true;
      if (!it->is_number())
        return "tuning value '" + it.key() + "' must be a number, got " + it->dump();
      if (std::string err = codec_detail::ReadNumber(next.*f.member, *it); !err.empty())
        return "tuning value '" + it.key() + "': " + err;
    }
    for (const TextField& f : kTextFields) {
      if (it.key() != f.name) continue;
      known = true;
      // Null clears the name, with the same result as an empty string.
      if (it->is_null())
        (next.*f.member).clear();
      else if (it->is_string())
        next.*f.member = it->get<std::string>();
      else
        return "tuning value '" + it.key() + "' must be a material name, got " + it->dump();
    }
    // A misspelt key fails the whole record instead of silently leaving a default in place.
    // `source` is in neither table, so JSON cannot set it.
    if (!known) return "unknown tuning value '" + it.key() + "'";
  }
  *this = std::move(next);
  return {};
}

nlohmann::json GameInfo::ToJson() const {
  nlohmann::json j = nlohmann::json::object();
  for (const FloatField& f : kFloatFields) j[f.name] = this->*f.member;
  for (const TextField& f : kTextFields) j[f.name] = this->*f.member;
  return j;
}

GameInfo GameInfo::Load(const std::string& path, std::string* error) {
  GameInfo info;
  // Cleared up front, so after the call an empty error means success.
  if (error) error->clear();
  JsonDocument doc = Resources::LoadJson(path);
  if (!doc) {
    if (error) *error = "tuning asset '" + path + "' could not be read: " + doc.error;
    return info;
  }
  std::string bad = info.ReadJson(*doc);
  if (!bad.empty()) {
    if (error) *error = "tuning asset '" + doc.file + "': " + bad;
    return GameInfo();
  }
  info.source = path;
  return info;
}

}  // namespace tov
