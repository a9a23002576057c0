/*
 * Turns a clip curve's path, type and property names into a direct handle on a transform axis or a
 * float field, and writes sets of such values back. BindProperty does the name lookups once, and
 * Read then uses the handle alone. AnimationPose collects values through Set and writes them in
 * Apply, so the axes of one position, rotation or scale go out in a single call. Clear must come
 * before each new set, as Apply keeps what it wrote.
 */
#include "engine/animation/AnimationBinding.h"

#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

namespace names = animation_names;

// "m_LocalPosition.x" -> Position, axis 0.
bool ParseTransformProperty(std::string_view property, BoundProperty& out) {
  const auto dot = property.find('.');
  // Exactly one character must follow the first dot: in "m_LocalPosition.x" the dot is at 15 and
  // the size is 17.
  if (dot == std::string_view::npos || dot + 2 != property.size()) return false;
  const std::string_view part = property.substr(0, dot);
  const char axis = property[dot + 1];
  if (part == names::kLocalPosition) out.kind = BoundProperty::Kind::Position;
  else if (part == names::kLocalRotation) out.kind = BoundProperty::Kind::Rotation;
  else if (part == names::kLocalScale) out.kind = BoundProperty::Kind::Scale;
  else return false;
  switch (axis) {
    case 'x': out.axis = 0; break;
    case 'y': out.axis = 1; break;
    case 'z': out.axis = 2; break;
    case 'w':
      // Only a rotation has a fourth component.
      if (out.kind != BoundProperty::Kind::Rotation) return false;
      out.axis = 3;
      break;
    default: return false;
  }
  return true;
}

const rt::Type* TypeOf(const Component& component) {
  // typeid on a reference to a polymorphic object gives its dynamic type, so the derived
  // component's registered type is found.
  return rt::TypeRegistry::Instance().FindByCppType(typeid(component));
}

float Get(const Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
float Get(const Quaternion& q, int axis) { return axis == 0 ? q.x : (axis == 1 ? q.y : (axis == 2 ? q.z : q.w)); }

}  // namespace

BoundProperty BindProperty(const GameObject& root, const AnimationClipCurve& curve) {
  BoundProperty out;
  const Transform* rootTransform = root.transformPtr();
  if (rootTransform == nullptr) return out;
  Ref<Transform> target = rootTransform->Find(curve.path);
  if (!target.exists()) return out;
  if (curve.type == names::kTransformType || curve.type == names::kTransformShortType) {
    // A fresh result is returned because parsing may have set the kind before it failed on the
    // axis.
    if (!ParseTransformProperty(curve.propertyName, out)) return BoundProperty{};
    out.transform = target;
    return out;
  }
  const GameObject* owner = target->owner();
  if (owner == nullptr) return out;
  for (const auto& component : owner->GetComponents<Component>()) {
    const rt::Type* type = TypeOf(*component);
    // The curve may give the full or the short type name. A component that fails this or the field
    // test is passed over, and the first that passes both is bound.
    if (type == nullptr || (type->FullName() != curve.type && type->Name() != curve.type)) continue;
    const rt::FieldInfo* field = type->GetField(curve.propertyName);
    // Only single-precision fields qualify, since Read takes the value as a single and Apply boxes
    // a float.
    if (field == nullptr || &field->FieldType() != rt::TypeRegistry::Instance().Core().Single) continue;
    out.kind = BoundProperty::Kind::Field;
    out.transform = target;
    out.component = component;
    out.field = field;
    return out;
  }
  return out;
}

float BoundProperty::Read() const {
  if (!bound()) return 0.0f;
  switch (kind) {
    case Kind::Position: return Get(transform->localPosition(), axis);
    case Kind::Rotation: return Get(transform->localRotation(), axis);
    case Kind::Scale: return Get(transform->localScale(), axis);
    case Kind::Field: return field->GetValueDirect(component.get()).AsSingle();
    case Kind::None: break;
  }
  return 0.0f;
}

bool BoundProperty::SameAs(const BoundProperty& other) const {
  // Component and field are compared only for field bindings; a transform property is settled by
  // its transform, kind and axis.
  return kind == other.kind && axis == other.axis && transform == other.transform &&
         (kind != Kind::Field || (component == other.component && field == other.field));
}

void AnimationPose::Clear() {
  parts_.clear();
  fields_.clear();
}

void AnimationPose::Set(const BoundProperty& property, float value) {
  if (!property.bound()) return;
  if (property.kind == BoundProperty::Kind::Field) {
    // Keeps the property's address, not a copy, so the property must stay in place until Apply has
    // run.
    fields_.push_back({&property, value});
    return;
  }
  Transform* t = property.transform.get();
  TransformPart* part = nullptr;
  for (auto& p : parts_)
    if (p.transform == t && p.kind == property.kind) part = &p;
  // The first axis seen for a transform and kind opens the part; later axes join it, and a
  // repeated axis overwrites the earlier value.
  if (part == nullptr) {
    parts_.push_back({t, property.kind, {0, 0, 0, 0}, {false, false, false, false}});
    part = &parts_.back();
  }
  part->values[property.axis] = value;
  part->given[property.axis] = true;
}

void AnimationPose::Apply() {
  for (const auto& part : parts_) {
    Transform& t = *part.transform;
    // Axes without a value keep what the transform holds now: animating only x of (1, 2, 3) to 5
    // writes (5, 2, 3).
    auto merge = [&](Vector3 v) {
      if (part.given[0]) v.x = part.values[0];
      if (part.given[1]) v.y = part.values[1];
      if (part.given[2]) v.z = part.values[2];
      return v;
    };
    switch (part.kind) {
      case BoundProperty::Kind::Position: t.setLocalPosition(merge(t.localPosition())); break;
      case BoundProperty::Kind::Scale: t.setLocalScale(merge(t.localScale())); break;
      case BoundProperty::Kind::Rotation: {
        // The given components are merged into the current rotation and written together, so the
        // transform is never set to a partly updated quaternion.
        Quaternion q = t.localRotation();
        if (part.given[0]) q.x = part.values[0];
        if (part.given[1]) q.y = part.values[1];
        if (part.given[2]) q.z = part.values[2];
        if (part.given[3]) q.w = part.values[3];
        t.setLocalRotation(q);
        break;
      }
      default: break;
    }
  }
  for (const auto& f : fields_) f.property->field->SetValueDirect(f.property->component.get(), rt::Box(f.value));
}

}  // namespace engine
