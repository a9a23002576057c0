#pragma once
// engine::Transform: position, rotation and scale of a game object and its place in the
// hierarchy. Left-handed, Y up, angles in degrees (see engine/math/Quaternion.h); world
// values compose through the parents: world = parent world * local (translate, rotate,
// scale).

#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space : int { World = 0, Self = 1 };

class Transform : public Component {
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit Transform(Key) {}
  ~Transform() override;

  // ---- local pose ----
  const Vector3& localPosition() const noexcept { return localPosition_; }
  void setLocalPosition(const Vector3& value);
  const Quaternion& localRotation() const noexcept { return localRotation_; }
  // Stored normalised.
  void setLocalRotation(const Quaternion& value);
  const Vector3& localScale() const noexcept { return localScale_; }
  void setLocalScale(const Vector3& value);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(const Vector3& value) { setLocalRotation(Quaternion::Euler(value)); }

  // ---- world pose ----
  Vector3 position() const;
  void setPosition(const Vector3& value);
  Quaternion rotation() const;
  void setRotation(const Quaternion& value);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(const Vector3& value) { setRotation(Quaternion::Euler(value)); }
  // The world scale as far as three numbers can say it (exact without rotated
  // non-uniform scale above).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  // World axes of the object. Setting forward turns +Z to it (up kept near world up);
  // setting up or right turns the shortest way from world up or right.
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  void setForward(const Vector3& value);
  Vector3 right() const { return rotation() * Vector3::right(); }
  void setRight(const Vector3& value);
  Vector3 up() const { return rotation() * Vector3::up(); }
  void setUp(const Vector3& value);

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  // ---- hierarchy ----
  Ref<Transform> parent() const;
  Transform* parentPtr() const noexcept { return parent_; }
  void setParent(const Ref<Transform>& parent) { SetParent(parent, true); }
  // With worldPositionStays the object keeps its world position, rotation and (as far as
  // possible) scale; otherwise its local values. A parent inside this object's own
  // subtree, or one being destroyed, is refused with an error. The object becomes the
  // last child and joins the parent's scene.
  void SetParent(const Ref<Transform>& parent, bool worldPositionStays = true);
  // SetParent for a loader that has checked the whole hierarchy for cycles at once: the
  // new parent's chain is not walked again for each object.
  void SetParentInCheckedHierarchy(const Ref<Transform>& parent, bool worldPositionStays);
  int childCount() const noexcept { return static_cast<int>(children_.size()); }
  // Throws UnityException "Transform child out of bounds" outside 0..childCount-1.
  Ref<Transform> GetChild(int index) const;
  const std::vector<Transform*>& children() const noexcept { return children_; }
  // The descendant at a "a/b/c" path of child names (inactive children included);
  // unset when there is none. An empty path is this transform.
  Ref<Transform> Find(std::string_view path) const;
  Ref<Transform> root() const;
  // This transform is `parent` or lies below it.
  bool IsChildOf(const Ref<Transform>& parent) const;
  // Makes every child a root object, keeping world poses.
  void DetachChildren();
  // Position among the parent's children (root objects: among the scene's roots).
  int GetSiblingIndex() const;
  // Clamped to the parent's child range; ignored for root objects.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // ---- conversions ----
  Vector3 TransformPoint(const Vector3& point) const;
  Vector3 TransformPoint(float x, float y, float z) const { return TransformPoint(Vector3(x, y, z)); }
  Vector3 InverseTransformPoint(const Vector3& point) const;
  Vector3 InverseTransformPoint(float x, float y, float z) const { return InverseTransformPoint(Vector3(x, y, z)); }
  // Rotation only.
  Vector3 TransformDirection(const Vector3& direction) const;
  Vector3 TransformDirection(float x, float y, float z) const { return TransformDirection(Vector3(x, y, z)); }
  Vector3 InverseTransformDirection(const Vector3& direction) const;
  Vector3 InverseTransformDirection(float x, float y, float z) const {
    return InverseTransformDirection(Vector3(x, y, z));
  }
  // Rotation and scale.
  Vector3 TransformVector(const Vector3& vector) const;
  Vector3 InverseTransformVector(const Vector3& vector) const;

  // ---- movement ----
  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Translate(float x, float y, float z, Space relativeTo = Space::Self) {
    Translate(Vector3(x, y, z), relativeTo);
  }
  // In the axes of `relativeTo`; in world axes when it is unset.
  void Translate(const Vector3& translation, const Ref<Transform>& relativeTo);
  // Euler angles (Z, then X, then Y) about the object's own axes or the world's.
  void Rotate(const Vector3& eulerAngles, Space relativeTo = Space::Self);
  void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo = Space::Self) {
    Rotate(Vector3(xAngle, yAngle, zAngle), relativeTo);
  }
  void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
  // Turns the object by `angle` degrees about the world axis through `point`.
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  // Turns +Z towards the target, +Y as near `worldUp` as possible. Nothing happens when
  // the target is at the object's own position.
  void LookAt(const Ref<Transform>& target, const Vector3& worldUp = Vector3::up());
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());

  // Set by every change of this transform or of a parent; cleared by the user.
  bool hasChanged() const noexcept { return hasChanged_; }
  void setHasChanged(bool value) noexcept { hasChanged_ = value; }

  // ---- engine internals ----
  // Local values copied from another transform (Instantiate).
  void CopyLocalFrom(const Transform& other);
  // Links under a parent without any pose change, activity or scene update.
  void LinkParent(Transform* parent);
  // Removes this transform from its parent's children.
  void Unlink();
  static std::shared_ptr<Transform> Make() { return std::make_shared<Transform>(Key{}); }

 protected:
  bool AllowDestroy() const override;
  void ReleaseForReset() override;

 private:
  void MarkChanged();
  bool IsInSubtreeOf(const Transform* other) const;
  void Reparent(const Ref<Transform>& parent, bool worldPositionStays, bool checkCycle);
  // World values are cached and recomputed on demand: a change of the local pose or of
  // the parent link marks this transform and everything below it dirty. A dirty
  // transform has only dirty descendants (a child is computed through its parent), so
  // marking stops at a transform that is dirty already.
  void MarkWorldDirty();
  void UpdateWorld() const;
  void UpdateWorldInverse() const;

  Vector3 localPosition_ = Vector3::zero();
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  bool hasChanged_ = true;
  mutable bool worldDirty_ = true;
  mutable bool inverseDirty_ = true;
  mutable Matrix4x4 world_;
  mutable Matrix4x4 worldInverse_;
  mutable Quaternion worldRotation_ = Quaternion::identity();
};

}  // namespace engine
