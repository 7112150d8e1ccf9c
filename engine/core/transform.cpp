/*
 * Holds each transform's local pose and derives its world matrix, rotation and scale from the
 * parent only when they are needed. A change marks the transform and everything below it dirty,
 * and RefreshWorld later rebuilds from the nearest clean ancestor down. A dirty transform
 * therefore never has a clean descendant, and cleanChildren_ counts the direct children that are
 * clean. Setters of world values convert to the parent's space and go through the local setters,
 * so there is one path for marking changes.
 */
#include "engine/core/transform.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"

namespace tov {
namespace {
glm::quat EulerToQuat(const glm::vec3& d) {
  return QuatFromEulerDegrees(d);
}
glm::vec3 QuatToEuler(const glm::quat& q) {
  return EulerDegreesFromQuat(q);
}

// out = p0 * a.x + p1 * a.y + p2 * a.z (+ p3), row by row in that order: the
// sums of a full 4 x 4 product without its terms multiplied by an exact zero.
#if defined(__SSE2__)
void Combine(const glm::mat4& p, const glm::vec3& a, bool withTranslation, glm::vec4& out) {
  // Unaligned loads, because the matrix columns are not required to sit on 16-byte boundaries. The
  // order of the sums matches the scalar version below.
  __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&p[0][0]), _mm_set1_ps(a.x)),
                          _mm_mul_ps(_mm_loadu_ps(&p[1][0]), _mm_set1_ps(a.y)));
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(&p[2][0]), _mm_set1_ps(a.z)));
  if (withTranslation) sum = _mm_add_ps(sum, _mm_loadu_ps(&p[3][0]));
  _mm_storeu_ps(&out[0], sum);
}
#else
void Combine(const glm::mat4& p, const glm::vec3& a, bool withTranslation, glm::vec4& out) {
  out = p[0] * a.x + p[1] * a.y + p[2] * a.z;
  if (withTranslation) out += p[3];
}
#endif
}  // namespace

void Transform::MarkDirty() {
  if (dirty_) return;  // and so is everything below it
  dirty_ = true;
  // Takes this child out of the parent's clean count; RefreshWorld puts it back.
  if (parent_) --parent_->cleanChildren_;
  // With no clean child the whole subtree is dirty already, so the children need not be visited.
  if (cleanChildren_ == 0) return;
  for (Transform* c : children_)
    if (!c->dirty_) c->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  ++localChanges_;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  // The matrix cast in RefreshWorld expects a unit quaternion; another length would distort the
  // axes.
  localRotation_ = glm::normalize(q);
  LocalShapeChanged();
  ++localChanges_;
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  LocalShapeChanged();
  ++localChanges_;
  MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
  return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
  SetLocalRotation(EulerToQuat(d));
}

void Transform::CopyLocalPose(const Transform& from) {
  localPosition_ = from.localPosition_;
  localRotation_ = from.localRotation_;
  localScale_ = from.localScale_;
  LocalShapeChanged();
  MarkDirty();
}

// World matrices are affine (translation, rotation, scale), so the local
// matrix is written out directly and the parent's product skips its last row.
void Transform::RefreshWorld() const {
  if (parent_) {
    // The parent's world values must be current before they are read. This climbs until it meets a
    // clean ancestor.
    parent_->EnsureWorld();
    const glm::mat4& p = parent_->world_;
    if (localPlain_) {
      // The product with unit axes, p[i] * 1 + p[j] * 0 + p[k] * 0, is p[i]
      // (up to the sign of a zero); times a unit quaternion or a unit scale
      // the parent's values stay as they are.
      for (int i = 0; i < 3; ++i) world_[i] = p[i];
      worldRotation_ = parent_->worldRotation_;
      worldScale_ = parent_->worldScale_;
    } else {
      const glm::mat3 r = glm::mat3_cast(localRotation_);
      const glm::vec3 axes[3] = {r[0] * localScale_.x, r[1] * localScale_.y, r[2] * localScale_.z};
      for (int i = 0; i < 3; ++i) {
        Combine(p, axes[i], false, world_[i]);
        // Combine writes all four components, so the last row is set back to exact zeros to keep
        // the matrix affine.
        world_[i][3] = 0.0f;
      }
      worldRotation_ = parent_->worldRotation_ * localRotation_;
      worldScale_ = parent_->worldScale_ * localScale_;
    }
    Combine(p, localPosition_, true, world_[3]);
    world_[3][3] = 1.0f;
  } else {
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const glm::vec3 axes[3] = {r[0] * localScale_.x, r[1] * localScale_.y, r[2] * localScale_.z};
    for (int i = 0; i < 3; ++i) world_[i] = glm::vec4(axes[i], 0.0f);
    world_[3] = glm::vec4(localPosition_, 1.0f);
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  // Pairs with the decrement in MarkDirty. It is unconditional, so running this on a transform
  // that is already clean would count it twice.
  if (parent_) ++parent_->cleanChildren_;
  dirty_ = false;
  // The inverse is only flagged stale here and computed on request, since many refreshes never
  // need it.
  inverseFresh_ = false;
  ++version_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
  EnsureWorld();
  if (!inverseFresh_) {
    inverse_ = glm::inverse(world_);
    inverseFresh_ = true;
  }
  return inverse_;
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
  // World rotation is parent * local, so local is the parent's inverse times the wanted world
  // rotation.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const {
  return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
  SetRotation(EulerToQuat(d));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
  // Multiplying on the right turns about the transform's own axes rather than the parent's.
  SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 dir = target - position();
  // Closer than about 0.000001 units there is no usable direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  // Within about 0.8 degrees of up, the cross product that builds the side axis is nearly zero, so
  // z stands in as the up vector.
  glm::vec3 u = std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
  // quatLookAtLH gives a rotation whose +z looks along dir.
  SetRotation(glm::quatLookAtLH(dir, u));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  ++owner_->world_->parentChanges_;
  // Only a clean child was counted, so only a clean one is subtracted.
  if (!dirty_) --parent_->cleanChildren_;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (!owner_->AcceptsParent(newParent)) return;
  for (Transform* t = newParent; t; t = t->parent_)
    if (t == this) return;  // would make a cycle
  // The world pose and active state are taken while the old parent is still attached; the steps
  // below rebuild the local pose from them and compare the active state.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  bool wasActive = owner_->activeInHierarchy();
  DetachFromParent();
  parent_ = newParent;
  ++owner_->world_->parentChanges_;
  if (newParent) {
    newParent->children_.push_back(this);
    // Keeps the new parent's count right until MarkDirty below subtracts this child again; without
    // it the count would drop too low.
    if (!dirty_) ++newParent->cleanChildren_;
  }
  owner_->OnParentChanged();
  if (worldPositionStays) {
    // The fields are written directly, so the move counts as one local change with one MarkDirty
    // at the end.
    localPosition_ = newParent ? newParent->InverseTransformPoint(wp) : wp;
    localRotation_ = newParent ? glm::inverse(newParent->rotation()) * wr : wr;
    glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 gives 3. On an axis where the parent's scale is
    // 0 no quotient exists, and the world value is kept.
    for (int i = 0; i < 3; ++i) localScale_[i] = ps[i] != 0 ? ws[i] / ps[i] : ws[i];
    LocalShapeChanged();
  }
  ++localChanges_;
  MarkDirty();
  owner_->HierarchyActiveMaybeChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal: among four siblings three remain, so 3 is the last place and 10
  // ends up there too.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

// Walks one level per path part, as in "Arm/Hand", taking the first child with that name. It does
// not go back to try a second "Arm" if the first has no "Hand". An empty path gives null, and a
// trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name == part) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// Searches depth first, so a match deep under the first child is found before the second child
// itself.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->owner_->name == name) return c;
    if (Transform* d = c->FindDeep(name)) return d;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

}  // namespace tov
