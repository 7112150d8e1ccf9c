#pragma once
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/foundation/game_mode.h"
#include "game/screens/level_btn.h"

namespace tov {

// One page of the level select: twelve level buttons showing the levels of
// one page number (from 1).
class PageController : public Component {
 public:
  static constexpr int kLevelsPerPage = 12;
  static constexpr float kPopSeconds = 0.2f;

  std::vector<Ref<LevelBtn>> listBtns;
  int chap = 1;

  // Button i shows level 12 × chapter − 11 + i of the family.
  void SetUp(int chapter, GameMode mode);
  // The buttons grow from nothing to their size.
  void Show();

  static int FirstLevel(int chapter) { return kLevelsPerPage * chapter - (kLevelsPerPage - 1); }

  static void Reflect(TypeBuilder<PageController>& t) { t.Field("chap", &PageController::chap); }
};

}  // namespace tov
