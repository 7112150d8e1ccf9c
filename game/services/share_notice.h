#pragma once
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace tov {

// A short notice at the bottom of the screen ("Link copied"): it sits on an
// active holder, shows its view (the first child) with the text and hides it
// again after a few seconds of real time.
class ShareNotice : public Component {
 public:
  static inline Ref<ShareNotice> Instance;
  static constexpr float kSeconds = 2.0f;

  Ref<Text> text;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Show(const std::string& message);
  bool IsShown() const { return left_ > 0.0f; }

  static void Reflect(TypeBuilder<ShareNotice>& t) { t.Field("text", &ShareNotice::text); }

 private:
  void SetViewActive(bool active);
  float left_ = 0.0f;
};

}  // namespace tov
