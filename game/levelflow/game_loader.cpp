/*
 * Plays the loading screen with two routines on one component. One starts the scene load with
 * activation held back, feeds the bar frame by frame and finally lets the scene in; the other
 * cycles the caption until the component is disabled or the routine is stopped. They share only
 * the caption text: when the load fails, the first routine stops the second by name before writing
 * its message.
 */
#include "game/levelflow/game_loader.h"

#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace tov {
namespace {

constexpr std::array<const char*, 6> kCaptions = {"LOADING",    "LOADING.",  "LOADING..",
                                                  "LOADING...", "LOADING..", "LOADING."};

}  // namespace

void GameLoader::Start() {
  LoadScene();
  StartCoroutine(CaptionRoutine(), "CaptionRoutine");
  SceneManager::Of(gameObject()->world()).SetBackgroundLoadingPriority(LoadingPriority::High);
}

void GameLoader::LoadScene() {
  // Stopping by name first keeps two load routines from driving the same bar when this is called
  // again.
  StopCoroutine("LoadRoutine");
  StartCoroutine(LoadRoutine(), "LoadRoutine");
}

void GameLoader::SetFill(float amount) {
  if (Image* bar = loadingBar.get()) bar->SetFillAmount(amount);
}

Routine GameLoader::LoadRoutine() {
  failed_ = false;
  co_await Wait(kStartDelay);
  operation_ = SceneManager::Of(gameObject()->world()).LoadSceneAsync(kGameSceneIndex);
  std::shared_ptr<SceneLoadOperation> op = operation_;
  op->allowSceneActivation = false;
  float timer = 0.0f;
  SetFill(0.0f);
  while (op->progress() < kHeldProgress) {
    if (op->failed()) {
      // Nothing more will come: say so rather than spin at this fill.
      failed_ = true;
      StopCoroutine("CaptionRoutine");
      if (Text* caption = text.get()) caption->SetText("LOADING FAILED");
      Log::Error("the game scene could not be loaded" +
                     (op->errors().empty() ? std::string() : ": " + op->errors().front()),
                 "GameLoader");
      co_return;
    }
    SetFill(op->progress());
    timer += Time::deltaTime();
    co_await NextFrame();
  }
  // A load that took 0.5 s leaves a rest of 1.5; 0.75 s into it the bar shows 0.45 + 0.55 * 0.5 =
  // 0.725. After 2 s or more the rest is not above 0, so the loop and its division are skipped.
  const float rest = kMinimumSeconds - timer;
  timer = 0.0f;
  while (timer < rest) {
    SetFill(kRestartFill + (1.0f - kRestartFill) * timer / rest);
    timer += Time::deltaTime();
    co_await NextFrame();
  }
  SetFill(1.0f);
  co_await Wait(kActivateDelay);
  op->allowSceneActivation = true;
}

Routine GameLoader::CaptionRoutine() {
  while (enabled()) {
    for (const char* caption : kCaptions) {
      if (Text* t = text.get()) t->SetText(caption);
      co_await Wait(kCaptionStep);
    }
  }
}

TOV_REGISTER_COMPONENT(GameLoader)

}  // namespace tov
