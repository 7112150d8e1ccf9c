#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/colour_target.h"
#include "engine/tween/ease.h"

namespace tov {

class GameObject;
class Object;
class Transform;
class Tween;

enum class LoopType {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // odd loops run back from the end value to the start value
};

// Handle of one tween, returned by the Tweens functions. Copyable and cheap;
// every operation is a no-op once the tween has ended (completed, killed,
// replaced, or its target destroyed), so keeping an old handle is safe.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Seconds to wait before the tween starts. The start value is read when
  // the delay is over, not when the tween is made.
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  // Called once, after the end value is written. Never called for a tween
  // that is killed, cancelled, replaced or loses its target.
  TweenHandle& OnComplete(std::function<void()> fn);
  // true: runs on real time, so a time scale of 0 does not stop it.
  TweenHandle& SetUnscaled(bool unscaled = true);
  // Runs `loops` times in all (-1: forever, never completes).
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Ties a Value tween to an object: the tween ends silently when the owner
  // is destroyed, and Tweens::Cancel(owner) cancels it.
  TweenHandle& SetOwner(const Object* owner);

  // Ends the tween where it is, without calling OnComplete.
  void Kill();
  // Jumps to the end value and calls OnComplete now (a looping-forever
  // tween jumps to the end of its current loop).
  void Complete();
  bool IsActive() const;
  uint64_t id() const { return id_; }

 private:
  friend class Tween;
  TweenHandle(Tween* system, std::weak_ptr<void> life, uint64_t id)
      : system_(system), life_(std::move(life)), id_(id) {}
  Tween* System() const;

  Tween* system_ = nullptr;
  std::weak_ptr<void> life_;
  uint64_t id_ = 0;
};

// Tweens of the current World. All functions return an inactive handle (and
// log an error) when there is no World or the target is null.
//
// Replacement: when a tween starts (after its delay), it takes over the parts
// it drives from every tween already running on the same property of the
// same target: e.g. MoveLocalY takes the y axis from a running MoveLocal,
// which keeps moving x and z; a tween left with nothing to drive ends without
// OnComplete. World and local moves (or rotations) of one transform replace
// each other entirely; Alpha takes the alpha of a running Colour. Value
// tweens never replace each other.
struct Tweens {
  // ---- position (world and local), whole vector or one axis
  static TweenHandle Move(Transform* t, const glm::vec3& to, float duration);
  // Follows a moving destination: interpolates towards the destination's
  // current world position every frame (its last position once it is gone).
  static TweenHandle Move(Transform* t, Transform* destination, float duration);
  static TweenHandle MoveX(Transform* t, float to, float duration);
  static TweenHandle MoveY(Transform* t, float to, float duration);
  static TweenHandle MoveZ(Transform* t, float to, float duration);
  static TweenHandle MoveLocal(Transform* t, const glm::vec3& to, float duration);
  static TweenHandle MoveLocalX(Transform* t, float to, float duration);
  static TweenHandle MoveLocalY(Transform* t, float to, float duration);
  static TweenHandle MoveLocalZ(Transform* t, float to, float duration);

  // ---- local scale
  static TweenHandle Scale(Transform* t, const glm::vec3& to, float duration);
  static TweenHandle ScaleX(Transform* t, float to, float duration);
  static TweenHandle ScaleY(Transform* t, float to, float duration);
  static TweenHandle ScaleZ(Transform* t, float to, float duration);

  // ---- rotation: the shortest way to the target orientation (spherical interpolation)
  static TweenHandle Rotate(Transform* t, const glm::vec3& eulerDegrees, float duration);
  static TweenHandle Rotate(Transform* t, const glm::quat& to, float duration);
  static TweenHandle RotateLocal(Transform* t, const glm::vec3& eulerDegrees, float duration);
  static TweenHandle RotateLocal(Transform* t, const glm::quat& to, float duration);
  // Turns by the given local euler angles, whole turns included (720 on z is
  // two spins): local rotation = start * rotation(delta * eased t).
  static TweenHandle RotateBy(Transform* t, const glm::vec3& deltaEulerDegrees, float duration);

  // ---- colour and alpha
  static TweenHandle Colour(IColourTarget* target, const glm::vec4& to, float duration);
  static TweenHandle Alpha(IColourTarget* target, float to, float duration);
  // Every IColourTarget component of the object and its descendants
  // (inactive ones included), gathered when the tween starts. Each keeps
  // its own start colour.
  static TweenHandle Colour(GameObject* go, const glm::vec4& to, float duration);
  static TweenHandle Alpha(GameObject* go, float to, float duration);

  // ---- plain values: the setter receives the eased value every frame
  static TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter);
  static TweenHandle Value(const glm::vec3& from, const glm::vec3& to, float duration,
                           std::function<void(const glm::vec3&)> setter);

  // ---- cancelling (no OnComplete). Return the number of tweens ended.
  static int Cancel(Transform* t);
  static int Cancel(IColourTarget* target);
  // The object's transform, its IColourTarget components, and Value tweens it owns.
  static int Cancel(GameObject* go);
  static int Cancel(const Object* owner);
  // A colour component (a UI graphic): its colour tweens and the Value tweens it owns.
  template <class T>
  requires(std::is_base_of_v<IColourTarget, T>&& std::is_base_of_v<Object, T>) static int Cancel(
      T* target) {
    return Cancel(static_cast<const Object*>(target));
  }
  static bool IsTweening(const Transform* t);
  static int ActiveCount();
};

// The engine system that runs every tween of a World, in AfterUpdate (after
// Update, routines and Invokes, before LateUpdate), in the order the tweens
// were made. Game-time tweens follow World::time(), unscaled ones
// World::unscaledTime().
class Tween : public EngineSystem {
 public:
  static constexpr int kOrder = 200;

  Tween();
  ~Tween() override;

  void AfterUpdate(World& world) override;

  int ActiveCount() const;

  // ---- used by Tweens and TweenHandle
  enum class Property : uint8_t {
    Position,
    LocalPosition,
    Scale,
    Rotation,
    LocalRotation,
    RotateBy,
    Colour,
    Value
  };
  struct Channel {
    const void* key = nullptr;           // Transform* or IColourTarget*
    const GameObject* object = nullptr;  // owner of the key
    std::shared_ptr<LifeToken> life;     // null: not watched
    Transform* transform = nullptr;
    IColourTarget* colour = nullptr;
    uint8_t mask = 0;  // components this tween still drives
    glm::vec4 from{0.0f};
    glm::quat fromRotation{1, 0, 0, 0};
  };
  struct Record {
    uint64_t id = 0;
    Property property = Property::Value;
    std::vector<Channel> channels;
    GameObject* colourRoot = nullptr;  // Colour/Alpha on an object: gathered at start
    std::shared_ptr<LifeToken> colourRootLife;
    uint8_t colourMask = 0;
    glm::vec4 to{0.0f};
    glm::quat toRotation{1, 0, 0, 0};
    Transform* destination = nullptr;  // Move towards a transform
    std::shared_ptr<LifeToken> destinationLife;
    glm::vec4 valueFrom{0.0f};
    std::function<void(const glm::vec4&)> setter;
    const Object* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    std::function<void()> onComplete;
    double createdAt = 0;
    float delay = 0, duration = 0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool started = false;
    bool finished = false;
  };

  TweenHandle Add(World& world, Record record);
  Record* Find(uint64_t id);
  // Ends a record; with complete, writes the end value and calls OnComplete.
  void Finish(Record& r, bool complete);
  void SetUnscaled(Record& r, bool unscaled);
  int CancelWhere(const std::function<bool(Record&)>& pred);
  bool AnyWhere(const std::function<bool(const Record&)>& pred) const;

 private:
  double Now(bool unscaled) const;
  void Run(std::deque<Record>& list, size_t first);
  bool DueToEnd(const Record& r) const;
  void TakeOver(Record& r, Record& older);
  void Tick(Record& r);
  void Begin(Record& r);
  void Apply(Record& r, float eased);
  bool KeepAlive(Record& r);
  void CallComplete(Record& r);

  World* world_ = nullptr;
  // Deques: callbacks may add tweens while a record is in use, and adding
  // to a deque's end leaves references to its records valid.
  std::deque<Record> records_;
  std::deque<Record> pending_;  // made while the list is being run
  bool running_ = false;
  std::unordered_map<const void*, std::vector<Record*>>* runningIndex_ = nullptr;
  uint64_t nextId_ = 1;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace tov
