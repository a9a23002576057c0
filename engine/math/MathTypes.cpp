// The engine's maths value types, under the engine's full names, with their public
// fields in declaration order, the properties the engine exposes and their text forms.

#include <string>
#include <string_view>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Gradient.h"
#include "engine/math/Keyframe.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/math/WrapMode.h"
#include "engine/player/EngineTypes.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/math/ValueText.h"

namespace engine::rt {

namespace {
// The engine's text form of a value type, with its optional number format.
template <class T>
std::string Text(const T& value, std::string_view format) {
  // Gives each type a function of the same shape, whose address can be passed to toString below; T
  // selects the ToString overload.
  return engine::ToString(value, format);
}
}  // namespace

// Describes each type to the registry through one chain of calls. A property given a single
// accessor has only a getter, and one given two can also be set. The quoted names are independent
// of the C++ identifiers, so renaming a member in C++ does not change the name registered here.
void RegisterEngineMathTypes(TypeRegistry& reg) {
  // The three properties are computed from x and y and have no setter; the vector is changed
  // through its fields.
  reg.type<Vector2>("UnityEngine", "Vector2")
      .field("x", &Vector2::x)
      .field("y", &Vector2::y)
      .property("magnitude", &Vector2::magnitude)
      .property("sqrMagnitude", &Vector2::sqrMagnitude)
      .property("normalized", &Vector2::normalized)
      .toString(&Text<Vector2>);

  // The casts name the exact signature wanted, which settles the choice when a member name is
  // overloaded. Both chosen forms are non-const and return nothing, so they work on the vector
  // they are called on.
  reg.type<Vector3>("UnityEngine", "Vector3")
      .field("x", &Vector3::x)
      .field("y", &Vector3::y)
      .field("z", &Vector3::z)
      .property("magnitude", &Vector3::magnitude)
      .property("sqrMagnitude", &Vector3::sqrMagnitude)
      .property("normalized", &Vector3::normalized)
      .method("Normalize", static_cast<void (Vector3::*)()>(&Vector3::Normalize))
      .method("Scale", static_cast<void (Vector3::*)(const Vector3&)>(&Vector3::Scale))
      .toString(&Text<Vector3>);

  // Color converts to this type with r, g, b and a as x, y, z and w.
  reg.type<Vector4>("UnityEngine", "Vector4")
      .field("x", &Vector4::x)
      .field("y", &Vector4::y)
      .field("z", &Vector4::z)
      .field("w", &Vector4::w)
      .property("magnitude", &Vector4::magnitude)
      .property("sqrMagnitude", &Vector4::sqrMagnitude)
      .property("normalized", &Vector4::normalized)
      .toString(&Text<Vector4>);

  // eulerAngles can be set as well as read, through setEulerAngles, while normalized can only be
  // read.
  reg.type<Quaternion>("UnityEngine", "Quaternion")
      .field("x", &Quaternion::x)
      .field("y", &Quaternion::y)
      .field("z", &Quaternion::z)
      .field("w", &Quaternion::w)
      .property("eulerAngles", &Quaternion::eulerAngles, &Quaternion::setEulerAngles)
      .property("normalized", &Quaternion::normalized)
      .toString(&Text<Quaternion>);

  // linear and gamma return a converted colour and leave the original as it was. grayscale ignores
  // alpha: pure green gives 0.587.
  reg.type<Color>("UnityEngine", "Color")
      .field("r", &Color::r)
      .field("g", &Color::g)
      .field("b", &Color::b)
      .field("a", &Color::a)
      .property("grayscale", &Color::grayscale)
      .property("maxColorComponent", &Color::maxColorComponent)
      .property("linear", &Color::linear)
      .property("gamma", &Color::gamma)
      .toString(&Text<Color>);

  // The fields are bytes, unlike Color's floats. A conversion from Color truncates, so a component
  // of 0.5 becomes 127 and not 128.
  reg.type<Color32>("UnityEngine", "Color32")
      .field("r", &Color32::r)
      .field("g", &Color32::g)
      .field("b", &Color32::b)
      .field("a", &Color32::a)
      .toString(&Text<Color32>);

  // The position and size are plain fields. The nine properties each come with a setter, so a
  // rectangle can also be changed by its edges, corners or centre.
  reg.type<Rect>("UnityEngine", "Rect")
      .field("x", &Rect::x)
      .field("y", &Rect::y)
      .field("width", &Rect::width)
      .field("height", &Rect::height)
      .property("position", &Rect::position, &Rect::setPosition)
      .property("center", &Rect::center, &Rect::setCenter)
      .property("min", &Rect::min, &Rect::setMin)
      .property("max", &Rect::max, &Rect::setMax)
      .property("size", &Rect::size, &Rect::setSize)
      .property("xMin", &Rect::xMin, &Rect::setXMin)
      .property("yMin", &Rect::yMin, &Rect::setYMin)
      .property("xMax", &Rect::xMax, &Rect::setXMax)
      .property("yMax", &Rect::yMax, &Rect::setYMax)
      .toString(&Text<Rect>);

  // Only center and extents are stored, and the setters rewrite them. Setting size keeps the
  // centre, while setting min keeps max: on an axis running from -1 to 1, a min of -3 gives
  // extents 2 and centre -1.
  reg.type<Bounds>("UnityEngine", "Bounds")
      .field("center", &Bounds::center)
      .field("extents", &Bounds::extents)
      .property("size", &Bounds::size, &Bounds::setSize)
      .property("min", &Bounds::min, &Bounds::setMin)
      .property("max", &Bounds::max, &Bounds::setMax)
      .toString(&Text<Bounds>);

  // The first digit of the names changes fastest, so m00, m10, m20 and m30 come before m01. Keep
  // this sequence when editing, since fields are listed in declaration order. The properties have
  // no setters.
  reg.type<Matrix4x4>("UnityEngine", "Matrix4x4")
      .field("m00", &Matrix4x4::m00)
      .field("m10", &Matrix4x4::m10)
      .field("m20", &Matrix4x4::m20)
      .field("m30", &Matrix4x4::m30)
      .field("m01", &Matrix4x4::m01)
      .field("m11", &Matrix4x4::m11)
      .field("m21", &Matrix4x4::m21)
      .field("m31", &Matrix4x4::m31)
      .field("m02", &Matrix4x4::m02)
      .field("m12", &Matrix4x4::m12)
      .field("m22", &Matrix4x4::m22)
      .field("m32", &Matrix4x4::m32)
      .field("m03", &Matrix4x4::m03)
      .field("m13", &Matrix4x4::m13)
      .field("m23", &Matrix4x4::m23)
      .field("m33", &Matrix4x4::m33)
      .property("inverse", &Matrix4x4::inverse)
      .property("transpose", &Matrix4x4::transpose)
      .property("determinant", &Matrix4x4::determinant)
      .property("isIdentity", &Matrix4x4::isIdentity)
      .property("rotation", &Matrix4x4::rotation)
      .toString(&Text<Matrix4x4>);

  // tangentMode is listed although evaluation ignores it, so that the value is not left out of the
  // key's description. No text form is registered for this type.
  reg.type<Keyframe>("UnityEngine", "Keyframe")
      .field("time", &Keyframe::time)
      .field("value", &Keyframe::value)
      .field("inTangent", &Keyframe::inTangent)
      .field("outTangent", &Keyframe::outTangent)
      .field("tangentMode", &Keyframe::tangentMode);

  // Each name is tied to its enumerator, so the numeric values stay defined in one place. For a
  // curve, only Loop and PingPong change the sampled time; the other modes hold the end key's
  // value.
  reg.type<WrapMode>("UnityEngine", "WrapMode")
      .value("Once", WrapMode::Once)
      .value("Loop", WrapMode::Loop)
      .value("PingPong", WrapMode::PingPong)
      .value("Default", WrapMode::Default)
      .value("ClampForever", WrapMode::ClampForever)
      .value("Clamp", WrapMode::Clamp);

  // The engine's curve is reached through its properties; its keys and wrap modes are
  // its own state.
  reg.type<AnimationCurve>("UnityEngine", "AnimationCurve")
      .property("keys", [](const AnimationCurve& c) { return c.keys(); }, &AnimationCurve::setKeys)
      .property("length", &AnimationCurve::length)
      .property("preWrapMode", &AnimationCurve::preWrapMode, &AnimationCurve::setPreWrapMode)
      .property("postWrapMode", &AnimationCurve::postWrapMode, &AnimationCurve::setPostWrapMode);

  // The element type of the list that Gradient's colorKeys returns.
  reg.type<GradientColorKey>("UnityEngine", "GradientColorKey")
      .field("color", &GradientColorKey::color)
      .field("time", &GradientColorKey::time);
  // Alpha has its own key type because its keys may differ in number and time from the colour
  // keys.
  reg.type<GradientAlphaKey>("UnityEngine", "GradientAlphaKey")
      .field("alpha", &GradientAlphaKey::alpha)
      .field("time", &GradientAlphaKey::time);
  // The lambdas return the lists by value, so changing a list obtained this way does not alter the
  // gradient. Neither property has a setter and SetKeys is not registered, which leaves the keys
  // readable only through this description. Evaluate clamps its time, so -1 gives the same colour
  // as 0.
  reg.type<Gradient>("UnityEngine", "Gradient")
      .property("colorKeys", [](const Gradient& g) { return g.colorKeys(); })
      .property("alphaKeys", [](const Gradient& g) { return g.alphaKeys(); })
      .method("Evaluate", &Gradient::Evaluate);
}

}  // namespace engine::rt
