/*
 * Turns changes in the running game into short-lived visual effects and text labels. After a
 * frame, EndOfFrame refreshes its lists of tracked objects and the Watch methods compare each
 * object with the state remembered from the frame before, so a shot, death, spent gate or win is
 * noticed once, at the change. They spawn specks, fill pops and adjust materials. Draw changes
 * none of this state: it renders what was recorded, as of lastTime_. FrameTower moves the camera
 * last, once the win state is known.
 */
#include "frontend/run_effects.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/render/camera_view.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_draw.h"
#include "frontend/gate_looks.h"
#include "frontend/stage_dressing.h"
#include "game/levelflow/game_controller.h"
#include "game/run/boss_character.h"
#include "game/run/bullet.h"
#include "game/run/enemy_character.h"
#include "game/run/gate.h"
#include "game/run/gate_option.h"
#include "game/run/killable_obj_interface.h"
#include "game/run/player_character.h"
#include "game/run/player_controller.h"
#include "game/run/stair_controller.h"
#include "game/run/stair_obj.h"

namespace tov {
namespace {

using render::MeshKind;

constexpr glm::vec4 kMuzzle{1.0f, 0.85f, 0.35f, 1.0f};
constexpr glm::vec4 kTracer{1.0f, 0.93f, 0.45f, 1.0f};
constexpr glm::vec4 kImpact{1.0f, 1.0f, 0.85f, 1.0f};
constexpr glm::vec4 kHeroPuff{0.55f, 0.75f, 1.0f, 1.0f};
constexpr glm::vec4 kEnemyPuff{1.0f, 0.45f, 0.4f, 1.0f};
constexpr glm::vec4 kBossPuff{0.85f, 0.5f, 1.0f, 1.0f};
constexpr glm::vec4 kGoodPop{0.35f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 kBadPop{1.0f, 0.35f, 0.35f, 1.0f};
// Confetti cycles through these with i % 6, so the count there must match. The second colour also
// tints the flash at the finish.
constexpr glm::vec4 kConfetti[] = {{1.0f, 0.3f, 0.35f, 1}, {1.0f, 0.8f, 0.2f, 1},
                                   {0.3f, 0.9f, 0.45f, 1}, {0.3f, 0.65f, 1.0f, 1},
                                   {0.8f, 0.45f, 1.0f, 1}, {1.0f, 1.0f, 1.0f, 1}};

constexpr float kTracerLength = 1.4f;  // streak behind a flying bullet
constexpr float kGateDropSeconds = 0.45f;
constexpr float kLabelShadowZ = 22.0f;  // a nearer gate hides the labels this far behind it
constexpr float kLaneWidth = 2.2f;      // options closer than this in x share a lane
constexpr float kPopSeconds = 1.0f;
// Divides the time since a boss died into the progress handed to BossAfterDeath: 0.7 s gives 0.5.
constexpr float kBossSinkSeconds = 1.4f;

bool Grows(GateOperation op) {
  return op == GateOperation::add || op == GateOperation::multi;
}

// "+12", "×3", "−5", "÷2" for the pop at the crowd.
std::string PopText(const GateOption& o) {
  // The default stands in for an operation that matches no case. The other signs are written as
  // UTF-8 bytes, so the text does not depend on the source file's encoding.
  const char* sign = "+";
  switch (o.op) {
    case GateOperation::add:
      sign = "+";
      break;
    case GateOperation::multi:
      sign = "\xC3\x97";
      break;
    case GateOperation::minus:
      sign = "\xE2\x88\x92";
      break;
    case GateOperation::devide:
      sign = "\xC3\xB7";
      break;
  }
  return sign + std::to_string(o.value);
}

glm::vec3 Lighter(const glm::vec4& c) {
  // Moves a colour 35% of the way to white, so a channel of 0.4 becomes 0.61.
  return glm::mix(glm::vec3(c), glm::vec3(1.0f), 0.35f);
}

}  // namespace

RunEffects* RunEffects::Ensure(World& world) {
  if (RunEffects* fx = world.GetSystem<RunEffects>()) return fx;
  auto fx = std::make_unique<RunEffects>();
  // The raw pointer is taken before the move, since the world owns the system afterwards.
  RunEffects* raw = fx.get();
  world.AddSystem(std::move(fx));
  return raw;
}

size_t RunEffects::liveSpecks() const {
  // Counted at the time of the last EndOfFrame, not at the moment of the call.
  return specks_.Live(lastTime_);
}

// The lists are rebuilt only when objects come or go (a level is set up, a
// pool grows), so a steady run walks its vectors and allocates nothing.
void RunEffects::Track(World& world) {
  const size_t objects = world.objectCount();
  // The object count is the cheap sign that something came or went. tracked_ forces the first
  // build whatever the count is.
  if (tracked_ && objects == trackedObjects_) return;
  tracked_ = true;
  trackedObjects_ = objects;

  // Units already known keep their state across a rebuild. Reading a body afresh in the middle of
  // a hit flash would take the flash brightness for its normal emission, and the figure would then
  // stay bright.
  std::unordered_map<const Character*, Unit> oldUnits;
  for (Unit& u : units_)
    if (const Character* c = u.character.get()) oldUnits.emplace(c, u);
  units_.clear();
  for (Character* c : world.FindObjectsOfType<Character>(true)) {
    Unit u;
    if (auto it = oldUnits.find(c); it != oldUnits.end()) {
      u = it->second;
    } else {
      u.character.Reset(c);
      // Boss is tested before enemy, so a type that is both counts as a boss. The kinds are 2 for
      // a boss, 1 for an enemy and 0 for the rest.
      u.kind = dynamic_cast<BossCharacter*>(c) ? 2 : dynamic_cast<EnemyCharacter*>(c) ? 1 : 0;
      // Starting from the present state keeps a character that is already dead from being reported
      // as a new death.
      u.dead = c->_isDead;
      u.hp = StageDressing::HitPoints(*c);
      if (MeshRenderer* body = StageDressing::FigureOf(*c)) {
        u.body.Reset(body);
        u.baseEmission = body->emission;
      }
      StageDressing::DressUnit(*c, u.hp);
    }
    units_.push_back(u);
  }

  std::unordered_map<const Bullet*, Shot> oldShots;
  for (Shot& s : shots_)
    if (const Bullet* b = s.bullet.get()) oldShots.emplace(b, s);
  shots_.clear();
  for (Bullet* b : world.FindObjectsOfType<Bullet>(true)) {
    auto it = oldShots.find(b);
    if (it != oldShots.end()) {
      shots_.push_back(it->second);
      continue;
    }
    Shot s;
    s.bullet.Reset(b);
    // A bullet already in flight when first seen is not counted as a new shot, and its path begins
    // where it is now.
    s.active = b->gameObject()->activeInHierarchy();
    s.from = s.last = b->transform()->position();
    shots_.push_back(s);
  }

  std::unordered_map<const GateOption*, GateState> oldGates;
  for (GateState& g : gates_)
    if (const GateOption* o = g.option.get()) oldGates.emplace(o, g);
  gates_.clear();
  for (GateOption* o : world.FindObjectsOfType<GateOption>(true)) {
    auto it = oldGates.find(o);
    if (it != oldGates.end()) {
      gates_.push_back(it->second);
      continue;
    }
    GateState g;
    g.option.Reset(o);
    const Gate* gate = o->gate.get();
    // A gate that was already spent when first seen makes no pop.
    g.spent = gate != nullptr && !gate->isCal;
    // The frame mesh standing where the option stands (a sibling of it).
    if (const Transform* parent = o->transform()->parent())
      for (const Transform* t : parent->children())
        if (MeshRenderer* r = t->gameObject()->GetComponent<MeshRenderer>();
            r != nullptr && r->mesh == MeshKind::GateFrame &&
            glm::length(t->localPosition() - o->transform()->localPosition()) < 0.5f) {
          g.frame.Reset(r);
          // The resting offset, read once and carried across rebuilds. Reading it again while the
          // frame sinks would make the lowered position the new rest.
          g.frameOffset = r->offset;
        }
    gates_.push_back(g);
  }

  // Steps and hazards are built anew without carrying anything over. WatchFinish works out the
  // reached step again from the stairs themselves.
  steps_.clear();
  for (StairObj* s : world.FindObjectsOfType<StairObj>(true)) {
    Step step;
    step.step.Reset(s);
    // Clamped to 0 so that no step can match the -1 that reachedStep_ uses for none.
    step.index = std::max(s->transform()->GetSiblingIndex(), 0);
    step.look.Reset(s->GetComponent<MeshRenderer>());
    step.label = StageDressing::StepLabel(step.index);
    step.paid = StageDressing::FactorText(StageDressing::StepFactor(step.index));
    StageDressing::DressStep(*s, step.index, StageDressing::StepState::Plain, 0.0f);
    steps_.push_back(std::move(step));
  }
  hazards_.clear();
  for (KillerTriggerObj* k : world.FindObjectsOfType<KillerTriggerObj>(true)) {
    StageDressing::DressHazard(*k, StageDressing::KindOf(*k));
    Hazard h;
    h.killer.Reset(k);
    h.look.Reset(k->GetComponent<MeshRenderer>());
    hazards_.push_back(h);
  }
}

void RunEffects::EndOfFrame(World& world) {
  const float now = static_cast<float>(world.time());
  // A long stall advances the specks by at most 0.1 s, so they do not leap. A clock that ran
  // backwards gives 0.
  const float dt = std::clamp(now - lastTime_, 0.0f, 0.1f);
  if (now < lastTime_) specks_.Clear();  // a fresh world clock
  // Set before the watchers run, because GateFade, called from WatchGates, measures against it.
  lastTime_ = now;
  Track(world);
  specks_.Advance(now, dt);
  // The order matters in two places. WatchUnits marks the hazards that WatchGates then lights in
  // the same frame, and WatchFinish sets won_, which FrameTower reads.
  WatchShots(now);
  WatchUnits(now);
  WatchGates(now);
  WatchFinish(world, now);
  FrameTower(world, now);
}

void RunEffects::WatchShots(float now) {
  for (Shot& s : shots_) {
    const Bullet* b = s.bullet.get();
    if (b == nullptr) continue;
    const bool active = b->gameObject()->activeInHierarchy();
    const glm::vec3 at = b->transform()->position();
    const int layer = b->gameObject()->layer();
    // Pooled bullets are switched on and off, so these two edges are the start and the end of a
    // flight. The same bullet can be fired again and counts as a new shot.
    if (active && !s.active) {
      ++counters_.shots;
      s.from = at;
      Flash(at, kMuzzle, 0.42f, 0.15f, layer, now);
    } else if (!active && s.active) {
      Streak(s.from, s.last, layer, now);
    }
    // A flight that ends without isDeactive leaves its streak but counts as no hit and gets no
    // impact.
    if (!active && s.active && b->isDeactive) {
      ++counters_.hits;
      Flash(s.last, kImpact, 0.42f, 0.1f, layer, now);
      for (int i = 0; i < 3; ++i) {
        EffectSpeck& k = specks_.Spawn(now);
        k.mesh = MeshKind::Cube;
        k.position = s.last;
        k.velocity = random_.Direction() * random_.Range(2.0f, 4.0f);
        k.colour = kTracer;
        k.size = 0.07f;
        k.gravity = 9.0f;
        k.life = 0.22f;
        k.layer = layer;
      }
    }
    s.active = active;
    // Updated just while active, so the streak and the impact use the last place the bullet was
    // seen flying.
    if (active) s.last = at;
  }
}

void RunEffects::WatchUnits(float now) {
  for (Unit& u : units_) {
    Character* c = u.character.get();
    if (c == nullptr) continue;
    const GameObject* go = c->gameObject();
    const int layer = go->layer();
    // True in the one frame where the flag changes. Since u.dead follows the flag below, a
    // character that comes back to life can be counted again.
    if (c->_isDead && !u.dead) {
      ++counters_.deaths;
      u.deadAt = now;
      const glm::vec3 at = c->transform()->position() + glm::vec3(0.0f, 0.45f, 0.0f);
      if (u.kind == 2) {
        u.parts = StageDressing::BossParts(*c);  // once: what it wears by now
        Puff(at + glm::vec3(0.0f, 1.0f, 0.0f), kBossPuff, 24, 0.9f, layer, now);
        Flash(at + glm::vec3(0.0f, 1.0f, 0.0f), kImpact, 3.2f, 0.25f, layer, now);
      } else {
        Puff(at, u.kind == 0 ? kHeroPuff : kEnemyPuff, 6, 0.34f, layer, now);
      }
      if (c->deathCause == DeathCause::hazard) {
        ++counters_.hazardHits;
        Sparks(at, 8, layer, now);
        Flash(at, glm::vec4(1.0f, 0.3f, 0.2f, 1.0f), 0.8f, 0.16f, layer, now);
        FlashHazardNear(at, now);
      }
    }
    u.dead = c->_isDead;
    // A hit that did not kill: a white flash of the figure.
    const int hp = StageDressing::HitPoints(*c);
    // A killing blow is left out because the death has its own puff. u.hp follows rises too, so
    // after healing the next loss is measured from the new value.
    if (hp < u.hp && !u.dead) u.flashUntil = now + 0.08f;
    u.hp = hp;
    if (MeshRenderer* body = u.body.get())
      body->emission = now < u.flashUntil ? 0.9f : u.baseEmission;
    if (u.kind == 2)
      StageDressing::BossAfterDeath(
          *c, u.deadAt < 0.0f ? -1.0f : (now - u.deadAt) / kBossSinkSeconds, u.parts);
  }
}

// The killer that took a member glows hot for a moment.
void RunEffects::FlashHazardNear(const glm::vec3& at, float now) {
  for (Hazard& h : hazards_) {
    const KillerTriggerObj* k = h.killer.get();
    if (k == nullptr || !k->gameObject()->activeInHierarchy()) continue;
    const glm::vec3 d = k->transform()->position() - at;
    // Measured on the ground plane, so height does not count. The limit is 3 units: offsets of 2
    // and 2 give 8, which is below 9. All active killers in range light up, not just the nearest.
    if (d.x * d.x + d.z * d.z < 9.0f) h.flashUntil = now + 0.12f;
  }
}

void RunEffects::WatchGates(float now) {
  // Besides showing the flash that WatchUnits asked for, this sets the emission back to 0 when it
  // ends.
  for (Hazard& h : hazards_)
    if (MeshRenderer* r = h.look.get()) r->emission = now < h.flashUntil ? 0.7f : 0.0f;

  const PlayerController* crowd = PlayerController::Instance.get();
  // Without a crowd this lies far behind the track, so no gate counts as already passed.
  const float crowdZ = crowd != nullptr ? crowd->transform()->position().z : -1e9f;
  for (GateState& g : gates_) {
    GateOption* o = g.option.get();
    if (o == nullptr) continue;
    const Gate* gate = o->gate.get();
    // An option without a gate is never spent.
    const bool spent = gate != nullptr && !gate->isCal;
    if (spent && !g.spent) {
      g.spentAt = now;
      // An option whose appliedTo is negative sinks without a pop, so the crowd sees just the
      // change that was applied.
      if (o->appliedTo >= 0 && crowd != nullptr) {
        ++counters_.pops;
        Pop& p = pops_[nextPop_];
        // The pops form a ring: when all slots have been used, the oldest is overwritten.
        nextPop_ = (nextPop_ + 1) % pops_.size();
        p.text = PopText(*o);
        p.colour = Grows(o->op) ? kGoodPop : kBadPop;
        p.born = now;
        p.layer = crowd->gameObject()->layer();
      }
    }
    // A gate that becomes usable again forgets its old time, so its next use starts a new fade.
    if (!spent) g.spentAt = -1.0f;
    g.spent = spent;
    // GateFade reads spent and spentAt, so both are updated above. At a fade of 1 the frame rests
    // at its own offset, at 0 it is the full kSinkDepth lower.
    if (MeshRenderer* frame = g.frame.get())
      frame->offset =
          g.frameOffset - glm::vec3(0.0f, GateLooks::kSinkDepth * (1.0f - GateFade(o)), 0.0f);
  }
  // Only the nearest usable gate of a lane shows its numbers: the one behind
  // it would print its label over the first one's from the crowd's view.
  for (GateState& g : gates_) {
    g.labelHidden = false;
    const GateOption* o = g.option.get();
    if (o == nullptr || g.spent || !o->gameObject()->activeInHierarchy()) continue;
    const glm::vec3 p = o->transform()->position();
    for (const GateState& other : gates_) {
      const GateOption* q = other.option.get();
      if (q == nullptr || q == o || other.spent || !q->gameObject()->activeInHierarchy()) continue;
      const glm::vec3 n = q->transform()->position();
      if (n.z < p.z && n.z > crowdZ && p.z - n.z < kLabelShadowZ &&
          std::abs(n.x - p.x) < kLaneWidth) {
        g.labelHidden = true;
        break;
      }
    }
  }
}

void RunEffects::WatchFinish(World& world, float now) {
  const GameController* game = GameController::Instance.get();
  const PlayerController* crowd = PlayerController::Instance.get();
  const bool won = game != nullptr && game->levelResult == LevelResult::Won;
  const bool shown = won && game->isWinShown;
  // Leaving the won state, as when another level is set up, resets everything so that the next win
  // celebrates again.
  if (!won) {
    won_ = shown_ = false;
    reachedStep_ = -1;
    wonAt_ = -1.0f;
  }
  if (won && !won_ && crowd != nullptr) {
    wonAt_ = now;
    // The size of the crowd at the moment of winning, kept for the second burst on the stairs. Ten
    // members give 80 pieces here and 120 there.
    winMembers_ = static_cast<int>(crowd->listCharacters.size());
    const glm::vec3 at = crowd->transform()->position() + glm::vec3(0.0f, 3.0f, 4.0f);
    Confetti(at, 40 + winMembers_ * 4, 2.5f + 0.04f * winMembers_, crowd->gameObject()->layer(),
             now);
  }
  // The highest step a member touched, lit; the finish's payoff grows with it.
  int reached = -1;
  const Step* top = nullptr;
  for (const Step& s : steps_) {
    const StairObj* step = s.step.get();
    // A cleared isSfx is what marks a step as touched. The highest index wins whatever the order
    // of the list.
    if (step != nullptr && !step->isSfx && s.index > reached) {
      reached = s.index;
      top = &s;
    }
  }
  // The whole staircase is dressed again just when the reached step or the shown flag changes. The
  // reached step alone is dressed on each frame, with the current time.
  if (reached != reachedStep_ || shown != shown_) {
    reachedStep_ = reached;
    for (const Step& s : steps_) {
      using StageDressing::StepState;
      // Steps above the reached one turn Beyond after the win has been shown. Until then the crowd
      // may still climb onto them.
      const StepState state = s.index == reached                           ? StepState::Reached
                              : shown && reached >= 0 && s.index > reached ? StepState::Beyond
                                                                           : StepState::Plain;
      if (StairObj* step = s.step.get()) StageDressing::DressStep(*step, s.index, state, now);
    }
  }
  if (top != nullptr && top->step.get() != nullptr) {
    StageDressing::DressStep(*top->step.get(), top->index, StageDressing::StepState::Reached, now);
    // Compares with last frame's shown_, so the burst fires once.
    if (shown && !shown_) {
      const glm::vec3 at = top->step.get()->transform()->position() + glm::vec3(0.0f, 1.5f, 0.0f);
      const int layer = top->step.get()->gameObject()->layer();
      Confetti(at, 60 + winMembers_ * 6, 3.0f + 0.05f * winMembers_, layer, now);
      Flash(at, kConfetti[1], 2.0f + 0.08f * reached, 0.35f, layer, now);
    }
  }
  // The arch's progress reaches 1 after 0.6 s, for example 0.5 at 0.3 s.
  if (won) StageDressing::ClearFinishArch(world, (now - wonAt_) / 0.6f);
  // Stored after the comparisons above, which need the values of the previous frame.
  won_ = won;
  shown_ = shown;

  // The crowd's count over its head while it runs and fights.
  countText_.clear();
  if (crowd != nullptr && !won && crowd->gameObject()->activeInHierarchy()) {
    int n = 0;
    glm::vec3 sum(0.0f);
    float top = -1e9f, farthest = -1e9f, nearest = 1e9f;
    for (const Ref<PlayerCharacter>& m : crowd->listCharacters) {
      const PlayerCharacter* pc = m.get();
      if (pc == nullptr || pc->_isDead) continue;
      const glm::vec3 p = pc->transform()->position();
      sum += p;
      top = std::max(top, p.y);
      farthest = std::max(farthest, p.z);
      nearest = std::min(nearest, p.z);
      ++n;
    }
    // With nobody alive countAt_ keeps its last value, which Draw also uses as the anchor of the
    // gate pops.
    if (n > 0) {
      // The time of the change drives the short swell of the number in Draw.
      if (n != shownCount_) countChangedAt_ = now;
      shownCount_ = n;
      countText_ = std::to_string(n);
      const glm::vec3 centre = sum / static_cast<float>(n);
      countInFight_ = crowd->_isAttacking;
      // Over the far edge of the crowd while it runs; in a fight it moves
      // to the crowd's near side, out of the way of the shots.
      countAt_ = countInFight_ ? glm::vec3(centre.x, top + 0.2f, nearest - 1.1f)
                               : glm::vec3(centre.x, top + 1.6f, farthest + 0.2f);
      countLayer_ = crowd->gameObject()->layer();
    }
  }
}

// While the tower is built and climbs, the rig's finish camera is pulled
// back along its own view so the whole tower stays in the picture. The rig
// writes the camera's pose afresh every frame, so this never builds up.
void RunEffects::FrameTower(World& world, float now) {
  const PlayerController* crowd = PlayerController::Instance.get();
  float want = 0.0f;
  if (won_ && crowd != nullptr) {
    const float rows = static_cast<float>(crowd->lists.size());
    // Up to 3 rows need no extra distance. Ten rows ask for 6.3, and from 19 rows on the cap of 14
    // holds.
    want = std::clamp((rows - 3.0f) * 0.9f, 0.0f, 14.0f);
  }
  const float dt = std::clamp(world.deltaTime(), 0.0f, 0.1f);
  // Closes a share of the remaining gap per frame, 5% at a step of 0.02 s, so the camera eases out
  // and back in again when the win is over.
  framing_ += (want - framing_) * std::min(1.0f, dt * 2.5f);
  (void)now;
  if (framing_ < 0.01f) return;
  const auto* cameras = world.GetSystem<CameraRegistry>();
  Camera* cam = cameras != nullptr ? cameras->Main() : nullptr;
  if (cam == nullptr) return;
  Transform* t = cam->transform();
  // Just the position changes, not the view direction. A framing of 10 moves the camera 10 back
  // and 4.5 up.
  t->SetPosition(t->position() - t->forward() * framing_ + glm::vec3(0.0f, framing_ * 0.45f, 0.0f));
}

void RunEffects::Puff(const glm::vec3& at, const glm::vec4& colour, int count, float size,
                      int layer, float now) {
  for (int i = 0; i < count; ++i) {
    EffectSpeck& s = specks_.Spawn(now);
    s.mesh = MeshKind::Sphere;
    s.position = at + random_.Direction() * size * 0.4f;
    // Speed grows with size relative to a unit's 0.34 puff, so the boss's 0.9 puff spreads about
    // 2.6 times as fast.
    s.velocity = random_.Direction() * random_.Range(1.0f, 2.2f) * (size / 0.34f) +
                 glm::vec3(0.0f, 0.8f, 0.0f);
    s.colour = glm::vec4(Lighter(colour), 1.0f);
    s.size = size * random_.Range(0.7f, 1.2f);
    s.grow = 0.15f;
    s.drag = 3.5f;
    s.life = random_.Range(0.35f, 0.55f);
    s.emission = 0.55f;
    s.layer = layer;
  }
}

// The path a bullet flew, left glowing for a moment: bullets live a frame
// or two, too short to be seen on their own.
void RunEffects::Streak(const glm::vec3& from, const glm::vec3& to, int layer, float now) {
  glm::vec3 dir = to - from;
  const float len = glm::length(dir);
  // A path this short gives no usable direction, and a zero length would be divided by on the next
  // line.
  if (len < 0.05f) return;
  dir /= len;
  const float shown = std::min(len, kTracerLength * 2.0f);
  EffectSpeck& s = specks_.Spawn(now);
  s.mesh = MeshKind::Bullet;
  // The centre sits half the shown length behind the end, so the tip is at the last point. A path
  // of 10 shows its final 2.8, centred 1.4 before the end.
  s.position = to - dir * (shown * 0.5f);
  s.velocity = dir * 6.0f;
  s.axis = dir;
  s.length = shown;
  s.colour = kTracer;
  s.size = 1.6f;
  s.life = 0.2f;
  s.emission = 1.0f;
  s.layer = layer;
}

void RunEffects::Flash(const glm::vec3& at, const glm::vec4& colour, float size, float life,
                       int layer, float now) {
  // A single sphere whose size and life make the difference: 0.42 for 0.15 s at a muzzle, 3.2 for
  // 0.25 s when a boss falls.
  EffectSpeck& s = specks_.Spawn(now);
  s.mesh = MeshKind::Sphere;
  s.position = at;
  s.colour = colour;
  s.size = size;
  s.grow = 0.3f;
  s.life = life;
  s.emission = 1.0f;
  s.layer = layer;
}

void RunEffects::Sparks(const glm::vec3& at, int count, int layer, float now) {
  for (int i = 0; i < count; ++i) {
    EffectSpeck& s = specks_.Spawn(now);
    s.mesh = MeshKind::Cube;
    s.position = at;
    s.velocity = random_.Direction() * random_.Range(3.0f, 6.0f) + glm::vec3(0.0f, 2.0f, 0.0f);
    // Red and yellow alternate, so a burst of 8 has four of each.
    s.colour =
        i % 2 == 0 ? glm::vec4(1.0f, 0.25f, 0.15f, 1.0f) : glm::vec4(1.0f, 0.85f, 0.3f, 1.0f);
    s.size = 0.16f;
    s.gravity = 14.0f;
    s.life = 0.4f;
    s.spin = 12.0f;
    s.layer = layer;
  }
}

void RunEffects::Confetti(const glm::vec3& at, int count, float spread, int layer, float now) {
  // Limits one burst, since the count grows with the crowd: 110 members would ask for 720 at the
  // finish. The counter adds the limited number.
  count = std::min(count, 700);
  counters_.confetti += static_cast<uint64_t>(count);
  for (int i = 0; i < count; ++i) {
    EffectSpeck& s = specks_.Spawn(now);
    s.mesh = MeshKind::Cube;
    s.position = at + glm::vec3(random_.Range(-spread, spread), random_.Range(0.0f, 1.0f),
                                random_.Range(-spread, spread) * 0.5f);
    // Pieces start upwards and spread sideways, then gravity and drag turn the burst into a slow
    // fall.
    s.velocity = glm::vec3(random_.Range(-3.0f, 3.0f), random_.Range(3.0f, 7.0f),
                           random_.Range(-2.0f, 2.0f));
    s.colour = kConfetti[i % 6];
    s.size = random_.Range(0.14f, 0.24f);
    s.gravity = 6.0f;
    s.drag = 1.2f;
    s.spin = random_.Range(4.0f, 10.0f);
    s.life = random_.Range(1.8f, 2.8f);
    s.emission = 0.45f;
    s.layer = layer;
  }
}

float RunEffects::GateFade(const GateOption* option) const {
  for (const GateState& g : gates_)
    if (g.option.get() == option) {
      // A usable gate is fully up. One that is spent without a recorded time, so never seen
      // changing, is fully down at once.
      if (!g.spent || g.spentAt < 0.0f) return g.spent ? 0.0f : 1.0f;
      // Falls evenly over kGateDropSeconds: 0.15 s after use the fade is about 0.67.
      return std::clamp(1.0f - (lastTime_ - g.spentAt) / kGateDropSeconds, 0.0f, 1.0f);
    }
  // An option that is not tracked is treated as standing.
  return 1.0f;
}

bool RunEffects::GateLabelHidden(const GateOption* option) const {
  // Returns what WatchGates last decided. An untracked option keeps its label.
  for (const GateState& g : gates_)
    if (g.option.get() == option) return g.labelHidden;
  return false;
}

void RunEffects::Draw(SceneDraw& d) const {
  const float now = lastTime_;
  specks_.ForLive(now, [&](const EffectSpeck& s, float age) {
    const float size = SpeckScale(s, age);
    // Skips specks that have shrunk to almost nothing.
    if (size <= 1e-3f) return;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), s.position);
    if (s.length > 0.0f) {  // a streak keeps its length and thins out
      m *= glm::mat4_cast(render::LookRotation(glm::vec3(0.0f), s.axis));
      // The bullet mesh is stretched along its direction of flight. The same divisor 0.3 appears
      // in the loop over flying bullets below, so the two must change together.
      d.AddMesh(s.mesh, glm::scale(m, glm::vec3(size, size, s.length / 0.3f)), s.colour, s.layer)
          .emission = s.emission;
      return;
    }
    if (s.spin != 0.0f)
      m = glm::rotate(m, s.spin * age * s.life, glm::normalize(glm::vec3(0.3f, 1.0f, 0.5f)));
    // Spinning cubes are flattened to 35% of their height, which makes them tumble like flakes.
    // Cubes without spin keep their full shape.
    m = glm::scale(m, s.mesh == MeshKind::Cube && s.spin != 0.0f
                          ? glm::vec3(size, size * 0.35f, size)
                          : glm::vec3(size));
    d.AddMesh(s.mesh, m, s.colour, s.layer).emission = s.emission;
  });
  // A glowing streak behind every bullet in flight.
  for (const Shot& s : shots_) {
    const Bullet* b = s.bullet.get();
    if (b == nullptr || !s.active) continue;
    const glm::vec3 head = s.last;
    glm::vec3 dir = head - s.from;
    float len = glm::length(dir);
    // A bullet that has hardly moved since it was first seen has no path yet, so its own direction
    // and a short streak are used.
    if (len < 0.05f) {
      dir = b->dir;
      len = 0.3f;
    }
    // Normalizing a zero direction would divide by zero.
    if (glm::length(dir) < 1e-4f) continue;
    dir = glm::normalize(dir);
    len = std::min(len, kTracerLength);
    // Centred half a length behind the bullet, so the streak ends at its position and trails back.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), head - dir * (len * 0.5f));
    m *= glm::mat4_cast(render::LookRotation(glm::vec3(0.0f), dir));
    m = glm::scale(m, glm::vec3(1.6f, 1.6f, len / 0.3f));
    d.AddMesh(MeshKind::Bullet, m, kTracer, b->gameObject()->layer()).emission = 1.0f;
  }
  // The change a gate made, rising from the crowd.
  for (const Pop& p : pops_) {
    const float age = now - p.born;
    // The lower bound hides pops recorded before the clock was set back.
    if (age < 0.0f || age >= kPopSeconds || p.text.empty()) continue;
    const float k = age / kPopSeconds;
    render::TextLabel& l = d.labels.emplace_back();
    l.text = p.text;
    // Rises from 0.6 to 2.2 above the place of the crowd's count, and moves along with it.
    l.position = countAt_ + glm::vec3(0.0f, 0.6f + 1.6f * k, 0.0f);
    // Grows from 0.9 to the full 1.5 during the first 15% of its life.
    l.height = 1.5f * (k < 0.15f ? 0.6f + k / 0.15f * 0.4f : 1.0f);
    l.pixelSize = 96.0f;
    // Opaque for the first 70%, then fading evenly: halfway through the rest, at 0.85, alpha is
    // 0.5. The outline takes the same alpha so that it does not outlast the text.
    l.color = glm::vec4(glm::vec3(p.colour), k < 0.7f ? 1.0f : 1.0f - (k - 0.7f) / 0.3f);
    l.outlineColor = glm::vec4(0.05f, 0.07f, 0.15f, l.color.a);
    l.outlineWidth = 7.0f;
    l.billboard = true;
    l.layer = p.layer;
  }
  if (!countText_.empty()) {
    // Goes from 1 to 0 within 0.25 s of a change. A running crowd's number jumps from 0.8 to 1.04
    // and shrinks back.
    const float bump = std::max(0.0f, 1.0f - (now - countChangedAt_) / 0.25f);
    render::TextLabel& l = d.labels.emplace_back();
    l.text = countText_;
    l.position = countAt_;
    l.height = (countInFight_ ? 0.6f : 0.8f) * (1.0f + 0.3f * bump);
    l.pixelSize = 96.0f;
    l.color = glm::vec4(1.0f);
    l.outlineColor = glm::vec4(0.08f, 0.25f, 0.75f, 1.0f);
    l.outlineWidth = 9.0f;
    l.billboard = true;
    l.layer = countLayer_;
  }
  // What the finish pays, on the risers where it goes up, and on the step
  // the tower reached.
  for (const Step& s : steps_) {
    const StairObj* step = s.step.get();
    // Never true while reachedStep_ is -1, as step indices start at 0.
    const bool lit = s.index == reachedStep_;
    // A step without a label of its own stays blank until it is the reached one, and then shows
    // what it pays.
    if (step == nullptr || (s.label.empty() && !lit) || !step->gameObject()->activeInHierarchy())
      continue;
    render::TextLabel& l = d.labels.emplace_back();
    l.text = lit ? s.paid : s.label;
    // On the right of the riser, clear of the members climbing the middle.
    l.position = step->transform()->position() + glm::vec3(1.9f, -0.22f, -0.02f);
    l.height = lit ? 0.85f : 0.6f;
    l.pixelSize = 64.0f;
    l.color = lit ? glm::vec4(1.0f, 1.0f, 1.0f, 1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.9f);
    l.outlineColor = lit ? glm::vec4(0.75f, 0.35f, 0.0f, 1.0f) : glm::vec4(0.1f, 0.1f, 0.2f, 0.8f);
    l.outlineWidth = lit ? 8.0f : 5.0f;
    l.layer = step->gameObject()->layer();
  }
}

}  // namespace tov
