/*
 * Keeps a list variable's items in two forms: typed storage vectors, chosen by the element kind,
 * and one object array of boxed items. Load turns a storage slot into a box and Save does the
 * reverse; BuildValues runs Load over the storage, while SaveChanges runs Save and then Load on
 * each item, so both forms end up alike. Get and Set reach the boxed array alone, so a caller that
 * changes items must finish with SaveChanges for the storage to follow. Changing the kind or the
 * object type empties both forms, which is why copying sets those two before the items.
 */
#include "core/FsmArray.h"

#include <algorithm>
#include <string>

#include "core/CoreTexts.h"
#include "core/CoreTypeLookup.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace ludomat {

namespace rt = engine::rt;
using VT = ludomat::VariableType;

namespace {

const rt::Type& ObjectElementType() { return *rt::TypeRegistry::Instance().Core().Object; }

std::shared_ptr<rt::Array> NewObjectArray(std::int64_t length) {
  return rt::Array::CreateInstance(ObjectElementType(), static_cast<std::int32_t>(length));
}

std::string KindText(VT kind) { return rt::FormatInt32(static_cast<std::int32_t>(kind)); }

// Being noreturn lets SourceLength, Load and RealType end on this call without a return value. It
// is reached when the kind holds a number that none of their cases names.
[[noreturn]] void KindOutOfRange(VT kind) {
  throw rt::ArgumentOutOfRangeException("Specified argument was out of the range of valid values.\nParameter name: " +
                                        KindText(kind));
}

void LogArrayOfArrays() { engine::Debug::LogError(texts::kArrayOfArrays); }

// Save and Load index the vectors with operator[], which does no bounds check, so this has to run
// first. A storage of 3 items accepts 0 to 2.
template <class V>
void CheckIndex(const V& storage, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= storage.size())
    throw rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
}

// An item of a value kind: exactly a boxed T, or none for the kind's default.
template <class T>
T ValueItem(const rt::Box& item, const T& noneValue) {
  if (item.IsNone()) return noneValue;
  T out{};
  // No conversion is tried: a boxed integer offered to a Float array raises here, and SaveChanges
  // then stores 0 for that item.
  if (!item.TryGet(out)) detail::ThrowInvalidCast();
  return out;
}

// A null requiredType means any engine object is accepted. An object of another class gives an
// empty reference instead of an exception, so SaveChanges does not list it among the bad items.
engine::Ref<engine::Object> ObjectItem(const rt::Box& item, const rt::Type* requiredType) {
  auto object = detail::AsEngineObject(item);
  if (!object) return {};
  if (requiredType != nullptr && !detail::IsInstanceOf(object.get(), requiredType)) return {};
  return engine::Ref<engine::Object>(std::move(object));
}

engine::Ref<engine::Object> GameObjectItem(const rt::Box& item) {
  auto object = detail::AsEngineObject(item);
  if (!object || dynamic_cast<engine::GameObject*>(object.get()) == nullptr) return {};
  return engine::Ref<engine::Object>(std::move(object));
}

// An unset reference becomes a none box, so readers can rely on IsNone and never meet a box around
// an empty reference.
rt::Box BoxObject(const engine::Ref<engine::Object>& object) {
  return object.isSet() ? rt::Box(std::shared_ptr<rt::Object>(object.shared())) : rt::Box();
}

// Element types that come from the registry can be absent; raising here keeps RealType from
// dereferencing null.
const rt::Type& ArrayOf(const rt::Type* element) {
  if (element == nullptr) throw rt::InvalidOperationException("Array element type is not registered.");
  return element->MakeArrayType();
}

}  // namespace

// --- construction ------------------------------------------------------------------------

FsmArray::FsmArray(const FsmArray& source) : NamedVariable(source) {
  // The order matters: SetType clears the object type, and setObjectType clears the storage, so
  // the items must come last.
  SetType(source.elementType_);
  setObjectType(source.ObjectType());
  CopyValues(&source);
  SaveChanges();
}

FsmArray::FsmArray(const FsmArray* source) : NamedVariable(static_cast<const NamedVariable*>(source)) {
  // A null source leaves the default state: kind Unknown, no object type and no items.
  if (source == nullptr) return;
  SetType(source->elementType_);
  setObjectType(source->ObjectType());
  CopyValues(source);
  SaveChanges();
}

FsmArray::~FsmArray() = default;

std::shared_ptr<NamedVariable> FsmArray::Clone() const { return std::make_shared<FsmArray>(*this); }

// --- kind and object type ----------------------------------------------------------------

void FsmArray::ClearTypeAndStorage() {
  // values_ is left alone here, so SetType, setObjectType and Reset each call InitArray
  // afterwards; without it Values would go on returning the old items.
  objectTypeName_.clear();
  objectType_ = nullptr;
  floatValues.clear();
  intValues.clear();
  boolValues.clear();
  stringValues.clear();
  vector4Values.clear();
  objectReferences.clear();
}

void FsmArray::SetType(VT type) {
  if (type == elementType_) return;
  // The new kind must be in place before InitArray, because SourceLength picks the vector by it.
  // The vectors are empty by then, so the rebuilt array has length 0.
  elementType_ = type;
  ClearTypeAndStorage();
  InitArray();
  ConformSourceArraySize();
}

const rt::Type* FsmArray::ObjectType() const {
  if (objectType_ != nullptr) return objectType_;
  if (objectTypeName_.empty()) {
    // The fallback is chosen by kind and its name is written back, so from then on the name reads
    // as if it had been set explicitly.
    const rt::Type* fallback = elementType_ == VT::Enum ? detail::PlaceholderEnumType() : detail::EngineObjectType();
    if (fallback != nullptr) objectTypeName_ = fallback->FullName();
  }
  // A name that finds no type leaves the cache null, so the next call looks it up again instead of
  // remembering the failure.
  objectType_ = detail::GlobalType(objectTypeName_);
  return objectType_;
}

void FsmArray::setObjectType(const rt::Type* type) {
  // Compares with the cached pointer and does not resolve the name first. Passing null while
  // nothing is cached therefore returns here and keeps both the name and the items.
  if (type == objectType_) return;
  ClearTypeAndStorage();
  // With the storage just emptied, this loads no items, so no enum item is built before the new
  // object type is set below.
  InitArray();
  const rt::Type* base = detail::EngineObjectType();
  switch (elementType_) {
    case VT::Enum:
      objectType_ = type != nullptr && type->IsEnum() ? type : detail::PlaceholderEnumType();
      break;
    case VT::Object:
      if (type == nullptr) objectType_ = base;
      else if (base != nullptr && base->IsAssignableFrom(*type)) objectType_ = type;
      else objectType_ = detail::PlaceholderEnumType();
      break;
    default:
      objectType_ = type != nullptr ? type : base;
      break;
  }
  // Keeps the registered name in step with the pointer, since ObjectType resolves from the name
  // whenever the pointer is null.
  objectTypeName_ = objectType_ != nullptr ? objectType_->FullName() : std::string();
}

// --- items -------------------------------------------------------------------------------

void FsmArray::BuildValues() const {
  const std::int64_t length = SourceLength();
  // A negative length marks a kind without storage; it still gets an empty array, so Values does
  // not return null.
  if (length < 0) {
    values_ = NewObjectArray(0);
    return;
  }
  // Filled as a local and moved in at the end, so if Load raises part way, values_ keeps what it
  // had.
  auto values = NewObjectArray(length);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(length); ++i) values->SetValue(Load(i), i);
  values_ = std::move(values);
}

void FsmArray::InitArray() { BuildValues(); }

const std::shared_ptr<rt::Array>& FsmArray::Values() const {
  if (!values_) BuildValues();
  // The reference is to the member itself, so after setValues or Resize it refers to the new
  // array, not the one first seen.
  return values_;
}

void FsmArray::setValues(std::shared_ptr<rt::Array> values) { values_ = std::move(values); }

std::int32_t FsmArray::Length() const { return Values()->Length(); }

rt::Box FsmArray::Get(std::int32_t index) const { return Values()->GetValue(index); }

void FsmArray::Set(std::int32_t index, const rt::Box& item) { Values()->SetValue(item, index); }

rt::Box FsmArray::RawValue() const { return values_ ? rt::Box(std::shared_ptr<rt::Object>(values_)) : rt::Box(); }

void FsmArray::setRawValue(const rt::Box& value) {
  if (value.IsNone()) {
    // Dropping the array does not empty the variable: the next call to Values rebuilds the items
    // from the storage.
    values_.reset();
    return;
  }
  // An array of references stands in for an object array, as the runtime's covariant
  // arrays allow; arrays of values do not.
  std::shared_ptr<rt::Array> array;
  if (value.Kind() == rt::BoxKind::Object) array = std::dynamic_pointer_cast<rt::Array>(value.AsObject());
  // Both checks come before the assignment, so a rejected value leaves the current items in place.
  if (!array || array->GetElementType().IsValueType()) detail::ThrowInvalidCast();
  values_ = std::move(array);
}

// --- storage -----------------------------------------------------------------------------

std::int64_t FsmArray::SourceLength() const {
  switch (elementType_) {
    case VT::Unknown:
    case VT::Array: return -1;
    case VT::Float: return static_cast<std::int64_t>(floatValues.size());
    case VT::Int:
    case VT::Enum: return static_cast<std::int64_t>(intValues.size());
    case VT::Bool: return static_cast<std::int64_t>(boolValues.size());
    case VT::String: return static_cast<std::int64_t>(stringValues.size());
    case VT::Vector2:
    case VT::Vector3:
    case VT::Color:
    case VT::Rect:
    case VT::Quaternion: return static_cast<std::int64_t>(vector4Values.size());
    case VT::GameObject:
    case VT::Material:
    case VT::Texture:
    case VT::Object: return static_cast<std::int64_t>(objectReferences.size());
  }
  engine::Debug::LogError(std::string(texts::kUnknownElementType) + KindText(elementType_));
  KindOutOfRange(elementType_);
}

void FsmArray::ConformSourceArraySize() {
  switch (elementType_) {
    case VT::Unknown:
    case VT::Array: return;
    default: break;
  }
  // Must be read before the assigns below. If values_ was never built, Length builds it from the
  // old storage, which is the last chance to pick up those items before they are overwritten.
  const auto length = static_cast<std::size_t>(Length());
  switch (elementType_) {
    // assign overwrites existing slots as well as new ones: stored 1, 2, 3 becomes 0, 0, 0. The
    // items survive only in the boxed array until they are saved again.
    case VT::Float: floatValues.assign(length, 0.0f); return;
    case VT::Int:
    case VT::Enum: intValues.assign(length, 0); return;
    case VT::Bool: boolValues.assign(length, false); return;
    case VT::String: stringValues.assign(length, std::nullopt); return;
    case VT::Vector2:
    case VT::Vector3:
    case VT::Color:
    case VT::Rect:
    // Colours and rotations get this plain value too; their white and identity defaults are
    // written later, when Save receives a none item.
    case VT::Quaternion: vector4Values.assign(length, engine::Vector4()); return;
    case VT::GameObject:
    case VT::Material:
    case VT::Texture:
    case VT::Object: objectReferences.assign(length, engine::Ref<engine::Object>()); return;
    default: KindOutOfRange(elementType_);
  }
}

void FsmArray::Save(std::int32_t index, const rt::Box& item) {
  switch (elementType_) {
    case VT::Unknown: return;
    case VT::Array: LogArrayOfArrays(); return;
    case VT::Float: {
      CheckIndex(floatValues, index);
      floatValues[index] = ValueItem<float>(item, 0.0f);
      return;
    }
    case VT::Int: {
      CheckIndex(intValues, index);
      intValues[index] = ValueItem<std::int32_t>(item, 0);
      return;
    }
    case VT::Enum: {
      CheckIndex(intValues, index);
      // Enum items are boxed enumeration values, not boxed integers, so they go through a
      // conversion instead of the exact match in ValueItem.
      intValues[index] = detail::ConvertToInt32(item);
      return;
    }
    case VT::Bool: {
      CheckIndex(boolValues, index);
      boolValues[index] = ValueItem<bool>(item, false);
      return;
    }
    case VT::String: {
      CheckIndex(stringValues, index);
      // An item that is not text becomes none without raising, so SaveChanges does not report it.
      stringValues[index] =
          item.Kind() == rt::BoxKind::String ? std::optional<std::string>(item.AsString()) : std::nullopt;
      return;
    }
    case VT::Vector2: {
      CheckIndex(vector4Values, index);
      const auto v = ValueItem<engine::Vector2>(item, engine::Vector2());
      // Components the kind lacks are stored as 0 and ignored by Load, so (3, 4) is kept as (3, 4,
      // 0, 0).
      vector4Values[index] = engine::Vector4(v.x, v.y, 0.0f, 0.0f);
      return;
    }
    case VT::Vector3: {
      CheckIndex(vector4Values, index);
      const auto v = ValueItem<engine::Vector3>(item, engine::Vector3());
      vector4Values[index] = engine::Vector4(v.x, v.y, v.z, 0.0f);
      return;
    }
    case VT::Color: {
      CheckIndex(vector4Values, index);
      const auto c = ValueItem<engine::Color>(item, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
      vector4Values[index] = engine::Vector4(c.r, c.g, c.b, c.a);
      return;
    }
    case VT::Rect: {
      CheckIndex(vector4Values, index);
      const auto r = ValueItem<engine::Rect>(item, engine::Rect());
      vector4Values[index] = engine::Vector4(r.x, r.y, r.width, r.height);
      return;
    }
    case VT::Quaternion: {
      CheckIndex(vector4Values, index);
      const auto q = ValueItem<engine::Quaternion>(item, engine::Quaternion::identity());
      vector4Values[index] = engine::Vector4(q.x, q.y, q.z, q.w);
      return;
    }
    case VT::GameObject: {
      CheckIndex(objectReferences, index);
      objectReferences[index] = GameObjectItem(item);
      return;
    }
    case VT::Material: {
      CheckIndex(objectReferences, index);
      // The type must be tested first, because ObjectItem takes a null type as "accept anything"
      // and would let any engine object into a Material array.
      objectReferences[index] = detail::MaterialType() != nullptr ? ObjectItem(item, detail::MaterialType())
                                                                  : engine::Ref<engine::Object>();
      return;
    }
    case VT::Texture: {
      CheckIndex(objectReferences, index);
      objectReferences[index] = detail::TextureType() != nullptr ? ObjectItem(item, detail::TextureType())
                                                                 : engine::Ref<engine::Object>();
      return;
    }
    case VT::Object: {
      CheckIndex(objectReferences, index);
      // Any engine object is accepted; the item is not compared with ObjectType.
      objectReferences[index] = ObjectItem(item, nullptr);
      return;
    }
  }
  KindOutOfRange(elementType_);
}

rt::Box FsmArray::Load(std::int32_t index) const {
  switch (elementType_) {
    case VT::Unknown: return {};
    case VT::Array: LogArrayOfArrays(); return {};
    case VT::Float: CheckIndex(floatValues, index); return rt::Box(floatValues[index]);
    case VT::Int: CheckIndex(intValues, index); return rt::Box(intValues[index]);
    case VT::Enum: {
      CheckIndex(intValues, index);
      const rt::Type* type = ObjectType();
      // Covers a name that resolves to nothing or to a type that is no enumeration, so the stored
      // number can still be boxed.
      if (type == nullptr || !type->IsEnum()) type = detail::PlaceholderEnumType();
      return type->ToEnumValue(intValues[index]);
    }
    // The element of a vector<bool> is a proxy, so it is cast to a real bool before boxing.
    case VT::Bool: CheckIndex(boolValues, index); return rt::Box(static_cast<bool>(boolValues[index]));
    case VT::String: {
      CheckIndex(stringValues, index);
      const auto& s = stringValues[index];
      return s ? rt::Box(*s) : rt::Box();
    }
    case VT::Vector2: {
      CheckIndex(vector4Values, index);
      const auto& v = vector4Values[index];
      return rt::Box::From(engine::Vector2(v.x, v.y));
    }
    case VT::Vector3: {
      CheckIndex(vector4Values, index);
      const auto& v = vector4Values[index];
      return rt::Box::From(engine::Vector3(v.x, v.y, v.z));
    }
    case VT::Color: {
      CheckIndex(vector4Values, index);
      const auto& v = vector4Values[index];
      return rt::Box::From(engine::Color(v.x, v.y, v.z, v.w));
    }
    case VT::Rect: {
      CheckIndex(vector4Values, index);
      const auto& v = vector4Values[index];
      return rt::Box::From(engine::Rect(v.x, v.y, v.z, v.w));
    }
    case VT::Quaternion: {
      CheckIndex(vector4Values, index);
      const auto& v = vector4Values[index];
      return rt::Box::From(engine::Quaternion(v.x, v.y, v.z, v.w));
    }
    case VT::GameObject: {
      CheckIndex(objectReferences, index);
      const auto& o = objectReferences[index];
      // The class is tested again on reading because objectReferences is a public field and can be
      // filled without going through Save.
      return dynamic_cast<engine::GameObject*>(o.ptr()) != nullptr ? BoxObject(o) : rt::Box();
    }
    case VT::Material: {
      CheckIndex(objectReferences, index);
      const auto& o = objectReferences[index];
      return detail::IsInstanceOf(o.ptr(), detail::MaterialType()) ? BoxObject(o) : rt::Box();
    }
    case VT::Texture: {
      CheckIndex(objectReferences, index);
      const auto& o = objectReferences[index];
      return detail::IsInstanceOf(o.ptr(), detail::TextureType()) ? BoxObject(o) : rt::Box();
    }
    case VT::Object: CheckIndex(objectReferences, index); return BoxObject(objectReferences[index]);
  }
  KindOutOfRange(elementType_);
}

void FsmArray::SaveChanges() {
  // Resets the storage to the item count first, so each Save below has a slot to write to.
  ConformSourceArraySize();
  const auto& values = Values();
  const std::int32_t length = values->Length();
  std::string failures;
  for (std::int32_t i = 0; i < length; ++i) {
    const rt::Box item = values->GetValue(i);
    try {
      Save(i, item);
    } catch (const rt::SystemException&) {
      // An item the kind cannot take (a wrong class, a text that is no number for an
      // enum item). Keep going: one bad item must not cost the items after it. It is
      // stored as the kind's default, so storage and items stay alike.
      if (!failures.empty()) failures += texts::kArrayItemSeparator;
      const rt::Type* type = item.GetType();
      failures += rt::FormatInt32(i) + " (" + (type != nullptr ? type->FullName() : std::string()) + ")";
      // Still needed after the reset above: a failed colour slot holds zeros at this point, and
      // saving none turns it into white (1, 1, 1, 1).
      Save(i, rt::Box());
    }
    // For kind Unknown, Save stores nothing and Load returns none, so this clears whatever items
    // were set.
    values->SetValue(Load(i), i);
  }
  // Raised only after the loop, when storage and items already agree, so a caller that catches it
  // holds a usable array.
  if (!failures.empty()) throw rt::InvalidCastException(std::string(texts::kArrayItemsNotSaved) + failures);
}

void FsmArray::CopyValues(const FsmArray* source) {
  if (source == nullptr) return;
  Resize(source->Length());
  // Takes the source's boxed items, so changes it has not saved yet are copied as well.
  for (std::int32_t i = 0; i < source->Length(); ++i) Set(i, source->Get(i));
  SaveChanges();
}

void FsmArray::Resize(std::int32_t newLength) {
  const auto& values = Values();
  if (newLength == values->Length()) return;
  if (newLength < 1) newLength = 0;
  auto resized = NewObjectArray(newLength);
  // Going from 5 to 3 keeps items 0 to 2. Going from 2 to 4 keeps both, and slots 2 and 3 stay
  // none until SaveChanges gives them the kind's default.
  const std::int32_t kept = std::min(newLength, values->Length());
  for (std::int32_t i = 0; i < kept; ++i) resized->SetValue(values->GetValue(i), i);
  // values refers to this same member, so the copying above must be finished before the old array
  // is replaced.
  values_ = std::move(resized);
  SaveChanges();
}

void FsmArray::Reset() {
  // The element kind is not touched, so the emptied array still takes items of the same kind.
  ClearTypeAndStorage();
  InitArray();
}

const rt::Type* FsmArray::RealType() const {
  const auto& core = rt::TypeRegistry::Instance().Core();
  switch (elementType_) {
    case VT::Unknown: return nullptr;
    case VT::Array: LogArrayOfArrays(); return nullptr;
    case VT::Float: return &ArrayOf(core.Single);
    case VT::Int: return &ArrayOf(core.Int32);
    case VT::Bool: return &ArrayOf(core.Boolean);
    case VT::GameObject: return &ArrayOf(detail::GameObjectType());
    case VT::String: return &ArrayOf(core.String);
    case VT::Vector2: return &ArrayOf(rt::CachedCppType<engine::Vector2>());
    case VT::Vector3: return &ArrayOf(rt::CachedCppType<engine::Vector3>());
    case VT::Color: return &ArrayOf(rt::CachedCppType<engine::Color>());
    case VT::Rect: return &ArrayOf(rt::CachedCppType<engine::Rect>());
    case VT::Material: return &ArrayOf(detail::MaterialType());
    case VT::Texture: return &ArrayOf(detail::TextureType());
    case VT::Quaternion: return &ArrayOf(rt::CachedCppType<engine::Quaternion>());
    case VT::Object:
    // An unresolved object type gives null here, whereas the kinds that go through ArrayOf raise
    // for a missing element type.
    case VT::Enum: return ObjectType() != nullptr ? &ObjectType()->MakeArrayType() : nullptr;
  }
  KindOutOfRange(elementType_);
}

bool FsmArray::TestTypeConstraint(VT type, const rt::Type* objectType) const {
  if (type == VT::Unknown) return true;
  if (type != elementType_) return false;
  // The object type must be identical; a derived or base class does not match. Passing null
  // accepts any object type once the kind agrees.
  if (ObjectType() == objectType) return true;
  return objectType == nullptr;
}

std::string FsmArray::ToString() const {
  std::string text;
  const auto& values = Values();
  for (std::int32_t i = 0; i < values->Length(); ++i) {
    if (i > 0) text += texts::kArrayItemSeparator;
    const rt::Box item = values->GetValue(i);
    if (item.IsNone()) {
      text += texts::kArrayNoneItem;
    } else if (auto object = detail::AsEngineObject(item); object && !object->isDestroyed()) {
      text += object->name();
    } else {
      // Destroyed engine objects also end up here, so their name is not read.
      text += item.ToString();
    }
  }
  // Tests the joined text, not the item count, so an array holding one empty string also gives the
  // fixed text.
  return text.empty() ? std::string(texts::kArrayEmpty) : text;
}

}  // namespace ludomat
