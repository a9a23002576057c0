/*
 * Implements the variables that hold one plain value each. Values come in raw through FromRaw, or
 * boxed through setRawValue, which is strict about the type for most classes, and through
 * SafeAssign where a class offers it. They go out boxed through RawValue or as text through
 * ToString. Clone passes the object itself to the class's pointer constructor, which lets the base
 * copy the name and flags and then copies the value.
 */
#include "core/SimpleVariables.h"

#include <cmath>
#include <string>

#include "core/CoreTexts.h"
#include "core/CoreTypeLookup.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Text.h"
#include "engine/scene/GameObject.h"

namespace ludomat {

namespace rt = engine::rt;

namespace {

// Exact unboxing of a value kind: anything else, none included, is an invalid cast.
template <class T>
T Unbox(const rt::Box& value) {
  // TryGet must match the type exactly: a boxed Int32 7 given to FsmFloat raises the cast error
  // and is not converted. Callers assign the result only after this returns, so a failed set
  // leaves the old value in place.
  T out{};
  if (!value.TryGet(out)) detail::ThrowInvalidCast();
  return out;
}

template <class V>
std::shared_ptr<V> MakeWith(typename V::RawType value) {
  // The empty name leaves UseVariable false, so the new variable counts as a literal and not as
  // "none".
  auto variable = std::make_shared<V>(std::string_view());
  variable->Value = std::move(value);
  return variable;
}

// The engine's text of a value type (registered with its text form).
template <class T>
std::string ValueText(const T& value) {
  // Boxing first lets the type service pick the text form, so this works only for types that it
  // knows.
  return rt::Box::From(value).ToString();
}

}  // namespace

// --- FsmFloat ----------------------------------------------------------------------------

FsmFloat::FsmFloat(const FsmFloat* source) : NamedVariable(source) {
  // Without a source the member initialiser stands, here 0. The other copy constructors below
  // follow the same pattern.
  if (source != nullptr) Value = source->Value;
}
std::shared_ptr<FsmFloat> FsmFloat::FromRaw(float value) { return MakeWith<FsmFloat>(value); }
rt::Box FsmFloat::RawValue() const { return rt::Box(Value); }
void FsmFloat::setRawValue(const rt::Box& value) { Value = Unbox<float>(value); }
void FsmFloat::SafeAssign(const rt::Box& value) {
  // Other kinds fall through both tests and change nothing. Large ints lose precision: 16777217
  // becomes 16777216, as a float has 24 significant bits.
  if (value.Kind() == rt::BoxKind::Single) Value = value.AsSingle();
  else if (value.Kind() == rt::BoxKind::Int32) Value = static_cast<float>(value.AsInt32());
}
std::shared_ptr<NamedVariable> FsmFloat::Clone() const { return std::make_shared<FsmFloat>(this); }
std::string FsmFloat::ToString() const { return rt::FormatSingle(Value); }

// --- FsmInt ------------------------------------------------------------------------------

FsmInt::FsmInt(const FsmInt* source) : NamedVariable(source) {
  if (source != nullptr) Value = source->Value;
}
std::shared_ptr<FsmInt> FsmInt::FromRaw(std::int32_t value) { return MakeWith<FsmInt>(value); }
rt::Box FsmInt::RawValue() const { return rt::Box(Value); }
void FsmInt::setRawValue(const rt::Box& value) { Value = Unbox<std::int32_t>(value); }
void FsmInt::SafeAssign(const rt::Box& value) {
  // Rounding down differs from a plain cast for negative numbers: 2.7 gives 2, but -2.5 gives -3
  // where a cast would give -2.
  if (value.Kind() == rt::BoxKind::Int32) Value = value.AsInt32();
  else if (value.Kind() == rt::BoxKind::Single) Value = rt::ToInt32(std::floor(value.AsSingle()));
}
std::shared_ptr<NamedVariable> FsmInt::Clone() const { return std::make_shared<FsmInt>(this); }
std::string FsmInt::ToString() const { return rt::FormatInt32(Value); }

// --- FsmBool -----------------------------------------------------------------------------

FsmBool::FsmBool(const FsmBool* source) : NamedVariable(source) {
  if (source != nullptr) Value = source->Value;
}
// FsmBool has no SafeAssign of its own, so calling it reaches the base and throws.
std::shared_ptr<FsmBool> FsmBool::FromRaw(bool value) { return MakeWith<FsmBool>(value); }
rt::Box FsmBool::RawValue() const { return rt::Box(Value); }
void FsmBool::setRawValue(const rt::Box& value) { Value = Unbox<bool>(value); }
std::shared_ptr<NamedVariable> FsmBool::Clone() const { return std::make_shared<FsmBool>(this); }
std::string FsmBool::ToString() const { return rt::FormatBool(Value); }

// --- FsmString ---------------------------------------------------------------------------

FsmString::FsmString(const FsmString* source) : NamedVariable(source) {
  if (source != nullptr) Value = source->Value;
}
// Passing none stores none, unlike a default-made variable, which holds the empty text.
std::shared_ptr<FsmString> FsmString::FromRaw(std::optional<std::string> value) {
  return MakeWith<FsmString>(std::move(value));
}
const std::string& FsmString::ValueOrEmpty() const noexcept {
  // Static, so that the returned reference stays valid after the call. In the other case the
  // reference points into Value and lasts only until that changes or the variable is destroyed.
  static const std::string empty;
  return Value ? *Value : empty;
}
// The order matters: the pointer is tested before its use and Value before it is read. A parameter
// that uses a variable without naming one counts as empty even if "abc" is still stored in it.
bool FsmString::IsNullOrEmpty(const FsmString* variable) noexcept {
  return variable == nullptr || variable->IsNone() || !variable->Value || variable->Value->empty();
}
rt::Box FsmString::RawValue() const { return Value ? rt::Box(*Value) : rt::Box(); }
void FsmString::setRawValue(const rt::Box& value) {
  // Unbox is not used here because none is a legal text value. RawValue returns an empty box for
  // it, so none survives a round trip.
  if (value.IsNone()) Value.reset();
  else if (value.Kind() == rt::BoxKind::String) Value = value.AsString();
  else detail::ThrowInvalidCast();
}
std::shared_ptr<NamedVariable> FsmString::Clone() const { return std::make_shared<FsmString>(this); }
std::string FsmString::ToString() const { return ValueOrEmpty(); }

// --- vectors, colour, rectangle, quaternion ----------------------------------------------

#define LUDOMAT_VALUE_VARIABLE(Class, Raw)                                                    \
  Class::Class(const Class* source) : NamedVariable(source) {                                \
    if (source != nullptr) Value = source->Value;                                            \
  }                                                                                          \
  std::shared_ptr<Class> Class::FromRaw(const Raw& value) { return MakeWith<Class>(value); } \
  rt::Box Class::RawValue() const { return rt::Box::From(Value); }                           \
  void Class::setRawValue(const rt::Box& value) { Value = Unbox<Raw>(value); }               \
  std::shared_ptr<NamedVariable> Class::Clone() const { return std::make_shared<Class>(this); }

// These five classes differ only in their raw type, so one macro writes the shared members.
// ToString stays outside because the quaternion needs a different one.
LUDOMAT_VALUE_VARIABLE(FsmVector2, engine::Vector2)
LUDOMAT_VALUE_VARIABLE(FsmVector3, engine::Vector3)
LUDOMAT_VALUE_VARIABLE(FsmColor, engine::Color)
LUDOMAT_VALUE_VARIABLE(FsmRect, engine::Rect)
LUDOMAT_VALUE_VARIABLE(FsmQuaternion, engine::Quaternion)
#undef LUDOMAT_VALUE_VARIABLE

std::string FsmVector2::ToString() const { return ValueText(Value); }
std::string FsmVector3::ToString() const { return ValueText(Value); }
std::string FsmColor::ToString() const { return ValueText(Value); }
std::string FsmRect::ToString() const { return ValueText(Value); }
// The conversion to angles affects only the text; RawValue still boxes the four stored components.
std::string FsmQuaternion::ToString() const { return ValueText(Value.eulerAngles()); }

// --- FsmGameObject -----------------------------------------------------------------------

FsmGameObject::FsmGameObject(const FsmGameObject* source) : NamedVariable(source) {
  if (source != nullptr) Value = source->Value;
}
std::shared_ptr<FsmGameObject> FsmGameObject::FromRaw(engine::Ref<engine::GameObject> value) {
  return MakeWith<FsmGameObject>(std::move(value));
}
rt::Box FsmGameObject::RawValue() const { return rt::Box::From(Value); }
// Unlike the strict setters above, a value of the wrong kind clears the variable instead of
// raising. SafeAssign forwards here, so it clears the old object too.
void FsmGameObject::setRawValue(const rt::Box& value) {
  // Exact class: GameObject is final, so a cast that succeeds names a game object.
  if (value.Kind() == rt::BoxKind::Object) Value = engine::Ref<engine::GameObject>::From(value.AsObject());
  else Value.reset();
}
std::shared_ptr<NamedVariable> FsmGameObject::Clone() const { return std::make_shared<FsmGameObject>(this); }
std::string FsmGameObject::ToString() const {
  // The exists() test comes first because the handle may outlive its object, and name() is read
  // only from a live one.
  return Value.exists() ? Value->name() : std::string(texts::kNoneText);
}

}  // namespace ludomat
