#include "frontend/gate_looks.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_draw.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/text.h"
#include "frontend/run_effects.h"
#include "game/run/gate.h"
#include "game/run/gate_action.h"
#include "game/run/gate_option.h"
#include "game/run/player_controller.h"

namespace tov::GateLooks {
namespace {

constexpr float kPanelWidth = 3.6f;  // the GatePanel mesh

const RunEffects* EffectsOf(const GateOption& o) {
  return o.gameObject()->world().GetSystem<RunEffects>();
}

// Labels of gates still far ahead grow, so they read at the distance where
// the player picks a side; near ones keep the size the panel was made for.
float Growth(const GateOption& o) {
  const PlayerController* crowd = PlayerController::Instance.get();
  if (crowd == nullptr) return 1.0f;
  const float ahead = o.transform()->position().z - crowd->transform()->position().z;
  return 1.0f + 0.45f * glm::clamp((ahead - 10.0f) / 20.0f, 0.0f, 1.0f);
}

// The pair's data may give the option a frame of its own (a GateFrame mesh
// standing where the option stands, sized to its sheet): then the look adds
// none, or the gate shows two frames a little apart. Null when it has none.
const GameObject* FrameOfItsOwn(const GateOption& o) {
  const Transform* parent = o.transform()->parent();
  if (parent == nullptr) return nullptr;
  for (const Transform* t : parent->children())
    if (const MeshRenderer* r = t->gameObject()->GetComponent<MeshRenderer>();
        r != nullptr && r->mesh == render::MeshKind::GateFrame &&
        glm::length(t->localPosition() - o.transform()->localPosition()) < 0.5f)
      return t->gameObject();
  return nullptr;
}

}  // namespace

std::string ShownText(const std::string& label) {
  std::string out;
  out.reserve(label.size() + 4);
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == 'x' || label[i] == 'X') {
      out += "\xC3\x97";  // ×
    } else if (label.compare(i, 2, "\xC3\xB7") == 0) {
      out += "\xC3\xB7";  // ÷
      ++i;
    } else if (label[i] == '-') {
      out += "\xE2\x88\x92";  // a minus as wide as the plus
    } else {
      out += label[i];
    }
  }
  return out;
}

bool Label(GateOption& o, SceneDraw& d, const glm::vec4& colour) {
  const RunEffects* fx = EffectsOf(o);
  Text* label = o.text.get();
  if (fx == nullptr || label == nullptr) return false;
  d.ClaimText(label);
  const float fade = fx->GateFade(&o);
  if (fade <= 0.0f || fx->GateLabelHidden(&o)) return true;
  const size_t before = d.labels.size();
  d.AddWorldText(*label, colour);
  if (d.labels.size() == before) return true;
  render::TextLabel& l = d.labels.back();
  l.text = ShownText(l.text);
  l.height *= Growth(o) * (0.6f + 0.4f * fade);
  l.position.y -= kSinkDepth * (1.0f - fade);
  l.color.a *= fade * fade;
  l.outlineColor = glm::vec4(0.04f, 0.05f, 0.12f, l.color.a);
  l.outlineWidth *= 1.6f;
  return true;
}

bool Panel(GateOption& o, SceneDraw& d, const glm::vec4& colour) {
  const RunEffects* fx = EffectsOf(o);
  if (fx == nullptr) return false;
  const float fade = fx->GateFade(&o);
  if (fade <= 0.0f) return true;
  glm::mat4 m = o.transform()->localToWorldMatrix();
  const int layer = o.gameObject()->layer();
  // A used gate goes down into the track.
  m = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -kSinkDepth * (1.0f - fade), 0.0f)) * m;
  glm::vec4 panel = colour;
  panel.a *= fade;
  if (const GameObject* frame = FrameOfItsOwn(o)) {
    // The sheet fills its trigger's width, as the frame around it does, and
    // is on the frame's layer: a gate further down a chain hides its frame
    // until the pair before it is used, and the sheet hides with it.
    if (const auto* box = o.GetComponent<BoxCollider>(); box != nullptr && box->size.x > 0.0f)
      m = glm::scale(m, {box->size.x / kPanelWidth, 1.0f, 1.0f});
    d.AddMesh(render::MeshKind::GatePanel, m, panel, frame->layer()).emission = 0.35f;
    return true;
  }
  d.AddMesh(render::MeshKind::GatePanel, m, panel, layer).emission = 0.35f;
  d.AddMesh(render::MeshKind::GateFrame, m, glm::vec4(glm::vec3(colour) * 1.1f, 1.0f), layer);
  return true;
}

namespace {

constexpr float kSkipLabelDrop = 0.75f;  // below the numbers of the gate behind

void SkipGate(GateAction& a, SceneDraw& d) {
  const RunEffects* fx = a.gameObject()->world().GetSystem<RunEffects>();
  if (fx == nullptr) return;
  const Gate* gate = a.gate.get();
  const float fade = gate != nullptr ? fx->GateFade(gate->opl.get()) : 1.0f;
  const float sink = kSinkDepth * (1.0f - fade);
  for (Transform* child : a.transform()->children()) {
    GameObject* go = child->gameObject();
    if (MeshRenderer* r = go->GetComponent<MeshRenderer>())
      r->offset = glm::vec3(0.0f, -sink, 0.0f);
    Text* label = go->GetComponent<Text>();
    if (label == nullptr || !label->isActiveAndEnabled() || label->canvas() != nullptr) continue;
    d.ClaimText(label);
    const size_t before = d.labels.size();
    if (fade > 0.0f) d.AddWorldText(*label);
    if (d.labels.size() == before) continue;
    render::TextLabel& l = d.labels.back();
    l.position.y -= kSkipLabelDrop + sink;
    l.height *= 0.85f;
    l.color.a *= fade * fade;
    l.outlineColor = glm::vec4(0.02f, 0.2f, 0.06f, l.color.a);
  }
}

}  // namespace

void AddSkipGateLooks(SceneRenderer& renderer) {
  renderer.SetLook<GateAction>(SkipGate, false);
}

}  // namespace tov::GateLooks
