#pragma once
// How the curves of animation clips reach the objects they animate: a curve's path,
// component class and property name are bound once to the property itself (a transform's
// local position, rotation or scale component, or a float field of a component), and an
// AnimationPose gathers the values of one sampling and writes them, one write per
// transform part, so that the four components of a rotation land together.

#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace rt {
class FieldInfo;
}

class GameObject;
struct AnimationClipCurve;

// The curve names of a transform's local pose components, and the transform class names.
namespace animation_names {
inline constexpr std::string_view kTransformType = "UnityEngine.Transform";
inline constexpr std::string_view kTransformShortType = "Transform";
inline constexpr std::string_view kLocalPosition = "m_LocalPosition";
inline constexpr std::string_view kLocalRotation = "m_LocalRotation";
inline constexpr std::string_view kLocalScale = "m_LocalScale";
}  // namespace animation_names

struct BoundProperty {
  enum class Kind { None, Position, Rotation, Scale, Field };
  Kind kind = Kind::None;
  // The component of the pose (0..2 x, y, z; 3 w of a rotation).
  int axis = 0;
  Ref<Transform> transform;
  // A component's float field.
  Ref<Component> component;
  const rt::FieldInfo* field = nullptr;

  bool bound() const { return kind != Kind::None && transform.exists() && (kind != Kind::Field || component.exists()); }
  // The property's value now (0 when it is gone).
  float Read() const;
  bool SameAs(const BoundProperty& other) const;
};

// The property a curve drives below `root`; Kind::None when the path, class or name
// finds nothing.
BoundProperty BindProperty(const GameObject& root, const AnimationClipCurve& curve);

class AnimationPose {
 public:
  // Forgets the values gathered (the lists keep their storage).
  void Clear();
  void Set(const BoundProperty& property, float value);
  // Writes every gathered value.
  void Apply();

 private:
  struct TransformPart {
    Transform* transform = nullptr;
    BoundProperty::Kind kind = BoundProperty::Kind::None;
    float values[4] = {0, 0, 0, 0};
    bool given[4] = {false, false, false, false};
  };
  struct FieldValue {
    const BoundProperty* property = nullptr;
    float value = 0.0f;
  };
  std::vector<TransformPart> parts_;
  std::vector<FieldValue> fields_;
};

}  // namespace engine
