/*
 * Fills a world with a fixed run scene, built in code from constants and the counts in the
 * options. BuildDemoWorld places the camera first, then the scenery, crowd, gates, enemies and
 * props, and last the optional particles and HUD. Meshes go through Piece, which hands back the
 * renderer so that the caller can add scale, shadow or animation to it. Positions and colours
 * shared with DemoWorldLayout have to stay in step with that struct, because the picture checks
 * look there.
 */
#include "platform/sdl/demo_world.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/baked_animation.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera_view.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/ui.h"
#include "platform/gl/demo_scene.h"

namespace tov::sdl {
namespace {

using render::MeshKind;

// `at` is local to `parent`; without a parent it is a world position.
MeshRenderer* Piece(World& w, const char* name, MeshKind kind, glm::vec3 at, glm::vec4 colour,
                    Transform* parent = nullptr) {
  GameObject* go = w.CreateGameObject(name, parent);
  go->transform()->SetLocalPosition(at);
  MeshRenderer* r = go->AddComponent<MeshRenderer>();
  r->mesh = kind;
  r->color = colour;
  return r;
}

// Clips are picked by their place in this list, so the order matters: the crowd's Play(0) runs.
std::vector<BakedClip> HeroClips() {
  return {{"Run", 0.55f, true, {}}, {"Shoot", 0.5f, true, {}}, {"Idle", 2.0f, true, {}}};
}
// The "None" entries hold places 0 and 2, which keeps Attack at 1 and Run at 4, the two numbers
// the enemies play.
std::vector<BakedClip> EnemyClips() {
  return {{"None", 1.0f, true, {}},
          {"Attack", 0.8f, true, {}},
          {"None", 1.0f, true, {}},
          {"Idle", 2.0f, true, {}},
          {"Run", 0.6f, true, {}}};
}

// Sets one gate on each side of the track at distance z. The good flag picks the object name, the
// panel colour and the label colour, while the text is shown as given and is not checked against
// the flag.
void GatePair(World& w, float z, const char* left, bool leftGood, const char* right,
              bool rightGood) {
  const struct {
    float x;
    const char* text;
    bool good;
  } sides[] = {{-2.05f, left, leftGood}, {2.05f, right, rightGood}};
  for (const auto& s : sides) {
    GameObject* gate = w.CreateGameObject(s.good ? "Gate good" : "Gate bad");
    gate->transform()->SetPosition({s.x, 0, z});
    const glm::vec4 panel =
        s.good ? glm::vec4(0.15f, 0.5f, 1.0f, 0.62f) : glm::vec4(1.0f, 0.22f, 0.28f, 0.62f);
    Piece(w, "Panel", MeshKind::GatePanel, {0, 0, 0}, panel, gate->transform())->emission = 0.35f;
    // The frame takes the panel's colour a tenth brighter and fully opaque: the blue (0.15, 0.5,
    // 1.0) becomes (0.165, 0.55, 1.1).
    Piece(w, "Frame", MeshKind::GateFrame, {0, 0, 0}, glm::vec4(glm::vec3(panel) * 1.1f, 1.0f),
          gate->transform());
    GameObject* label = w.CreateGameObject("Label", gate->transform());
    // The camera looks along +z, so -0.08 brings the text just in front of the panel. The height
    // of 1.75 is the one in kGoodLabelAt.
    label->transform()->SetLocalPosition({0, 1.75f, -0.08f});
    TextMesh* t = label->AddComponent<TextMesh>();
    t->text = s.text;
    t->height = 1.5f;
    t->color = s.good ? DemoWorldLayout::kGoodLabel : glm::vec4(1.0f, 0.25f, 0.3f, 1.0f);
    t->outlineColor = glm::vec4(glm::vec3(t->color) * 0.35f, 1.0f);
    t->outlineWidth = 0.06f;
  }
}

void Hud(World& w, int heroes) {
  GameObject* root = w.CreateGameObject("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<CanvasScaler>();
  Canvas* canvas = root->AddComponent<Canvas>();
  // Makes a child of the canvas with both anchors on one point and the pivot in its middle, so
  // `pos` is the offset of the element's centre from that anchor.
  auto rect = [&](const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
    GameObject* go = w.CreateGameObject(name, canvas->transform());
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return go;
  };
  Image* back = rect("Progress", {0.5f, 1.0f}, {600, 52}, {0, -110})->AddComponent<Image>();
  back->color = {1, 1, 1, 0.9f};
  // Has the same anchor, size and offset as the back bar, so the two line up; 0.42 of 600 fills
  // 252 units.
  Image* fill = rect("Fill", {0.5f, 1.0f}, {600, 52}, {0, -110})->AddComponent<Image>();
  fill->color = {0.3f, 0.85f, 0.35f, 1.0f};
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->SetFillAmount(0.42f);
  Text* level = rect("Level", {0.5f, 1.0f}, {600, 80}, {0, -190})->AddComponent<Text>();
  level->text = "LEVEL 3";
  level->fontSize = 60;
  Text* count = rect("Count", {0.5f, 0.5f}, {200, 80}, {0, 80})->AddComponent<Text>();
  count->text = std::to_string(heroes);
  count->fontSize = 56;
}

}  // namespace

// Only adds objects: whatever the world already holds stays, and a second call would add a second
// set.
void BuildDemoWorld(World& w, const DemoWorldOptions& o) {
  GameObject* camGo = w.CreateGameObject("Main Camera");
  camGo->tag = "MainCamera";
  const glm::vec3 eye(0.0f, 8.5f, -9.0f);
  camGo->transform()->SetPosition(eye);
  // From 8.5 up and 14.5 behind the point it looks at, the camera tilts down by about 30 degrees.
  camGo->transform()->SetRotation(render::LookRotation(eye, {0.0f, 0.0f, 5.5f}));
  Camera* cam = camGo->AddComponent<Camera>();
  cam->farClipPlane = 200.0f;
  // Clears the hidden layer's bit and leaves the other layers as they were.
  cam->cullingMask &= ~(1u << DemoWorldLayout::kHiddenLayer);

  Piece(w, "Ground", MeshKind::Ground, {0, -3.0f, 60}, {0.55f, 0.86f, 0.78f, 1});
  GameObject* track = w.CreateGameObject("Track");
  // Nine segments, at z from -20 to 60 in steps of 10, so the track also runs on behind the camera
  // at z -9.
  for (int i = -2; i < 7; ++i)
    Piece(w, "Segment", MeshKind::TrackSegment, {0, 0, i * 10.0f}, DemoWorldLayout::kTrack,
          track->transform());

  GameObject* crowd = w.CreateGameObject("Crowd");
  const float spacing = 0.25f;
  float back = 0.0f;
  // A first pass finds the rearmost slot, as the shift below needs the depth of the whole crowd
  // before any member is placed.
  for (int i = 0; i < o.heroes; ++i) back = std::min(back, gl::CrowdSlot(i, o.heroes, spacing).z);
  for (int i = 0; i < o.heroes; ++i) {
    glm::vec3 p = gl::CrowdSlot(i, o.heroes, spacing);
    // Moves the crowd forward by half its depth to centre it on kCrowdCentre: slots from z -4 to 0
    // end up from -2 to 2.
    p.z -= back * 0.5f;
    MeshRenderer* r =
        Piece(w, "Member", MeshKind::Hero, p, DemoWorldLayout::kHero, crowd->transform());
    r->scale = glm::vec3(0.6f);
    r->castShadow = true;
    BakedAnimation* a = r->gameObject()->AddComponent<BakedAnimation>();
    a->SetClips(HeroClips());
    a->Play(0);
  }

  // The good gate stands on the left at z 7, where kGoodLabelAt expects its label.
  GatePair(w, 7.0f, "x2", true, "-5", false);
  // The text is split into two literals because a hex escape takes in every hex digit after it;
  // joined, the 3 would become part of the escape.
  GatePair(w, 30.0f, "+10", true,
           "\xC3\xB7"
           "3",
           false);

  for (int i = 0; i < o.enemies; ++i) {
    // Rows of six, 0.8 apart and 0.9 deep: enemy 7 is in column 1 of row 1, at x -1.2 and z 14.9.
    const glm::vec3 p(-2.0f + (i % 6) * 0.8f, 0, 14.0f + (i / 6) * 0.9f);
    MeshRenderer* r = Piece(w, "Enemy", MeshKind::Enemy, p, DemoWorldLayout::kEnemy);
    // Half a turn about the vertical axis makes the enemies face the oncoming crowd.
    r->rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    r->scale = glm::vec3(0.75f);
    r->castShadow = true;
    BakedAnimation* a = r->gameObject()->AddComponent<BakedAnimation>();
    a->SetClips(EnemyClips());
    // Enemies 0, 3, 6 and so on attack and the others run, so the default twelve show four
    // attacking.
    a->Play(i % 3 == 0 ? 1 : 4);
  }

  // Stands well inside the view, so only the camera's layer mask keeps its colour out of the
  // picture.
  Piece(w, "Far prop", MeshKind::Cube, DemoWorldLayout::kHiddenAt, DemoWorldLayout::kHidden)
      ->gameObject()
      ->SetLayer(DemoWorldLayout::kHiddenLayer);
  Piece(w, "Boss", MeshKind::Boss, {0, 0, 46}, {0.6f, 0.25f, 0.75f, 1})->scale = glm::vec3(2.6f);
  for (int i = 0; i < 14; ++i) {
    const glm::vec4 rainbow[] = {{1.0f, 0.3f, 0.35f, 1}, {1.0f, 0.6f, 0.2f, 1},
                                 {1.0f, 0.88f, 0.2f, 1}, {0.35f, 0.85f, 0.4f, 1},
                                 {0.25f, 0.7f, 1.0f, 1}, {0.55f, 0.45f, 1.0f, 1}};
    // Each step is 0.5 higher and 1 further on, the last at height 7 and z 67; the six colours
    // start again at step 6.
    Piece(w, "Step", MeshKind::StairStep, {0, 0.5f + 0.5f * i, 54.0f + i}, rainbow[i % 6]);
  }

  if (o.particles > 0) {
    GameObject* fx = w.CreateGameObject("Sparks");
    fx->transform()->SetPosition({0, 1.0f, 12.0f});
    ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    // A very long life, no speed and no steady rate leave the single burst below hanging in place,
    // so the number of live particles stays the same from frame to frame.
    ps->main.startLifetime = MinMax(1000.0f);
    ps->main.startSpeed = MinMax(0.0f);
    ps->main.startSize = MinMax(0.15f, 0.3f);
    ps->main.startColor = {1.0f, 0.85f, 0.2f, 1.0f};
    ps->main.maxParticles = o.particles;
    ps->emission.rateOverTime = 0.0f;
    ps->shape.shape = EmitterShape::Sphere;
    ps->shape.radius = 1.5f;
    ps->additive = true;
    // Comes after the settings so that the burst is made with them; maxParticles equals its size,
    // so the limit does not cut it short.
    ps->Emit(o.particles);
  }
  if (o.ui) Hud(w, o.heroes);
}

}  // namespace tov::sdl
