#pragma once
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform_ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace tov {

// One row of the rank board: name, score and place.
class LeaderBoardElement : public Component {
 public:
  TransformRef rect;
  Ref<Text> playerNameTmp;
  Ref<Text> armyScoreTmp;
  Ref<Text> sttTmp;
  // Shown instead of the place number for places 1 to 3 (gold, silver,
  // bronze) when the row has one.
  Ref<Image> medalImg;

  void SetUp(const std::string& PlayerName, int armyScore, int sttTmp, float pos);
  // One place further down.
  void Down();
  void SetStt(int x);
  void Copy(const LeaderBoardElement& other);

  std::string Name() const;
  int Place() const;

  static void Reflect(TypeBuilder<LeaderBoardElement>& t);
};

// The rank board of the win and fail screens: the player ("You") under the
// three invented rivals just above. A win adds the level's score; reaching a
// rival's score slides the player's row up past it, improves the place by
// the rivals passed and invents new rivals above. All of it is stored.
class LeaderBoard : public Component {
 public:
  std::vector<Ref<LeaderBoardElement>> listElements;  // 0 = the player, 1..3 nearest to farthest
  std::vector<float> listPos;                         // local y of each row slot
  std::vector<std::string> listNametemp;
  int scoreAdd = 0;
  int posIncrease = 0;
  bool isInit = false;
  // Where rival names and score gaps come from; the global generator when
  // null (tests give a seeded one).
  Random* random = nullptr;

  void SetUp(int addscr);
  void Copy(const LeaderBoard& other);
  void Calculate(int addscr);
  void SetUpForNext();

  // Builds a board of four rows under `parent`, the player's row at the
  // bottom slot and drawn over the rivals while it climbs: rivals on cream
  // plates in ink, the player on an orange one in white.
  static LeaderBoard* Build(Transform* parent);
  static constexpr glm::vec2 kRowSize{760.0f, 100.0f};
  static constexpr float kRowStep = 108.0f;
  static constexpr glm::vec2 kSize{kRowSize.x, 3 * kRowStep + kRowSize.y};

  static constexpr float kMoveSeconds = 0.6f;
  static constexpr int kRivals = 3;
  // The best place the player's row shows: the three rivals above it keep
  // places 1 to 3. The invented rivals never run out, so without this floor
  // a long-time player would climb to place 0 and below (about 333 wins).
  static constexpr int kBestPlace = kRivals + 1;
  // The stored place, never better than kBestPlace (a value stored before
  // the floor existed may be lower).
  static int ShownPlace();

  static void Reflect(TypeBuilder<LeaderBoard>& t);

 private:
  Routine EndMove();
  // Every row's place from its slot once the player's row sits in slot
  // `playerSlot` with `place`; rivals above count down, rivals below up.
  void PlaceRowsAround(int playerSlot, int place);
  LeaderBoardElement* Row(int i) const;
  float SlotY(int i) const;
  Random& Rng() const { return random ? *random : Random::Global(); }
  std::string NewRivalName() const;
};

}  // namespace tov
