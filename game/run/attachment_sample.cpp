/*
 * Binds the weapon model to a named bone of the character model, provided both references are set.
 */
#include "game/run/attachment_sample.h"

#include "engine/core/log.h"

namespace tov {

void AttachmentSample::DoAttach() {
  if (BakedAnimation* model = instance.get())
    if (BakedAnimation* weapon = attachmentScript.get()) model->AttachToBone(weapon, kHandBone);
  Log::Error("Attach", gameObject()->name);
}

TOV_REGISTER_COMPONENT(AttachmentSample)

}  // namespace tov
