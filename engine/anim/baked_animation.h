#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/slot_list.h"
#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/field_codec.h"

namespace tov {

// What a visibility test needs from a camera: does a sphere touch the view?
// The camera component implements it.
struct ICameraView {
  virtual ~ICameraView() = default;
  virtual bool IsVisible(glm::vec3 center, float radius) const = 0;
};

// One baked clip of an instanced character model.
struct BakedClip {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = true;
  std::vector<AnimationEvent> events;  // raised on the model's own object
};

using BakedClipList = std::shared_ptr<const std::vector<BakedClip>>;

// Stand-in for baked, instanced character animation. The model plays one clip
// of its clip list by number at a speed; the renderer reads currentClip() and
// clipTime() to pose the figure. Clip events call registered operations of
// the components on this object (the shoot clip's "Shoot"). Models of one
// kind share one clip list through SetPrototype.
class BakedAnimation : public Component {
 public:
  BakedAnimation() = default;
  BakedAnimation(const BakedAnimation& other);

  void SetClips(std::vector<BakedClip> clips);
  const std::vector<BakedClip>& clips() const;
  int clipCount() const;
  // Shares the other model's clip list (later SetClips on either side makes
  // that side's own copy; the other keeps the shared list).
  void SetPrototype(const BakedAnimation* other);
  bool SharesClipsWith(const BakedAnimation* other) const;

  // Plays clip n at a speed. Asking for the clip that is already playing only
  // changes the speed (the clip carries on from its time); another clip, or a
  // one-shot clip that has ended, starts from time 0. A clip number outside
  // the list is logged and ignored.
  void Play(int clip, float speed = 1.0f);
  // Starts clip n from startSeconds even when it is already playing.
  void Restart(int clip, float speed = 1.0f, float startSeconds = 0.0f);
  void Stop();  // no clip; the figure holds still

  int currentClip() const { return clip_; }  // -1 when none
  float speed() const { return speed_; }
  // Seconds into the current clip, wrapped for looping clips, clamped to the
  // length for one-shot clips.
  float clipTime() const;
  // Seconds since the clip started, multiplied by the speed, not wrapped
  // (what render::MeshInstance::clipTime wants).
  float playedTime() const { return time_; }
  bool isPlaying() const;  // a clip is set and (looping or not yet at its end)

  // Parents `model` to the descendant of this object named boneName (depth
  // first), keeping the model's local pose. False with a log line when there
  // is no such descendant or the model is null.
  bool AttachToBone(GameObject* model, std::string_view boneName);
  bool AttachToBone(BakedAnimation* model, std::string_view boneName);

  // Visible when the object is active and the camera sees the bounding
  // sphere (boundsCenter in local space, boundsRadius scaled by the largest
  // world scale axis). A null camera sees nothing.
  bool IsVisible(const ICameraView* camera) const;
  bool IsVisible(const ICameraView& camera) const { return IsVisible(&camera); }

  glm::vec3 boundsCenter{0.0f, 0.9f, 0.0f};
  float boundsRadius = 1.0f;
  // Played when the component is first enabled, when set (-1: none).
  int defaultClip = -1;

  void Advance(float dt);

  static void Reflect(TypeBuilder<BakedAnimation>& t);

  void OnEnable() override;
  void OnDisable() override;

 private:
  BakedClipList clips_;  // scene data: "clips": [{"name", "length", "loop", "events"}]
  int clip_ = -1;
  float speed_ = 1.0f;
  float time_ = 0;  // seconds into the clip, unwrapped
  bool entered_ = false;

  template <class T>
  friend class SlotList;
  int systemSlot_ = -1;
};

// Advances every enabled BakedAnimation in AfterUpdate on game time.
class BakedAnimationSystem : public EngineSystem {
 public:
  static constexpr int kOrder = 310;
  void AfterUpdate(World& world) override;
  void Add(BakedAnimation* a) { items_.Add(a); }
  void Remove(BakedAnimation* a) { items_.Remove(a); }
  size_t count() const { return items_.size(); }

 private:
  SlotList<BakedAnimation> items_;
};

template <>
struct FieldCodec<BakedClipList> {
  static std::string Read(BakedClipList& v, const nlohmann::json& j, FieldReadContext&);
  static nlohmann::json Write(const BakedClipList& v);
};

}  // namespace tov
