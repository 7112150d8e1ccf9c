#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/field_codec.h"
#include "frontend/run_effects_pool.h"
#include "frontend/stage_dressing.h"

namespace tov {

class Bullet;
class Character;
class GameObject;
class GateOption;
class KillerTriggerObj;
class MeshRenderer;
class SceneDraw;
class StairObj;
class Transform;
class World;

// What the player sees happen in a run, on top of the objects themselves:
// tracers and muzzle flashes for every shot, a flash where a bullet lands,
// a puff where a unit dies (sparks too when a hazard killed it), a pop at
// the crowd when a gate changes its size, the crowd's count over its head,
// used gates dropping away, the finish's confetti and lit step, and a
// camera pulled back far enough to frame the whole tower.
//
// It only watches: it reads the game's objects after every frame and
// changes nothing the rules read (render components, the camera's pose
// after the rig has placed it). The game plays the same with or without it.
class RunEffects : public EngineSystem {
 public:
  // The world's effects, added on first call.
  static RunEffects* Ensure(World& world);

  void EndOfFrame(World& world) override;
  // Adds this frame's specks, tracers and labels.
  void Draw(SceneDraw& draw) const;

  // 1 while a gate option is usable, falling to 0 as a used one drops away.
  float GateFade(const GateOption* option) const;
  // Gate labels hidden because a nearer usable gate stands in front of them.
  bool GateLabelHidden(const GateOption* option) const;
  // Sibling index of the highest finish step a member reached, -1 before.
  int reachedStep() const { return reachedStep_; }
  // The crowd label's text ("" when none is shown).
  const std::string& countText() const { return countText_; }

  struct Counters {
    uint64_t shots = 0, hits = 0, deaths = 0, hazardHits = 0, pops = 0, confetti = 0;
  };
  const Counters& counters() const { return counters_; }
  size_t liveSpecks() const;
  // Storage of the speck pools (tests check it never moves).
  const void* speckStorage() const { return specks_.data(); }

 private:
  struct Unit {
    Ref<Character> character;
    Ref<MeshRenderer> body;  // the figure, flashed when hit
    int kind = 0;            // 0 hero, 1 enemy, 2 boss
    bool dead = false;
    int hp = 0;
    float flashUntil = -1.0f;
    float baseEmission = 0.0f;
    float deadAt = -1.0f;
    std::vector<StageDressing::SunkPart> parts;  // the boss's meshes
  };
  struct Shot {
    Ref<Bullet> bullet;
    bool active = false;
    glm::vec3 from{0.0f}, last{0.0f};
  };
  struct GateState {
    Ref<GateOption> option;
    bool spent = false;
    float spentAt = -1.0f;
    bool labelHidden = false;
    Ref<MeshRenderer> frame;  // the gate's post and beam on this option's side
    glm::vec3 frameOffset{0.0f};
  };
  struct Step {
    Ref<StairObj> step;
    Ref<MeshRenderer> look;
    int index = 0;
    std::string label;  // pay-out shown on its riser ("" for none)
    std::string paid;   // what a tower stopping here is paid ("x2")
  };
  struct Hazard {
    Ref<KillerTriggerObj> killer;
    Ref<MeshRenderer> look;
    float flashUntil = -1.0f;
  };
  struct Pop {
    std::string text;
    glm::vec4 colour{1.0f};
    float born = -10.0f;
    int layer = 0;
  };

  void Track(World& world);
  void WatchShots(float now);
  void WatchUnits(float now);
  void WatchGates(float now);
  void WatchFinish(World& world, float now);
  void FrameTower(World& world, float now);
  void FlashHazardNear(const glm::vec3& at, float now);
  void Puff(const glm::vec3& at, const glm::vec4& colour, int count, float size, int layer,
            float now);
  void Flash(const glm::vec3& at, const glm::vec4& colour, float size, float life, int layer,
             float now);
  void Streak(const glm::vec3& from, const glm::vec3& to, int layer, float now);
  void Sparks(const glm::vec3& at, int count, int layer, float now);
  void Confetti(const glm::vec3& at, int count, float spread, int layer, float now);

  EffectPool<2048> specks_;
  EffectRandom random_;
  std::vector<Unit> units_;
  std::vector<Shot> shots_;
  std::vector<GateState> gates_;
  std::vector<Step> steps_;
  std::vector<Hazard> hazards_;
  std::array<Pop, 6> pops_{};
  size_t nextPop_ = 0;
  size_t trackedObjects_ = 0;
  bool tracked_ = false;
  float lastTime_ = 0.0f;
  // The finish.
  bool won_ = false;
  bool shown_ = false;
  int winMembers_ = 0;
  float wonAt_ = -1.0f;
  int reachedStep_ = -1;
  float framing_ = 0.0f;  // camera pull-back in use, eased
  // The crowd label.
  std::string countText_;
  int shownCount_ = -1;
  glm::vec3 countAt_{0.0f};
  int countLayer_ = 0;
  bool countInFight_ = false;
  float countChangedAt_ = -10.0f;
  Counters counters_;
};

}  // namespace tov
