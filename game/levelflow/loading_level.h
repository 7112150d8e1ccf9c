#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

namespace tov {

// The short overlay that covers a level while it is being built behind a
// menu: its image fills from 0 to 1 over the time Load is given.
class LoadingLevel : public Component {
 public:
  Ref<Image> loadImg;

  // Fill 0; the overlay shows.
  void Active();
  // Fills the image over `time` seconds of game time.
  void Load(float time);
  void Deactive();

  static void Reflect(TypeBuilder<LoadingLevel>& t) {
    t.Field("loadImg", &LoadingLevel::loadImg)
        .Method("Active", &LoadingLevel::Active)
        .Method("Deactive", &LoadingLevel::Deactive);
  }

 private:
  Routine FillRoutine(float time);
};

}  // namespace tov
