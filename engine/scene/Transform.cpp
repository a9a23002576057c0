/*
 * Keeps a tree of local poses linked by raw parent and child pointers, and derives world values
 * from them on demand. Setters write the local pose and mark the subtree stale; a later world read
 * rebuilds the cached matrix and rotation, parents first, and the inverse when it is needed. World
 * setters convert into the parent's frame and end in the local setters. Parent changes go through
 * Reparent, which also updates scene and activity. A stale transform must have no clean
 * descendant, because MarkWorldDirty stops at the first stale one it meets.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/player/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/UnityException.h"

namespace engine {
namespace {

// Reciprocal that maps a zero scale to zero instead of infinity.
float InverseSafe(float f) { return std::fabs(f) > 1e-5f ? 1.0f / f : 0.0f; }

// Works per axis, so one flat axis leaves the others usable: (2, 0, 4) gives (0.5, 0, 0.25).
Vector3 InverseSafe(const Vector3& v) { return {InverseSafe(v.x), InverseSafe(v.y), InverseSafe(v.z)}; }

}  // namespace

Transform::~Transform() = default;

// hasChanged_ has to reach the whole subtree even where the matrices are already stale, so this
// walk does not stop early as MarkWorldDirty does.
void Transform::MarkChanged() {
  hasChanged_ = true;
  for (Transform* child : children_) child->MarkChanged();
  MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
  if (worldDirty_) return;
  worldDirty_ = true;
  inverseDirty_ = true;
  for (Transform* child : children_) child->MarkWorldDirty();
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // The parent comes first: a child marked clean under a stale parent would be missed by the
    // next MarkWorldDirty, which stops at that parent.
    parent_->UpdateWorld();
    world_ = parent_->world_ * local;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

void Transform::UpdateWorldInverse() const {
  // If the inverse became clean while worldDirty_ stayed set, the next change would return early
  // in MarkWorldDirty and leave an outdated inverse.
  UpdateWorld();  // keeps the dirty flags in step
  if (!inverseDirty_) return;
  // The inverse of the local pose, a zero scale mapped to zero (InverseSafe), applied
  // after the parent's inverse.
  const Matrix4x4 localInverse = Matrix4x4::Scale(InverseSafe(localScale_)) *
                                 Matrix4x4::Rotate(Quaternion::Inverse(localRotation_)) *
                                 Matrix4x4::Translate(-localPosition_);
  if (parent_) {
    parent_->UpdateWorldInverse();
    worldInverse_ = localInverse * parent_->worldInverse_;
  } else {
    worldInverse_ = localInverse;
  }
  inverseDirty_ = false;
}

void Transform::setLocalPosition(const Vector3& value) {
  localPosition_ = value;
  MarkChanged();
}

void Transform::setLocalRotation(const Quaternion& value) {
  // Normalizing stops rounding errors from building up over repeated products such as those in
  // Rotate.
  localRotation_ = Quaternion::Normalize(value);
  MarkChanged();
}

void Transform::setLocalScale(const Vector3& value) {
  localScale_ = value;
  MarkChanged();
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  UpdateWorld();
  return {world_.m03, world_.m13, world_.m23};
}

void Transform::setPosition(const Vector3& value) {
  // Under an unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) is stored as local (2, 0,
  // 0).
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  UpdateWorld();
  return worldRotation_;
}

void Transform::setRotation(const Quaternion& value) {
  // Solves parent * local = value for the local rotation.
  setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * value : value);
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  // The rotation-and-scale part of the world matrix, with the world rotation taken off;
  // its diagonal is the scale.
  Matrix4x4 world = localToWorldMatrix();
  // When a rotated child sits under an unevenly scaled parent, skew remains off the diagonal and
  // is dropped, so the result is then an approximation.
  Matrix4x4 scaleOnly = Matrix4x4::Rotate(Quaternion::Inverse(rotation())) * world;
  return {scaleOnly.m00, scaleOnly.m11, scaleOnly.m22};
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  setPosition(position);
  setRotation(rotation);
}

void Transform::setForward(const Vector3& value) { setRotation(Quaternion::LookRotation(value)); }
// The turn starts from the world axis, not from the current one, so the earlier rotation is
// replaced, including any roll about the given direction. setUp works the same way.
void Transform::setRight(const Vector3& value) { setRotation(Quaternion::FromToRotation(Vector3::right(), value)); }
void Transform::setUp(const Vector3& value) { setRotation(Quaternion::FromToRotation(Vector3::up(), value)); }

Matrix4x4 Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

// Inverts the full world matrix instead of using worldInverse_, so the zero-scale handling of
// InverseSafe does not apply here.
Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::TransformPoint(const Vector3& point) const {
  UpdateWorld();
  return world_.MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  UpdateWorldInverse();
  return worldInverse_.MultiplyPoint3x4(point);
}

// Applies rotation alone and so keeps the length; TransformVector also applies scale. At scale 2,
// (1, 0, 0) keeps length 1 here and gets length 2 there.
Vector3 Transform::TransformDirection(const Vector3& direction) const { return rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
  UpdateWorld();
  return world_.MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
  UpdateWorldInverse();
  return worldInverse_.MultiplyVector(vector);
}

// Self space turns the step by the rotation but ignores scale: at scale 2, a step of 1 still moves
// one world unit.
void Transform::Translate(const Vector3& translation, Space relativeTo) {
  if (relativeTo == Space::World)
    setPosition(position() + translation);
  else
    setPosition(position() + TransformDirection(translation));
}

void Transform::Translate(const Vector3& translation, const Ref<Transform>& relativeTo) {
  if (relativeTo.exists())
    setPosition(position() + relativeTo.ptr()->TransformDirection(translation));
  else
    setPosition(position() + translation);
}

void Transform::Rotate(const Vector3& eulerAngles, Space relativeTo) {
  const Quaternion euler = Quaternion::Euler(eulerAngles);
  if (relativeTo == Space::Self) {
    setLocalRotation(localRotation_ * euler);
  } else {
    const Quaternion world = rotation();
    // The product reduces to euler * world, a turn about the world axes applied after the present
    // rotation.
    setRotation(world * (Quaternion::Inverse(world) * euler * world));
  }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  // The axis in the object's own frame: the given one, or the world axis brought in.
  Vector3 local = relativeTo == Space::Self ? axis : InverseTransformDirection(axis);
  // A zero axis gives no direction to turn about, so the call does nothing.
  if (local.sqrMagnitude() <= Vector3::kEpsilonSquared) return;
  setLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, local.normalized()));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  const Quaternion q = Quaternion::AngleAxis(angle, axis);
  // Turns the offset from the point: with the point at (1, 0, 0) and the object at (2, 0, 0), 180
  // degrees about up lands it at (0, 0, 0).
  setPosition(point + q * (position() - point));
  Rotate(axis, angle, Space::World);
}

void Transform::LookAt(const Ref<Transform>& target, const Vector3& worldUp) {
  if (target.exists()) LookAt(target.ptr()->position(), worldUp);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 direction = worldPosition - position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (direction.sqrMagnitude() <= Vector3::kEpsilonSquared) return;
  setRotation(Quaternion::LookRotation(direction, worldUp));
}

// ---- hierarchy ----

Ref<Transform> Transform::parent() const { return RefTo(parent_); }

// The walk starts at the object itself, so a transform counts as inside its own subtree and
// IsChildOf is true for itself.
bool Transform::IsInSubtreeOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::Unlink() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  MarkWorldDirty();
}

void Transform::LinkParent(Transform* parent) {
  // Leaving the old parent first keeps a transform in at most one children_ list.
  Unlink();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  MarkWorldDirty();
}

void Transform::SetParent(const Ref<Transform>& parent, bool worldPositionStays) {
  Reparent(parent, worldPositionStays, true);
}

// Skips the walk up from the new parent, so the caller must already know that no cycle can arise;
// making an object its own parent is still refused.
void Transform::SetParentInCheckedHierarchy(const Ref<Transform>& parent, bool worldPositionStays) {
  Reparent(parent, worldPositionStays, false);
}

// The checks come before any change, so a refused call leaves the tree as it was. An unset parent
// makes the object a root, and the current parent is a no-op.
void Transform::Reparent(const Ref<Transform>& parent, bool worldPositionStays, bool checkCycle) {
  Transform* newParent = nullptr;
  if (parent.isSet()) newParent = parent.get();  // throws for a destroyed parent
  if (newParent == parent_) return;
  GameObject* self = owner();
  if (!self) return;
  // Only an object with children can be an ancestor of the new parent.
  if (newParent && (newParent == this || (checkCycle && !children_.empty() && newParent->IsInSubtreeOf(this)))) {
    Debug::LogError("Cannot make '" + newParent->name() + "' the parent of '" + name() +
                        "': it is the object itself or one of its children.",
                    RefTo(this));
    return;
  }
  if (self->isDestroying() || (newParent && newParent->owner() && newParent->owner()->isDestroying())) {
    Debug::LogError("Cannot change the parent of '" + name() + "' while the object or its new parent is being destroyed.",
                    RefTo(this));
    return;
  }
  if (worldPositionStays) {
    // The world pose must be read while the old parent is still linked, since LinkParent makes it
    // stale.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    LinkParent(newParent);
    if (newParent) {
      localPosition_ = newParent->InverseTransformPoint(worldPosition);
      localRotation_ = Quaternion::Normalize(Quaternion::Inverse(newParent->rotation()) * worldRotation);
      // World scale 2 under a parent of scale 4 becomes local 0.5; an axis where the parent's
      // scale is zero becomes 0.
      localScale_ = Vector3::Scale(worldScale, InverseSafe(newParent->lossyScale()));
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  } else {
    LinkParent(newParent);
  }
  // The pose fields were written directly above, so the subtree is flagged here, for both
  // branches.
  MarkChanged();
  // A subtree shares its root's scene: it moves only when the new parent's differs.
  if (newParent && newParent->owner() && newParent->owner()->scene().handle() != self->scene().handle())
    self->SetSceneRecursive(newParent->owner()->scene().handle());
  // Comes last so that activity is worked out under the new parent and scene.
  self->RefreshHierarchyActivity();
}

Ref<Transform> Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) throw UnityException("Transform child out of bounds");
  return RefTo(children_[static_cast<std::size_t>(index)]);
}

// Follows one child name per path part: "a/b" takes child "a", then its child "b". The first child
// with a matching name is taken without going back, so a later namesake is not searched. An empty
// path gives this transform.
Ref<Transform> Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return {};
    current = next;
  }
  return RefTo(const_cast<Transform*>(current));
}

Ref<Transform> Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return RefTo(const_cast<Transform*>(t));
}

bool Transform::IsChildOf(const Ref<Transform>& parent) const {
  return parent.exists() && IsInSubtreeOf(parent.ptr());
}

void Transform::DetachChildren() {
  // A copy, because each SetParent call removes the child from children_ during the loop.
  const std::vector<Transform*> children = children_;
  for (Transform* child : children) child->SetParent(Ref<Transform>(), true);
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
  }
  GameObject* self = owner();
  if (!self) return 0;
  // Roots have no parent list, so their place among the scene's root objects is used.
  const auto roots = self->scene().GetRootGameObjects();
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (roots[i].ptr() == self) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Clamped after the removal, so the size is one smaller: in A, B, C, index 2 or more on A gives
  // B, C, A. Sibling order does not affect the matrices, so nothing is marked stale.
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::CopyLocalFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
  // Sets the flag on this transform alone, unlike MarkChanged, though the matrices of the whole
  // subtree become stale.
  hasChanged_ = true;
  MarkWorldDirty();
}

// A transform may go only together with its game object, so this allows it once the owner is being
// destroyed and otherwise logs an error and refuses.
bool Transform::AllowDestroy() const {
  GameObject* self = owner();
  if (self && self->isDestroying()) return true;
  Debug::LogError("Can't destroy Transform component of '" + name() +
                      "'. If you want to destroy the game object, please call 'Destroy' on the game object "
                      "instead. Destroying the transform component is not allowed.",
                  RefTo(const_cast<Transform*>(this)));
  return false;
}

void Transform::ReleaseForReset() {
  Component::ReleaseForReset();
  // Clears this side of the links alone; unlike Unlink, it does not touch the parent's children_
  // list.
  parent_ = nullptr;
  children_.clear();
  worldDirty_ = true;
  inverseDirty_ = true;
}

}  // namespace engine
