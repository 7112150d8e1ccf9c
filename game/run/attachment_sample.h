#pragma once
#include "engine/anim/baked_animation.h"
#include "engine/core/field_codec.h"

namespace tov {

// Attaches a member's weapon model to the right hand of its character model.
class AttachmentSample : public Component {
 public:
  static constexpr const char* kHandBone = "mixamorig:RightHand";

  Ref<BakedAnimation> instance;          // the member's model
  Ref<BakedAnimation> attachmentScript;  // the weapon's model

  void DoAttach();

  static void Reflect(TypeBuilder<AttachmentSample>& t) {
    t.Field("instance", &AttachmentSample::instance)
        .Field("attachmentScript", &AttachmentSample::attachmentScript)
        .Method("DoAttach", &AttachmentSample::DoAttach);
  }
};

}  // namespace tov
