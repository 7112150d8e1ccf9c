#pragma once
#include <functional>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/feedback/sfx.h"
#include "game/screens/panel.h"

namespace tov {

// The out-of-lives panel. The screens that start or retry a level open it
// instead when no life is left. It has three looks: lives below the cap (a
// life for a rewarded advertisement, with the countdown to the next one),
// lives full and unlimited lives. While open it follows the lives count, so
// a life that arrives by the clock changes the look at once.
class HeartPanel : public Panel {
 public:
  static inline Ref<HeartPanel> Instance;

  Ref<GameObject> fullObj;
  Ref<GameObject> normalObj;
  Ref<GameObject> unlimitedObj;
  // Played when the panel opens below the cap; the sound catalogue holds
  // no dedicated clip, so it names a row of it.
  SFX outOfHeartSFX = SFX::beforeEnd;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void Deactive() override;

  void SetUp();
  void OnUpdate(int current);
  // The watch-an-advertisement button: one life when the advertisement
  // reports a reward, then the panel closes and the fail screen retries.
  void GetHeart();
  void OnBuyHeart() { Close(); }

  // What every screen that starts or retries a level does: `start` when a
  // life is there, else the panel opens (a warning in the log when the
  // scene has none). Returns whether `start` ran.
  static bool StartOrOffer(const std::function<void()>& start);

  static void Reflect(TypeBuilder<HeartPanel>& t);

 private:
  Routine CloseAfterReward();
  void Unsubscribe();
  bool subscribed_ = false;
  // A reward belongs to the opening that asked for it: an answer that
  // arrives after the panel was closed adds the life but closes nothing.
  int opening_ = 0;
};

}  // namespace tov
