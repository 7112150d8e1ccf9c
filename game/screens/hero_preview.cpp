/*
 * Shows a live hero model inside a UI window by placing a second camera over the window's screen
 * rectangle. The first OnEnable builds a stage with pedestal, hero and camera; later ones switch
 * it back on. LateUpdate then moves the idle clip and the sway forward and fits the camera again,
 * while SetSkin and SetLook store a look that ApplyLook puts on the model. The stage is not a
 * child of the UI element, so this component has to hide and destroy it itself.
 */
#include "game/screens/hero_preview.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"

namespace tov {
namespace {

constexpr float kStageDepth = -400.0f;  // under the ground of every level
constexpr float kStageSpacing = 12.0f;  // far enough that one window never shows a neighbour
constexpr float kCameraPitch = 8.0f;    // degrees looking down at the figure
constexpr float kFieldOfView = 26.0f;

// A layer already registered under the name wins over the default number. Stage objects, preview
// camera and main camera mask all take the layer from here, so they agree on it.
int PreviewLayer() {
  const int named = LayerMask::NameToLayer(HeroPreview::kLayerName);
  if (named >= 0) return named;
  LayerMask::SetLayerName(HeroPreview::kLayer, std::string(HeroPreview::kLayerName));
  return HeroPreview::kLayer;
}

// The clips of the crowd member's model, so clip 2 is the idle pose.
std::vector<BakedClip> HeroClips() {
  std::vector<BakedClip> clips(3);
  clips[0].name = "run";
  clips[0].length = 0.8f;
  clips[1].name = "shoot";
  clips[1].length = 0.5f;
  clips[1].loop = false;
  clips[2].name = "idle";
  clips[2].length = 1.0f;
  return clips;
}
constexpr int kIdleClip = 2;

}  // namespace

// Stage 2, for example, stands at (24, -400, 0). Previews shown together need different indices,
// because their cameras draw the same layer and would see both figures on one spot. The index must
// not change once the stage is built: FitCamera reads it again, but the stage does not move.
glm::vec3 HeroPreview::StageOrigin() const {
  return {kStageSpacing * static_cast<float>(stageIndex), kStageDepth, 0.0f};
}

void HeroPreview::BuildStage() {
  World& world = gameObject()->world();
  const int layer = PreviewLayer();
  GameObject* stage = world.CreateGameObject("HeroPreviewStage " + std::to_string(stageIndex));
  stage->SetLayer(layer);
  stage->transform()->SetPosition(StageOrigin());
  stage_.Reset(stage);

  GameObject* pedestal = world.CreateGameObject("Pedestal", stage->transform());
  pedestal->SetLayer(layer);
  auto* disc = pedestal->AddComponent<MeshRenderer>();
  disc->mesh = render::MeshKind::Cylinder;
  disc->color = pedestalColor;
  disc->scale = {0.9f, 0.08f, 0.9f};
  disc->offset = {0.0f, -0.04f, 0.0f};

  GameObject* hero = world.CreateGameObject("Hero", stage->transform());
  hero->SetLayer(layer);
  hero->transform()->SetLocalRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  auto* anim = hero->AddComponent<BakedAnimation>();
  // The clips go in before Play, which picks one of them by its index.
  anim->SetClips(HeroClips());
  anim->Play(kIdleClip);
  auto* body = hero->AddComponent<MeshRenderer>();
  body->mesh = render::MeshKind::Hero;
  body->castShadow = true;
  body->timeOffset = 0.0f;
  hero_.Reset(hero);
  anim_.Reset(anim);
  body_.Reset(body);

  GameObject* eye = world.CreateGameObject("PreviewCamera", stage->transform());
  eye->SetLayer(layer);
  auto* cam = eye->AddComponent<Camera>();
  cam->fieldOfView = kFieldOfView;
  cam->nearClipPlane = 0.5f;
  cam->farClipPlane = 20.0f;
  cam->cullingMask = 1u << static_cast<unsigned>(layer);
  cam->clearToBackground = true;
  // Gives each stage index its own depth, starting at 50, so preview cameras with different
  // indices never tie.
  cam->depth = 50.0f + static_cast<float>(stageIndex);
  camera_.Reset(cam);
  // A look set before the stage existed was only stored, so it is put on the new model here.
  ApplyLook();
}

// The mask change applies to the camera that is main at this moment and is not undone in
// OnDisable. Clearing the bit again on a later opening changes nothing.
void HeroPreview::OnEnable() {
  if (!stage_) BuildStage();
  if (GameObject* stage = stage_.get()) stage->SetActive(true);
  // The run's camera keeps to the track: it never draws the preview's layer.
  if (Camera* main = Camera::main())
    main->cullingMask &= ~(1u << static_cast<unsigned>(PreviewLayer()));
  FitCamera();
}

void HeroPreview::OnDisable() {
  if (GameObject* stage = stage_.get()) stage->SetActive(false);
}

void HeroPreview::OnDestroy() {
  if (GameObject* stage = stage_.get()) stage->world().Destroy(stage);
}

void HeroPreview::FitCamera() {
  Camera* cam = camera_.get();
  const auto* rect = gameObject()->GetComponent<RectTransform>();
  if (!cam || !rect) return;
  const Rect r = rect->screenRect();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // A window without a size, as before its layout is known, would divide by zero below, so the
  // camera keeps its last placement.
  if (r.width <= 0.0f || r.height <= 0.0f || w <= 0.0f || h <= 0.0f) return;
  // The camera's rectangle is a fraction of the screen: a 540 by 480 window at (270, 960) on a
  // 1080 by 1920 screen becomes (0.25, 0.5, 0.5, 0.25), with an aspect of 1.125.
  cam->rect = {r.x / w, r.y / h, r.width / w, r.height / h};
  cam->SetAspect(r.width / r.height);
  cam->backgroundColor = backgroundColor;
  // Far enough back that viewHeight fills the window, aimed at the middle
  // of the figure.
  const float distance = viewHeight * 0.5f / std::tan(glm::radians(kFieldOfView * 0.5f));
  // With the default viewHeight the distance is about 0.725 / tan(13°) = 3.14, so the camera
  // stands 3.11 units from the target towards -z and 0.44 above it.
  const float pitch = glm::radians(kCameraPitch);
  const glm::vec3 target = StageOrigin() + glm::vec3(0.0f, aimHeight, 0.0f);
  const glm::vec3 from = target + glm::vec3(0.0f, std::sin(pitch), -std::cos(pitch)) * distance;
  cam->transform()->SetPosition(from);
  cam->transform()->SetRotation(render::LookRotation(from, target));
}

void HeroPreview::LateUpdate() {
  // Real time: the pause freezes the run, not the shop window.
  const float real = Time::unscaledDeltaTime();
  // Only the time that the game clock left out is added to the clip, which counts on the animation
  // stepping itself by game time. At time scale 0 that is the whole frame, at 1 nothing, and above
  // 1 no correction is made.
  const float game = Time::deltaTime();
  clock_ += real;
  if (BakedAnimation* anim = anim_.get(); anim && real > game) anim->Advance(real - game);
  if (GameObject* hero = hero_.get()) {
    // With the defaults the figure swings between 184 and 216 degrees, and one full sway takes
    // about 7 seconds (2π / 0.9).
    const float facing = yaw + turnDegrees * std::sin(clock_ * 0.9f);
    hero->transform()->SetLocalRotation(glm::angleAxis(glm::radians(facing), glm::vec3(0, 1, 0)));
  }
  // Fitted again each frame, so the model follows a window that moves or a screen that changes
  // size.
  FitCamera();
}

// The name "3" asks the catalogue for id 2. A name with other characters after the number, such as
// "3a", or an id without an item gives the default look, yet currentSkin still keeps the name as
// passed.
void HeroPreview::SetSkin(const std::string& name) {
  currentSkin = name;
  char* end = nullptr;
  const long number = std::strtol(name.c_str(), &end, 10);
  const Item* item =
      end && *end == '\0' ? ItemList::Shipped().Get(static_cast<int>(number) - 1, 0) : nullptr;
  SetLook(item ? item->look : SkinLook{});
}

void HeroPreview::SetLook(const SkinLook& look) {
  look_ = look;
  ApplyLook();
}

// Does nothing until the stage exists. The dimmed flag is read only here, so a change to it shows
// at the next SetSkin or SetLook.
void HeroPreview::ApplyLook() {
  MeshRenderer* body = body_.get();
  if (!body) return;
  glm::vec4 colour = look_.color;
  float emission = look_.emission;
  if (dimmed) {
    // Moves the colour 35% towards its own grey, then darkens it to 75%: (1.0, 0.4, 0.1) has grey
    // 0.5 and becomes about (0.62, 0.33, 0.18). Alpha stays.
    const float grey = (colour.r + colour.g + colour.b) / 3.0f;
    colour = glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(grey), 0.35f) * 0.75f, colour.a);
    emission *= 0.3f;
  }
  body->color = colour;
  body->emission = emission;
  if (Camera* cam = camera_.get()) cam->backgroundColor = backgroundColor;
}

void HeroPreview::Reflect(TypeBuilder<HeroPreview>& t) {
  t.Field("initialSkin", &HeroPreview::initialSkin)
      .Field("currentSkin", &HeroPreview::currentSkin)
      .Field("stageIndex", &HeroPreview::stageIndex)
      .Field("viewHeight", &HeroPreview::viewHeight)
      .Field("aimHeight", &HeroPreview::aimHeight)
      .Field("turnDegrees", &HeroPreview::turnDegrees)
      .Field("yaw", &HeroPreview::yaw)
      .Field("backgroundColor", &HeroPreview::backgroundColor)
      .Field("dimmed", &HeroPreview::dimmed);
}

TOV_REGISTER_COMPONENT(HeroPreview)

}  // namespace tov
