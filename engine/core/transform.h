#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace tov {

class GameObject;

// Position, rotation and scale of a GameObject relative to its parent, with
// the ordered list of children. World values are cached and recomputed lazily
// when the transform or one of its ancestors changed.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const {
    EnsureWorld();
    return glm::vec3(world_[3]);
  }
  glm::quat rotation() const {
    EnsureWorld();
    return worldRotation_;
  }
  glm::vec3 lossyScale() const {
    EnsureWorld();
    return worldScale_;
  }
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;  // degrees
  void SetEulerAngles(const glm::vec3& degrees);

  void Translate(const glm::vec3& delta) { SetLocalPosition(localPosition_ + delta); }
  void Rotate(const glm::vec3& eulerDegrees);  // local space, like a spin about own axes
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  const glm::mat4& localToWorldMatrix() const {
    EnsureWorld();
    return world_;
  }
  const glm::mat4& worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;

  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays is true, as a re-parent in the editor would.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view nameOrPath) const;
  // Any descendant by name, depth first.
  Transform* FindDeep(std::string_view name) const;
  Transform* root();
  bool IsChildOf(const Transform* ancestor) const;

  // Differs from the value last read after any change of this transform or
  // an ancestor; lets systems skip unchanged ones. Reading it brings the
  // world pose up to date (the number moves on when the pose is recomputed).
  uint64_t version() const {
    EnsureWorld();
    return version_;
  }
  // Moves on with every change of this transform's own local pose or parent
  // (not with its ancestors' moves): a system can tell a transform carried
  // along by its parents from one that moved on its own.
  uint32_t localChanges() const { return localChanges_; }
  // Whether this transform or an ancestor changed since version() read
  // `seen`, without bringing the world pose up to date (a pass that only
  // needs to know need not pay for a refresh). With seenVersion() in place
  // of version(), a transform that stays dirty reads as changed again.
  bool ChangedSince(uint64_t seen) const { return dirty_ || version_ != seen; }
  uint64_t seenVersion() const { return version_; }

 private:
  friend class GameObject;
  friend class World;
  void MarkDirty();
  void DetachFromParent();

  // For a copy of another object.
  void CopyLocalPose(const Transform& from);
  void LocalShapeChanged() {
    localPlain_ =
        localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale_ == glm::vec3(1.0f);
  }
  void EnsureWorld() const {
    if (dirty_) RefreshWorld();
  }
  void RefreshWorld() const;

  // Fields in the order the per-step passes read them (dirty flag, version,
  // parent chain, then the world pose), so that those passes touch as few
  // cache lines per transform as they can.
  GameObject* owner_;
  Transform* parent_ = nullptr;
  // A dirty transform has a dirty subtree: a refresh brings the ancestors up
  // to date first, so a clean transform never sits below a dirty one. That
  // lets MarkDirty stop at the first transform that is dirty already.
  mutable bool dirty_ = true;
  // Local rotation exactly none and scale exactly one, as for most children
  // (a model, a muzzle, a blocker): the world axes are the parent's.
  bool localPlain_ = true;
  mutable bool inverseFresh_ = false;  // inverse_ belongs to the current world_
  uint32_t localChanges_ = 0;          // these four fit beside each other
  // How many children are clean. MarkDirty on a transform none of whose
  // children is clean (the usual case: a member whose blocker, rig and model
  // nobody asked for since its last move) stops without visiting them, which
  // for a moving crowd saves a cache miss per child.
  mutable uint32_t cleanChildren_ = 0;
  mutable uint64_t version_ = 0;
  std::vector<Transform*> children_;
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::vec3 worldScale_{1.0f};
  // The world matrix's inverse, computed when first asked for after a
  // refresh: the children of a moving parent (enemies of a group, bodies
  // written back by the physics) each take a world position through it,
  // and a 4 x 4 inverse costs more than the rest of such a set.
  mutable glm::mat4 inverse_{1.0f};
};

}  // namespace tov
