/*
 * Carries a level from its template through one run to a single win or loss. SetUp removes the
 * previous copy, makes sure the template is ready and attaches a new copy, in that order. Finish
 * and Lose share isFinished, so whichever comes first decides the run and the other does nothing
 * until SetUp clears the flag. CheckLayout stands apart: it only reads a tree and reports how it
 * departs from the expected order of children.
 */
#include <string>

#include "engine/core/world.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_map.h"
#include "game/screens/hint_panel.h"
#include "game/screens/result_panel.h"

namespace tov {

void TangloLevelMap::Init() {
  if (isInit) return;
  isInit = true;
  if (!tempMap) TakeTemplate();
  GameObject* temp = tempMap.get();
  // Only a template without a "Dynamic" child is given one, empty and inactive, and dynamicObj
  // then refers to it.
  if (temp && !temp->transform()->Find("Dynamic")) {
    GameObject* dynamic = World::Current().CreateGameObject("Dynamic", temp->transform());
    dynamic->SetActive(false);
    dynamicObj.Reset(dynamic);
  }
}

void TangloLevelMap::Clean() {
  World& world = World::Current();
  // Switched off first: the old copy is only destroyed at the end of the
  // frame and must not take part in the new run meanwhile.
  if (GameObject* c = content.get()) {
    c->SetActive(false);
    world.Destroy(c);
  }
  if (GameObject* d = dynamicContent.get()) world.Destroy(d);
  if (GameObject* c = cloneMap.get()) world.Destroy(c);
  // The reference is dropped at once, since the object behind it lives on until the end of the
  // frame.
  cloneMap.Reset();
  isAttached = false;
  cleaning = true;
}

void TangloLevelMap::SetUp(int lv) {
  (void)lv;
  Clean();
  Init();
  Attach(nullptr);
  // Cleared last: after a finished run, a Finish or Lose call made while the new copy is being
  // attached is still ignored.
  isFinished = false;
}

void TangloLevelMap::Show() {
  gameObject()->SetActive(true);
}

void TangloLevelMap::Check() {
  if (!isFinished) Finish();
}

void TangloLevelMap::Finish() {
  if (isFinished) return;
  // Set before the callbacks, so an OnWinGame listener that calls Finish or Lose returns at once
  // instead of ending the level twice.
  isFinished = true;
  MyDebug::Log([&] { return "FINISH MAP " + gameObject()->name; }, gameObject());
  OnWinGame.Invoke();
  GameController* game = GameController::Instance.get();
  if (game && game->currentMode == GameMode::Mode0)
    if (ResultPanel* result = ResultPanel::Instance.get()) result->ChangeWinText(finishStr);
  if (game) game->FinishLevel();
}

void TangloLevelMap::Lose() {
  if (isFinished) return;
  isFinished = true;
  MyDebug::Log([&] { return "LOSE MAP " + gameObject()->name; }, gameObject());
  OnLoseGame.Invoke();
  // Game over follows one second after the sound starts; isFinished is already set, so reaching
  // the finish during that second cannot turn the loss into a win.
  StartCoroutine(LoseRoutine(), "LoseRoutine");
}

Routine TangloLevelMap::LoseRoutine() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayLoseClip(0.8f);
  co_await Wait(1.0f);
  if (GameController* game = GameController::Instance.get()) game->GameOver();
}

void TangloLevelMap::ShowHint() {
  GameController* game = GameController::Instance.get();
  HintPanel* panel = HintPanel::Instance.get();
  switch (hintType) {
    case HintType::Text:
      // Text hints exist only in Mode0, where the key is built from the level number: level 12
      // looks up "/Hint/Level12". An image hint is shown in every mode.
      if (game && panel && game->currentMode == GameMode::Mode0)
        panel->SetUp(Localization::Get("/Hint/Level" + std::to_string(game->currentLevel)), false);
      break;
    case HintType::Image:
      if (panel) panel->SetUp(HintPicture{hintSprite}, false);
      break;
    case HintType::NoHint:
      break;
    case HintType::Other:
      OnShowHint.Invoke();
      break;
  }
}

std::vector<std::string> TangloLevelMap::CheckLayout(const GameObject& root) {
  std::vector<std::string> errors;
  if (!root.GetComponent<TangloLevelMap>())
    errors.push_back("the root '" + root.name + "' has no TangloLevelMap component");
  const auto& children = root.transform()->children();
  if (children.empty()) {
    errors.push_back("the root '" + root.name +
                     "' has no child: its first child must be the template");
    // Stops here because the checks below read the first child.
    return errors;
  }
  const GameObject* temp = children[0]->gameObject();
  const auto& parts = temp->transform()->children();
  // Position counts as well as name: a "Dynamic" that is second is reported here. A template with
  // no child gets both this error and the next; one whose only child is "Dynamic" gets just the
  // next.
  if (parts.empty() || parts[0]->gameObject()->name != "Dynamic")
    errors.push_back("the template '" + temp->name + "' must have \"Dynamic\" as its first child" +
                     (parts.empty() ? std::string(" (it has no child)")
                                    : ", not '" + parts[0]->gameObject()->name + "'"));
  if (parts.size() < 2)
    errors.push_back("the template '" + temp->name +
                     "' must have a second child holding the static part");
  return errors;
}

void TangloLevelMap::Reflect(TypeBuilder<TangloLevelMap>& t) {
  t.Base<LevelMap>()
      .Field("hintType", &TangloLevelMap::hintType)
      .Field("hintSprite", &TangloLevelMap::hintSprite)
      .Method("ShowHint", &TangloLevelMap::ShowHint)
      .Method("Clean", &TangloLevelMap::Clean)
      .Method("OnClean", &TangloLevelMap::OnClean);
}

TOV_REGISTER_COMPONENT(TangloLevelMap)

}  // namespace tov
