/*
 * Builds one complete RenderFrame from the options, with no state kept between calls: equal
 * options give the same scene. Motion is computed directly from the time option, and variation
 * comes from Hash of an item's index, so any moment can be drawn without playing up to it. The run
 * goes along +z, from the crowd at the origin past gates, enemies and hazards to the boss and the
 * stairs. Labels and HUD come last and can be switched off.
 */
#include "platform/gl/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace tov::gl {

using render::MeshKind;

namespace {

constexpr float kPi = 3.14159265f;

// Scale applies first, then yaw, then the move, so the position is not affected by the scale.
glm::mat4 Pose(const glm::vec3& p, float yawDegrees = 0.0f, float scale = 1.0f) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  return glm::scale(m, glm::vec3(scale));
}

// Cheap repeatable noise in [0, 1).
float Hash(int i) {
  // Callers add different offsets to the index to get values that look unrelated for the same
  // item.
  const float s = std::sin(static_cast<float>(i) * 12.9898f + 78.233f) * 43758.547f;
  return s - std::floor(s);
}

const glm::vec4 kBlueGate{0.15f, 0.5f, 1.0f, 0.62f};
const glm::vec4 kRedGate{1.0f, 0.22f, 0.28f, 0.62f};

void AddGatePair(render::RenderFrame& f, float z, const char* left, bool leftGood,
                 const char* right, bool rightGood) {
  const struct {
    float x;
    const char* text;
    bool good;
  } sides[] = {{-2.05f, left, leftGood}, {2.05f, right, rightGood}};
  for (const auto& s : sides) {
    const glm::vec4 panel = s.good ? kBlueGate : kRedGate;
    const glm::vec4 frame =
        s.good ? glm::vec4(0.25f, 0.6f, 1.0f, 1.0f) : glm::vec4(1.0f, 0.3f, 0.35f, 1.0f);
    // The reference returned by Add is used at once, since adding another mesh may move the stored
    // ones.
    f.Add(MeshKind::GatePanel, Pose({s.x, 0, z}), panel).emission = 0.35f;
    f.Add(MeshKind::GateFrame, Pose({s.x, 0, z}), frame);
    render::TextLabel& l = f.labels.emplace_back();
    // Slightly towards the camera, which looks along +z, so the panel does not cover the text.
    l.position = {s.x, 1.75f, z - 0.08f};
    l.text = s.text;
    l.height = 1.5f;
    l.pixelSize = 96.0f;
    l.color = glm::vec4(1.0f);
    l.outlineColor =
        s.good ? glm::vec4(0.05f, 0.2f, 0.6f, 1.0f) : glm::vec4(0.55f, 0.05f, 0.08f, 1.0f);
    l.outlineWidth = 5.0f;
  }
}

void AddHud(render::RenderFrame& f, const DemoSceneOptions& o) {
  const float w = static_cast<float>(o.width), h = static_cast<float>(o.height);
  // At 1080 wide u is 2, which makes the progress bar 600 by 52 at (240, 92). Height affects only
  // the crowd bubble's position, so sizes follow the width alone.
  const float u = w / 540.0f;  // layout designed at 540 wide
  (void)h;
  render::UiList& ui = f.ui;
  // Level progress bar.
  const render::Rect bar{w * 0.5f - 150 * u, 46 * u, 300 * u, 26 * u};
  // In every panel here the last argument is half the panel's height: 17 for the padded 34, 13 for
  // the bar's 26. Change them together.
  ui.Panel({bar.x - 4 * u, bar.y - 4 * u, bar.width + 8 * u, bar.height + 8 * u},
           {0.1f, 0.12f, 0.25f, 0.55f}, 17 * u);
  ui.Panel(bar, {1, 1, 1, 0.9f}, 13 * u);
  render::UiItem& fill = ui.Panel(bar, {0.3f, 0.85f, 0.35f, 1.0f}, 13 * u);
  fill.fill = render::FillMethod::Horizontal;
  fill.fillAmount = 0.42f;
  render::TextStyle level;
  level.pixelSize = 30 * u;
  level.outlineColor = {0.1f, 0.12f, 0.3f, 1.0f};
  level.outlineWidth = 3 * u;
  ui.Text({bar.x, bar.y + 30 * u, bar.width, 40 * u}, "LEVEL 12", level);
  // Coin counter.
  const render::Rect coins{w - 150 * u, 100 * u, 132 * u, 44 * u};
  ui.Panel(coins, {0.08f, 0.1f, 0.22f, 0.6f}, 22 * u);
  render::UiItem& coin = ui.Panel({coins.x + 6 * u, coins.y + 6 * u, 32 * u, 32 * u},
                                  {1.0f, 0.8f, 0.15f, 1.0f}, 16 * u);
  coin.borderColor = {0.85f, 0.55f, 0.05f, 1.0f};
  coin.borderWidth = 3 * u;
  render::TextStyle count;
  count.pixelSize = 26 * u;
  count.align = render::TextAlign::Right;
  // Starts right of the coin, which ends at 38, and stops 12 units short of the panel's right
  // edge.
  ui.Text({coins.x + 40 * u, coins.y, coins.width - 52 * u, coins.height}, "1250", count);
  // Crowd counter bubble.
  render::TextStyle crowd;
  crowd.pixelSize = 28 * u;
  crowd.outlineColor = {0.05f, 0.15f, 0.5f, 1.0f};
  crowd.outlineWidth = 3 * u;
  ui.Panel({w * 0.5f - 40 * u, h * 0.5f - 10 * u, 80 * u, 40 * u}, {0.2f, 0.45f, 1.0f, 0.92f},
           20 * u);
  ui.Text({w * 0.5f - 40 * u, h * 0.5f - 10 * u, 80 * u, 40 * u}, std::to_string(o.heroes), crowd);
}

}  // namespace

// For n = 500 the root gives 22 columns, reduced to 20. Member 45 is then in row 2, column 5, and
// with spacing 0.25 stands at x = -2.5 + 1.25 = -1.25, z = -0.25. The shift of odd rows is a fixed
// 0.2, whatever the spacing.
glm::vec3 CrowdSlot(int i, int n, float spacing) {
  int col = static_cast<int>(std::sqrt(static_cast<float>(n)));
  if (col >= 9) col -= 2;
  // Keeps the divisions below valid when n is 0.
  col = std::max(col, 1);
  const int row = i / col, c = i % col;
  const float x = -(col * spacing) / 2.0f + (row % 2) * 0.2f + c * spacing;
  return {x, 0.0f, -(row * spacing) / 2.0f};
}

render::RenderFrame BuildDemoScene(const DemoSceneOptions& o) {
  render::RenderFrame f;
  const float t = o.time;
  f.camera.position = {0.0f, 8.5f, -9.0f};
  f.camera.rotation = render::LookRotation(f.camera.position, {0.0f, 0.0f, 5.5f});
  f.camera.fieldOfView = 60.0f;
  f.camera.farClip = 200.0f;
  f.light.fogStart = 45.0f;
  f.light.fogEnd = 140.0f;
  // The fixed scenery comes to about fifty meshes, so the spare 200 lets the list fill without
  // growing.
  f.meshes.reserve(static_cast<size_t>(o.heroes + o.enemies + 200));

  // Ground far below and the track on top.
  f.Add(MeshKind::Ground, Pose({0, -3.0f, 60}), {0.55f, 0.86f, 0.78f, 1});
  for (int i = -2; i < 7; ++i)
    f.Add(MeshKind::TrackSegment, Pose({0, 0, i * 10.0f}), DemoPalette::kTrack);

  // The crowd, centred at the origin and running.
  const float spacing = 0.25f;
  // CrowdSlot puts row 0 at z = 0 and later rows behind it, so half the depth is added back to
  // centre the crowd. With 500 heroes the last row is at -3 and the shift is 1.5, giving a span
  // from -1.5 to 1.5.
  float back = 0.0f;
  for (int i = 0; i < o.heroes; ++i) back = std::min(back, CrowdSlot(i, o.heroes, spacing).z);
  const float crowdShift = -back * 0.5f;
  for (int i = 0; i < o.heroes; ++i) {
    glm::vec3 p = CrowdSlot(i, o.heroes, spacing);
    p.z += crowdShift;
    render::MeshInstance& m = f.Add(MeshKind::Hero, Pose(p, 0.0f, 0.6f), DemoPalette::kHero);
    m.clip = 0;  // run
    // Offsets each hero's clip so that the crowd does not move in step.
    m.clipTime = t + Hash(i) * 0.55f;
    f.shadows.push_back({p, 0.2f, 0.3f, 0});
  }

  AddGatePair(f, 7.0f, "x2", true, "-5", false);
  // The text is the UTF-8 division sign followed by 3. The literal is split because a hex escape
  // takes in every hex digit after it, and the 3 would become part of it.
  AddGatePair(f, 30.0f, "+10", true,
              "\xC3\xB7"
              "3",
              false);

  // Coins in a line before the first gate, spinning.
  for (int i = 0; i < 5; ++i) {
    // Five coins 1.2 apart from x = -2.4 to 2.4, each bobbing by 0.08 with its own phase.
    const glm::vec3 p(-2.4f + 1.2f * i, 0.6f + 0.08f * std::sin(t * 3 + i), 3.2f);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    m = glm::rotate(m, glm::radians(100.0f * t + 25.0f * i), glm::vec3(0, 1, 0));
    f.Add(MeshKind::Coin, glm::scale(m, glm::vec3(0.6f)), {1.0f, 0.84f, 0.2f, 1}).emission = 0.6f;
    // The shadow stays at height 0 while the coin bobs.
    f.shadows.push_back({{p.x, 0, p.z}, 0.25f, 0.25f, 0});
  }

  // An enemy group charging from ahead.
  for (int i = 0; i < o.enemies; ++i) {
    const int cols = 6;
    // Rows of six, 0.8 apart across and 0.9 in depth. The random part stays below 0.2 and 0.3,
    // less than those gaps, so the grid loosens without members swapping places.
    const glm::vec3 p(-2.0f + (i % cols) * 0.8f + Hash(i + 7) * 0.2f, 0,
                      14.0f + (i / cols) * 0.9f + Hash(i + 3) * 0.3f);
    render::MeshInstance& m = f.Add(MeshKind::Enemy, Pose(p, 180.0f, 0.75f), DemoPalette::kEnemy);
    m.clip = i % 3 == 0 ? 1 : 4;  // some swing, the rest run
    m.clipTime = t + Hash(i + 11);
    f.shadows.push_back({p, 0.28f, 0.3f, 0});
  }

  // Hazards and props.
  {
    glm::mat4 pillar = glm::translate(glm::mat4(1.0f), {3.0f, 0, 20.0f});
    pillar = glm::rotate(pillar, glm::radians(90.0f * t), glm::vec3(0, 1, 0));
    f.Add(MeshKind::SpikedPillar, pillar, {0.95f, 0.45f, 0.2f, 1});
    f.shadows.push_back({{3.0f, 0, 20.0f}, 0.8f, 0.3f, 0});
    f.Add(MeshKind::Cylinder,
          Pose({-3.0f, 2.0f, 34.0f}, 0, 1.0f) * glm::scale(glm::mat4(1), {0.25f, 4.0f, 0.25f}),
          {0.85f, 0.85f, 0.92f, 1});
    glm::mat4 hammer = glm::translate(glm::mat4(1.0f), {-3.0f, 3.9f, 34.0f});
    // Rotating after the translation swings the hammer about its own origin at height 3.9, by up
    // to 1.1 radians either way.
    hammer = glm::rotate(hammer, std::sin(t * 2.2f) * 1.1f, glm::vec3(0, 0, 1));
    f.Add(MeshKind::Hammer, hammer, {0.95f, 0.3f, 0.35f, 1});
    const float slide = std::sin(t * 1.5f) * 2.5f;
    f.Add(MeshKind::MovingBlock, Pose({slide, 0, 24.0f}), {1.0f, 0.82f, 0.15f, 1});
    f.shadows.push_back({{slide, 0, 24.0f}, 1.0f, 0.3f, 0});
    for (int i = 0; i < 4; ++i) {
      f.Add(MeshKind::Crate,
            Pose({i % 2 == 0 ? -4.3f : 4.3f, 0, 11.0f + i * 7.0f}, 15.0f * i, 0.8f), glm::vec4(1));
      f.Add(MeshKind::Cone, Pose({i % 2 == 0 ? 4.4f : -4.4f, 0, 9.0f + i * 6.5f}),
            {1.0f, 0.45f, 0.1f, 1});
    }
  }

  // The boss on its platform, with its health bar.
  {
    const glm::vec3 p(0, 0, 46.0f);
    render::MeshInstance& boss =
        f.Add(MeshKind::Boss, Pose(p, 180.0f, 2.6f), {0.6f, 0.25f, 0.75f, 1});
    boss.clip = 3;
    boss.clipTime = t;
    f.shadows.push_back({p, 1.3f, 0.35f, 0});
    const glm::vec3 bar(0, 3.6f, 46.0f);
    f.Add(MeshKind::Quad, Pose(bar) * glm::scale(glm::mat4(1), {2.6f, 0.34f, 1}),
          {0.12f, 0.1f, 0.15f, 1});
    const float hp = 0.7f;
    // Shrinks the bar towards its left end. For a unit quad centred on its origin, hp = 0.7 gives
    // width 1.68 and centre -0.36, so the left edge stays at -1.2 as with full health. The -0.02
    // puts it in front of the backing.
    f.Add(MeshKind::Quad,
          glm::translate(glm::mat4(1), bar + glm::vec3(-1.2f * (1 - hp), 0, -0.02f)) *
              glm::scale(glm::mat4(1), {2.4f * hp, 0.22f, 1}),
          {1.0f, 0.2f, 0.25f, 1});
  }

  // Finish staircase in rainbow colours.
  const glm::vec4 rainbow[] = {{1.0f, 0.3f, 0.35f, 1}, {1.0f, 0.6f, 0.2f, 1},
                               {1.0f, 0.88f, 0.2f, 1}, {0.35f, 0.85f, 0.4f, 1},
                               {0.25f, 0.7f, 1.0f, 1}, {0.55f, 0.45f, 1.0f, 1}};
  for (int i = 0; i < 14; ++i)
    f.Add(MeshKind::StairStep, Pose({0, 0.5f + 0.5f * i, 54.0f + i}), rainbow[i % 6]);

  // Particles: a blood burst where the fight is and fireworks over the finish.
  for (int i = 0; i < o.particles; ++i) {
    render::Particle& p = f.particles.emplace_back();
    // Every third particle joins the burst near the enemies and keeps the default blend; the
    // others are split by odd and even index between two fireworks.
    if (i % 3 == 0) {
      const float a = Hash(i) * 2 * kPi, r = Hash(i + 1) * 0.6f;
      p.position = {-0.5f + std::cos(a) * r, 0.3f + Hash(i + 2) * 0.8f, 12.5f + std::sin(a) * r};
      p.size = 0.12f + Hash(i + 3) * 0.1f;
      p.color = {0.85f, 0.05f, 0.1f, 0.9f};
    } else {
      const int burst = i % 2;
      const glm::vec3 centre =
          burst == 0 ? glm::vec3(-3.0f, 9.0f, 60.0f) : glm::vec3(3.5f, 10.5f, 62.0f);
      const float a = Hash(i) * 2 * kPi, b = Hash(i + 5) * kPi;
      // A unit vector from two angles, so the sparks lie in a shell 1.5 to 2.3 from the burst's
      // centre.
      const glm::vec3 dir(std::sin(b) * std::cos(a), std::cos(b), std::sin(b) * std::sin(a));
      p.position = centre + dir * (1.5f + Hash(i + 9) * 0.8f);
      p.size = 0.35f;
      p.color = burst == 0 ? glm::vec4(1.0f, 0.85f, 0.2f, 1) : glm::vec4(0.4f, 1.0f, 0.6f, 1);
      p.blend = render::ParticleBlend::Additive;
    }
  }

  // Clearing at the end removes the gate texts but keeps the gates' meshes.
  if (!o.labels) f.labels.clear();
  if (o.ui) AddHud(f, o);
  return f;
}

}  // namespace tov::gl
