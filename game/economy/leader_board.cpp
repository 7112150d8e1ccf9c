/*
 * Shows the player climbing past rivals on a small ranking board. Index 0 is the player and the
 * higher indexes are rivals with rising scores, each starting in the slot of its own index. SetUp
 * adds the new score, and Calculate fills the rows from the store and finds how many rivals were
 * passed. If there are some, the player's row slides up while EndMove stores the next board,
 * slides the passed rivals down, waits for the move and renumbers the rows. From then on the store
 * is one board ahead of the rows on screen.
 */
#include "game/economy/leader_board.h"

#include <algorithm>
#include <charconv>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "engine/tween/tween.h"
#include "game/economy/economy_ui.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/foundation/my_debug.h"

namespace tov {
namespace {

void SetScore(int index, int score) {
  PlayerPrefs::SetInt("Score" + std::to_string(index), score);
}

// Rival scores with their stored defaults (0, 4, 9); index 0 is the player.
int ScoreOf(int index) {
  switch (index) {
    case 1:
      return PrefInfo::GetScore1();
    case 2:
      return PrefInfo::GetScore2();
    case 3:
      return PrefInfo::GetScore3();
    default:
      return PrefInfo::GetScore(index);
  }
}

}  // namespace

void LeaderBoardElement::SetUp(const std::string& PlayerName, int armyScore, int stt, float pos) {
  if (Text* t = playerNameTmp.get()) t->SetText(PlayerName);
  if (Text* t = armyScoreTmp.get()) t->SetText(std::to_string(armyScore));
  SetStt(stt);
  Log::Info("STT: " + std::to_string(stt));
  if (Transform* t = rect.get()) t->SetLocalPosition({0.0f, pos, 0.0f});
}

// The label's text is the only record of a row's place, so it is parsed back here; a missing label
// or a text that does not start with a number gives 0.
int LeaderBoardElement::Place() const {
  Text* t = sttTmp.get();
  if (!t) return 0;
  int place = 0;
  std::from_chars(t->text.data(), t->text.data() + t->text.size(), place);
  return place;
}

std::string LeaderBoardElement::Name() const {
  Text* t = playerNameTmp.get();
  return t ? t->text : std::string();
}

void LeaderBoardElement::Down() {
  SetStt(Place() + 1);
}

void LeaderBoardElement::SetStt(int x) {
  // Written even when a medal will take its place on screen, because Place() reads this text.
  if (Text* t = sttTmp.get()) t->SetText(std::to_string(x));
  Image* medal = medalImg.get();
  if (!medal) return;
  static const char* const kMedals[] = {"medal_gold", "medal_silver", "medal_bronze"};
  const bool onPodium = x >= 1 && x <= 3;
  if (onPodium) medal->SetSprite(kMedals[x - 1]);
  medal->gameObject()->SetActive(onPodium);
  if (Text* t = sttTmp.get()) t->gameObject()->SetActive(!onPodium);
}

void LeaderBoardElement::Copy(const LeaderBoardElement& other) {
  auto copyText = [](const Ref<Text>& to, const Ref<Text>& from) {
    if (Text* t = to.get())
      if (Text* f = from.get()) t->SetText(f->text);
  };
  copyText(playerNameTmp, other.playerNameTmp);
  copyText(armyScoreTmp, other.armyScoreTmp);
  copyText(sttTmp, other.sttTmp);
  // Copying the text alone would leave the old medal, so the place is set again from it.
  if (sttTmp) SetStt(Place());
  if (Transform* t = rect.get())
    if (Transform* f = other.rect.get()) t->SetLocalPosition(f->localPosition());
}

void LeaderBoardElement::Reflect(TypeBuilder<LeaderBoardElement>& t) {
  t.Field("rect", &LeaderBoardElement::rect)
      .Field("playerNameTmp", &LeaderBoardElement::playerNameTmp)
      .Field("armyScoreTmp", &LeaderBoardElement::armyScoreTmp)
      .Field("sttTmp", &LeaderBoardElement::sttTmp)
      .Field("medalImg", &LeaderBoardElement::medalImg);
}

LeaderBoardElement* LeaderBoard::Row(int i) const {
  if (i < 0 || i >= static_cast<int>(listElements.size())) return nullptr;
  return listElements[static_cast<size_t>(i)].get();
}

float LeaderBoard::SlotY(int i) const {
  if (i < 0 || i >= static_cast<int>(listPos.size())) return 0.0f;
  return listPos[static_cast<size_t>(i)];
}

std::string LeaderBoard::NewRivalName() const {
  return "Player" + std::to_string(Rng().Range(1, 10000));
}

// Each call adds addscr to the stored score, so a second call for the same result would count it
// twice; Copy mirrors a board without doing that.
void LeaderBoard::SetUp(int addscr) {
  isInit = true;
  // A fresh board gets its rivals once; losing again before the first win
  // shows the same rivals, not new ones each time.
  if (PrefInfo::GetScore() == 0 && PrefInfo::GetName(1).empty()) {
    // The scores rise with the index, as Calculate expects. With 1 as the lowest, a player still
    // at 0 has passed nobody.
    PrefInfo::SetScore1(1);
    PrefInfo::SetScore2(4);
    PrefInfo::SetScore3(9);
    for (int i = 1; i <= kRivals; ++i) PrefInfo::SetName(NewRivalName(), i);
  }
  scoreAdd = addscr;
  posIncrease = 0;
  Calculate(addscr);
}

void LeaderBoard::Copy(const LeaderBoard& other) {
  for (size_t i = 0; i < listElements.size() && i < other.listElements.size(); ++i)
    if (LeaderBoardElement* row = listElements[i].get())
      if (LeaderBoardElement* from = other.listElements[i].get()) row->Copy(*from);
}

void LeaderBoard::Calculate(int addscr) {
  PrefInfo::IncreaseScore(addscr);
  const int total = PrefInfo::GetScore();
  const int place = ShownPlace();
  if (LeaderBoardElement* you = Row(0))
    you->SetUp(Localization::Get("/Result/RankYou", "You"), total, place, SlotY(0));
  // Rivals sit above the player, so their places count down: with the player at 50 they show 49,
  // 48 and 47.
  for (int i = 1; i <= kRivals; ++i)
    if (LeaderBoardElement* rival = Row(i))
      rival->SetUp(PrefInfo::GetName(i), ScoreOf(i), place - i, SlotY(i));
  int passed = 0;
  // Scans from the top, so the first hit is the furthest rival passed; a tie counts as passed.
  // With rivals at 1, 4 and 9, a total of 5 stops at rival 2 and the player climbs to slot 2.
  for (int i = kRivals; i >= 1; --i)
    if (total >= ScoreOf(i)) {
      passed = i;
      break;
    }
  if (passed == 0) return;
  posIncrease = passed;
  if (LeaderBoardElement* you = Row(0))
    if (Transform* t = you->rect.get()) Tweens::MoveLocalY(t, SlotY(posIncrease), kMoveSeconds);
  // A move still running from an earlier call is ended first, so two routines do not renumber the
  // same rows.
  StopCoroutine("EndMove");
  StartCoroutine(EndMove(), "EndMove");
}

Routine LeaderBoard::EndMove() {
  if (LeaderBoardElement* you = Row(0))
    if (Animator* a = you->GetComponent<Animator>()) a->SetTrigger("Move");
  // Runs before the wait, so the next rivals are stored even if this routine is stopped in
  // mid-move. The rows on screen still show the old ones.
  SetUpForNext();
  const int p = posIncrease;
  for (int i = p; i >= 1; --i)
    if (LeaderBoardElement* rival = Row(i))
      if (Transform* t = rival->rect.get()) Tweens::MoveLocalY(t, SlotY(i - 1), kMoveSeconds);
  co_await Wait(kMoveSeconds);
  // The passed rivals drop one place each, the player takes the new place.
  // Numbered from the slots, so the rows stay in order at the best place too.
  PlaceRowsAround(p, ShownPlace());
}

void LeaderBoard::PlaceRowsAround(int playerSlot, int place) {
  if (LeaderBoardElement* you = Row(0)) you->SetStt(place);
  for (int i = 1; i <= kRivals; ++i) {
    const int slot = i <= playerSlot ? i - 1 : i;  // passed rivals moved one slot down
    // Places fall by one per slot upwards. For playerSlot 2 and place 48, rival 1 in slot 0 gets
    // 50, rival 2 in slot 1 gets 49, and rival 3 stays in slot 3 with 47.
    if (LeaderBoardElement* rival = Row(i)) rival->SetStt(place + playerSlot - slot);
  }
}

int LeaderBoard::ShownPlace() {
  return std::max(kBestPlace, PrefInfo::GetLevelLeaderBoard());
}

void LeaderBoard::SetUpForNext() {
  const int p = posIncrease;
  MyDebug::Log("SetNext--------------------");
  // Climbs by the rivals passed, but never past the best place.
  const int place = std::max(kBestPlace, ShownPlace() - p);
  PrefInfo::SetLevelLeaderBoard(PrefInfo::GetLevelLeaderBoard() - place);
  // The rivals not passed move down to the nearest slots...
  for (int k = 0; p + k < kRivals; ++k) {
    const int slot = k + 1, from = p + k + 1;
    const int score = ScoreOf(from);
    LeaderBoardElement* row = Row(from);
    const std::string name = row ? row->Name() : PrefInfo::GetName(from);
    SetScore(slot, score);
    PrefInfo::SetName(name, slot);
    MyDebug::Log([&] {
      return "Index: " + std::to_string(slot) + "/ Score: " + std::to_string(score) +
             "/ NewName: " + name + "pre";
    });
  }
  // ...and new rivals fill the slots above, each a little ahead of the one below.
  for (int slot = kRivals - p + 1; slot <= kRivals; ++slot) {
    const int score = ScoreOf(slot - 1) + Rng().Range(10, 60);
    const std::string name = NewRivalName();
    SetScore(slot, score);
    PrefInfo::SetName(name, slot);
    MyDebug::Log([&] {
      return "Index: " + std::to_string(slot) + "/ Score: " + std::to_string(score) +
             "/ NewName: " + name + "aft";
    });
  }
}

LeaderBoard* LeaderBoard::Build(Transform* parent) {
  RectTransform* root = MakeUiNode(parent, "LeaderBoard", kSize);
  auto* board = root->gameObject()->AddComponent<LeaderBoard>();
  // Centres four rows around the middle: slots 0 to 3 lie at -1.5, -0.5, 0.5 and 1.5 steps.
  for (int i = 0; i <= kRivals; ++i) board->listPos.push_back((i - 1.5f) * kRowStep);
  board->listElements.resize(kRivals + 1);
  const glm::vec2 row = kRowSize;
  // Rivals first, so the player's row is drawn over them as it climbs.
  for (int i = kRivals; i >= 0; --i) {
    const bool you = i == 0;
    RectTransform* rect = MakeUiNode(root->transform(), you ? "You" : "Rival" + std::to_string(i),
                                     row, {0, board->listPos[size_t(i)]});
    Transform* r = rect->transform();
    MakeUiSliced(r, "Back", you ? "button_orange" : "panel", row);
    const glm::vec4 ink = you ? UiInk::kWhite : UiInk::kInk;
    const float lift = you ? 4.0f : 0.0f;  // the orange plate's lip is at its bottom
    auto* element = rect->gameObject()->AddComponent<LeaderBoardElement>();
    element->rect = r;
    // The medal and the place number share one spot; SetStt shows one of them at a time.
    element->medalImg = MakeUiIcon(r, "Medal", "medal_gold", {88, 88}, {-row.x / 2 + 80, 6});
    element->medalImg->gameObject()->SetActive(false);
    element->sttTmp = MakeUiText(r, "Place", {130, 80}, {-row.x / 2 + 80, lift}, 40.0f);
    // 190 is half the box width, which puts the name's left edge 160 from the row's left edge; the
    // score's 85 likewise puts its right edge 40 from the row's right edge.
    element->playerNameTmp = MakeUiText(r, "Name", {380, 80}, {-row.x / 2 + 160 + 190, lift}, 44.0f,
                                        TextAnchor::MiddleLeft);
    element->armyScoreTmp = MakeUiText(r, "Score", {170, 80}, {row.x / 2 - 40 - 85, lift}, 44.0f,
                                       TextAnchor::MiddleRight);
    for (Text* t :
         {element->sttTmp.get(), element->playerNameTmp.get(), element->armyScoreTmp.get()}) {
      t->color = ink;
      t->wrap = false;
    }
    board->listElements[size_t(i)] = element;
  }
  return board;
}

void LeaderBoard::Reflect(TypeBuilder<LeaderBoard>& t) {
  t.Field("listElements", &LeaderBoard::listElements)
      .Field("listPos", &LeaderBoard::listPos)
      .Field("listNametemp", &LeaderBoard::listNametemp);
}

TOV_REGISTER_COMPONENT(LeaderBoardElement)
TOV_REGISTER_COMPONENT(LeaderBoard)

}  // namespace tov
