/*
 * Turns the rotating part by a fixed step per frame, whatever the frame time, and hides the mesh
 * at start if the pillar stands beyond kHideBeyondZ.
 */
#include "game/run/pillar_thorn.h"

#include "game/run/run_layers.h"

namespace tov {

void PillarThorn::Start() {
  if (transform()->position().z > kHideBeyondZ) Hide();
}

void PillarThorn::Update() {
  if (Transform* t = trans.get()) t->Rotate(v3Speed);
}

void PillarThorn::Hide() {
  if (GameObject* mesh = meshGameObj.get())
    mesh->SetLayer(RunLayers::Get(RunLayers::kObjectToHide));
}

TOV_REGISTER_COMPONENT(PillarThorn)

}  // namespace tov
