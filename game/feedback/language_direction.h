#pragma once
#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace tov {

// Turns the world's UI to the reading direction of the current language
// (right to left for Arabic) when it is created and after every language
// switch; the canvases lay themselves out anew on the next frame.
class LanguageDirection : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  // Sets the direction of this object's world from the current language.
  void Apply();

  static void Reflect(TypeBuilder<LanguageDirection>&) {}

 private:
  int listener_ = 0;
};

}  // namespace tov
