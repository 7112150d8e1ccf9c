#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/baked_animation.h"
#include "engine/camera/camera.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/skin_catalogue.h"

namespace tov {

// The hero model standing in a window of a panel, playing its idle clip: a
// small stage (a pedestal and the hero, far below the track where the run's
// camera never looks) and a camera of its own that draws only the stage's
// layer into the screen rectangle of this UI element. The panel leaves that
// rectangle open (no opaque picture over it), so the model shows through,
// framed by the panel's art. It keeps moving in real time, so it is alive
// over the frozen run of the pause too.
class HeroPreview : public Component {
 public:
  static constexpr std::string_view kLayerName = "HeroPreview";
  static constexpr int kLayer = 20;

  // Skins are named by id + 1 in decimal ("1" is the starting skin).
  std::string initialSkin = "1";
  std::string currentSkin = "1";
  int stageIndex = 0;         // stages stand side by side, this far apart
  float viewHeight = 1.45f;   // scene units the window shows from top to bottom
  float aimHeight = 0.5f;     // the height on the figure the window is centred on
  float turnDegrees = 16.0f;  // the slow sway of the figure
  float yaw = 200.0f;         // which way the figure faces (180: straight at the camera)
  glm::vec4 backgroundColor{0.87f, 0.93f, 1.0f, 1.0f};
  glm::vec4 pedestalColor{0.72f, 0.8f, 0.95f, 1.0f};
  // Drawn a shade darker and duller (a skin not owned yet).
  bool dimmed = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // Shows skin `name` (id + 1) of the shop's catalogue.
  void SetSkin(const std::string& name);
  void SetLook(const SkinLook& look);
  const SkinLook& look() const { return look_; }
  Camera* camera() const { return camera_.get(); }
  GameObject* hero() const { return hero_.get(); }
  // Places the camera on this element's screen rectangle now.
  void FitCamera();

  static void Reflect(TypeBuilder<HeroPreview>& t);

 private:
  void BuildStage();
  void ApplyLook();
  glm::vec3 StageOrigin() const;

  Ref<GameObject> stage_;
  Ref<GameObject> hero_;
  Ref<MeshRenderer> body_;
  Ref<BakedAnimation> anim_;
  Ref<Camera> camera_;
  SkinLook look_;
  float clock_ = 0.0f;
};

}  // namespace tov
