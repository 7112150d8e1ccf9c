#pragma once
#include <array>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/foundation/game_mode.h"

namespace tov {

// One level button of the level select. It shows exactly one of three
// looks: the lock beyond the player's unlocked level, the current look on
// the unlocked level itself, and the done look, with the level's stars, on
// the levels before it. A tap on an open level closes the level select and
// starts the level; a locked one says why it cannot be played.
class LevelBtn : public Component {
 public:
  static constexpr int kMaxStars = 3;

  Ref<Text> levelDoneTmp;
  Ref<Text> levelCurrentTmp;
  Ref<GameObject> currentObj;
  Ref<GameObject> doneObj;
  Ref<GameObject> lockObj;
  // The stars under the done look, lit from the left for each star won.
  std::array<Ref<GameObject>, kMaxStars> starObjs;
  bool isLock = false;
  bool isBoss = false;
  int level = 0;
  GameMode mode = GameMode::Mode0;
  int stars = 0;  // the stars the done look shows

  void SetUp(int level, GameMode mode);
  void OnClick();

  // The levels the catalogue holds for a family (the built-in counts
  // without a catalogue in the scene).
  static int TotalLevel(GameMode mode);
  // The star count of a stored stats text ("31": three stars, unlocked),
  // kept within 0..kMaxStars. A text that does not start with a digit gives
  // no stars and a warning naming the level and the text.
  static int StarsFromStats(const std::string& stats, int level, GameMode mode);

  static void Reflect(TypeBuilder<LevelBtn>& t) { t.Method("OnClick", &LevelBtn::OnClick); }

 private:
  void ShowStars(int count);
};

}  // namespace tov
