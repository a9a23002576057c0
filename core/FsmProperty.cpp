/*
 * Moves a value between a member, found by a text path on an engine object, and the value variable
 * that suits the member's type. Gets and sets first pass through CheckForReinitialize, which runs
 * Init when the target changed; Init leaves the member chain and PropertyType that both rely on.
 * Ordered tests map that type to a Slot. Writing takes the first fitting slot whose variable is
 * not none, while reading lets the declared type decide, or the value held when that type is
 * general. The test results stay beside the chain, so repeated calls needn't ask the type again.
 */
#include "core/FsmProperty.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/CoreTypeLookup.h"
#include "core/FsmVariable.h"
#include "core/ParameterCopy.h"
#include "core/CoreTexts.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "hosting/ReflectionUtil.h"

namespace ludomat {

namespace rt = engine::rt;
using detail::CopyVariable;
using detail::CopyVariableByValue;

namespace {

// The value variables, in the order the kind selection tests them.
enum class Slot {
  None,
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Rect,
  Quaternion,
  GameObject,
  Material,
  Texture,
  Color,
  Object,
  Array,
  Enum,
};
// Enum has to stay the last enumerator, since None at 0 and Enum at 15 give the 16 entries of
// MemberTests::writes; a slot placed after it would index past the end.
constexpr std::size_t kSlotCount = static_cast<std::size_t>(Slot::Enum) + 1;

// The member type takes a value of `type`: the same type, a base, an implemented
// interface, or System.Object.
bool Accepts(const rt::Type* member, const rt::Type* type) { return type != nullptr && member->IsAssignableFrom(*type); }

// Derives from the engine's base object type (the base type itself excluded).
bool IsEngineObjectClass(const rt::Type* type) {
  const rt::Type* base = detail::EngineObjectType();
  return base != nullptr && type->IsSubclassOf(*base);
}

struct ValueTypes {
  const rt::Type* boolean;
  const rt::Type* int32;
  const rt::Type* single;
  const rt::Type* string;
  const rt::Type* vector2;
  const rt::Type* vector3;
  const rt::Type* rect;
  const rt::Type* quaternion;
  const rt::Type* color;
};

ValueTypes CurrentValueTypes() {
  const auto& core = rt::TypeRegistry::Instance().Core();
  // The values go into ValueTypes by position and share one pointer type, so a swapped pair would
  // still build and send members to the wrong variable.
  return {core.Boolean,
          core.Int32,
          core.Single,
          core.String,
          rt::CachedCppType<engine::Vector2>(),
          rt::CachedCppType<engine::Vector3>(),
          rt::CachedCppType<engine::Rect>(),
          rt::CachedCppType<engine::Quaternion>(),
          rt::CachedCppType<engine::Color>()};
}

// Rows 1 to 8 of every column: the member types that take a plain value.
Slot PlainValueSlot(const rt::Type* type, const ValueTypes& t) {
  // The order decides for general types: a System.Object member accepts each of these rows and
  // stops at Bool, whereas a float member passes over Bool and Int and stops at Float.
  if (Accepts(type, t.boolean)) return Slot::Bool;
  if (Accepts(type, t.int32)) return Slot::Int;
  if (Accepts(type, t.single)) return Slot::Float;
  if (Accepts(type, t.string)) return Slot::String;
  if (Accepts(type, t.vector2)) return Slot::Vector2;
  if (Accepts(type, t.vector3)) return Slot::Vector3;
  if (Accepts(type, t.rect)) return Slot::Rect;
  if (Accepts(type, t.quaternion)) return Slot::Quaternion;
  return Slot::None;
}

// Rows 9 to 12: engine classes and the colour, by identity.
Slot ExactSlot(const rt::Type* type, const ValueTypes& t) {
  // Pointers are compared, so a class derived from the texture class matches none of these and is
  // left to the engine-object test of the caller.
  if (type == detail::GameObjectType()) return Slot::GameObject;
  if (type == detail::MaterialType()) return Slot::Material;
  if (type == detail::TextureType()) return Slot::Texture;
  if (type == t.color) return Slot::Color;
  return Slot::None;
}

// The GetValue column: the first matching row decides, with enumerations before engine
// objects.
Slot ReadSlot(const rt::Type* type) {
  // A box that holds nothing leads here with no type, and the None answer is how GetValue learns
  // to leave the variables alone.
  if (type == nullptr) return Slot::None;
  const ValueTypes t = CurrentValueTypes();
  if (Slot s = PlainValueSlot(type, t); s != Slot::None) return s;
  if (Slot s = ExactSlot(type, t); s != Slot::None) return s;
  if (type->IsEnum()) return Slot::Enum;
  if (type->IsArray()) return Slot::Array;
  if (IsEngineObjectClass(type)) return Slot::Object;
  return Slot::None;
}

// A row of the plain-value rows that matched only because the member's type is more
// general than the row's (System.Object, an interface): such a member is read into the
// variable of the value it actually holds.
bool MatchedByGeneralType(const rt::Type* member, Slot slot) {
  const ValueTypes t = CurrentValueTypes();
  switch (slot) {
    case Slot::Bool: return member != t.boolean;
    case Slot::Int: return member != t.int32;
    case Slot::Float: return member != t.single;
    case Slot::String: return member != t.string;
    case Slot::Vector2: return member != t.vector2;
    case Slot::Vector3: return member != t.vector3;
    case Slot::Rect: return member != t.rect;
    case Slot::Quaternion: return member != t.quaternion;
    default: return false;
  }
}

// What the kind selection needs to know of a member type, worked out once per type.
struct MemberTests {
  const rt::Type* type = nullptr;
  // Per slot: the SetValue column's test holds for the type.
  std::array<bool, kSlotCount> writes{};
  // The GetValue column's row, and whether it matched only through a general type.
  Slot read = Slot::None;
  bool general = false;
};

MemberTests Describe(const rt::Type* type) {
  MemberTests m;
  m.type = type;
  if (type == nullptr) return m;
  const ValueTypes t = CurrentValueTypes();
  // Several entries can hold at once, unlike in ReadSlot: a System.Object member gets true for all
  // eight plain slots, and SetValue then picks among them by which variable is not none.
  const auto set = [&](Slot slot, bool value) { m.writes[static_cast<std::size_t>(slot)] = value; };
  set(Slot::Bool, Accepts(type, t.boolean));
  set(Slot::Int, Accepts(type, t.int32));
  set(Slot::Float, Accepts(type, t.single));
  set(Slot::String, Accepts(type, t.string));
  set(Slot::Vector2, Accepts(type, t.vector2));
  set(Slot::Vector3, Accepts(type, t.vector3));
  set(Slot::Rect, Accepts(type, t.rect));
  set(Slot::Quaternion, Accepts(type, t.quaternion));
  set(Slot::GameObject, type == detail::GameObjectType());
  set(Slot::Material, type == detail::MaterialType());
  set(Slot::Texture, type == detail::TextureType());
  set(Slot::Color, type == t.color);
  set(Slot::Object, IsEngineObjectClass(type));
  set(Slot::Array, type->IsArray());
  set(Slot::Enum, type->IsEnum());
  m.read = ReadSlot(type);
  m.general = MatchedByGeneralType(type, m.read);
  return m;
}

// The resolved path, kept behind the root object reference the class registers, with the
// member tests of the type at its end.
class MemberChainHolder final : public rt::Object {
 public:
  explicit MemberChainHolder(MemberChain chain) : members(std::move(chain)) {}
  MemberChain members;
  MemberTests tests;
};

const MemberChain& ChainOf(const std::shared_ptr<rt::Object>& holder) {
  return static_cast<const MemberChainHolder&>(*holder).members;
}

// The tests of the member type, worked out again only when the type changed.
const MemberTests& TestsOf(const std::shared_ptr<rt::Object>& holder, const rt::Type* type) {
  auto& chain = static_cast<MemberChainHolder&>(*holder);
  // PropertyType can change while the holder stays, for example when SetPropertyName clears the
  // path, so the type is compared on each call.
  if (chain.tests.type != type) chain.tests = Describe(type);
  return chain.tests;
}

template <class T>
T UnboxExactly(const rt::Box& value) {
  T out{};
  // A mismatch throws rather than handing back the default in out, so a failed read can't
  // overwrite a variable with zero.
  if (!value.TryGet(out)) detail::ThrowInvalidCast();
  return out;
}

// A reference-typed value (none allowed) that must be an engine object of `type` (any
// engine object when `type` is none, exactly a game object when `exact`).
engine::Ref<engine::Object> ObjectValue(const rt::Box& value, const rt::Type* type, bool exact) {
  // None is a legal value for a reference member, so it becomes an empty reference before the cast
  // checks, and the variable is cleared by the read.
  if (value.IsNone()) return {};
  auto object = detail::AsEngineObject(value);
  if (!object) detail::ThrowInvalidCast();
  if (exact) {
    if (&object->GetType() != type) detail::ThrowInvalidCast();
  } else if (type != nullptr && !detail::IsInstanceOf(object.get(), type)) {
    detail::ThrowInvalidCast();
  }
  return engine::Ref<engine::Object>(std::move(object));
}

}  // namespace

FsmProperty::FsmProperty() : TargetObject(std::make_shared<FsmObject>()) { ResetParameters(); }
FsmProperty::~FsmProperty() = default;

// initialized_, cachedTarget_ and memberChain_ are not in the list and keep their defaults. The
// first CheckForReinitialize of the copy therefore runs Init, and the two objects never share a
// chain holder or its test results.
FsmProperty::FsmProperty(const FsmProperty& source)
    : engine::rt::Object(),
      TargetObject(CopyVariableByValue(source.TargetObject)),
      TargetTypeName(source.TargetTypeName),
      TargetType(source.TargetType),
      PropertyName(source.PropertyName),
      PropertyType(source.PropertyType),
      BoolParameter(CopyVariable(source.BoolParameter)),
      FloatParameter(CopyVariable(source.FloatParameter)),
      IntParameter(CopyVariable(source.IntParameter)),
      GameObjectParameter(CopyVariable(source.GameObjectParameter)),
      StringParameter(CopyVariable(source.StringParameter)),
      Vector2Parameter(CopyVariable(source.Vector2Parameter)),
      Vector3Parameter(CopyVariable(source.Vector3Parameter)),
      RectParameter(CopyVariable(source.RectParameter)),
      QuaternionParameter(CopyVariable(source.QuaternionParameter)),
      ObjectParameter(CopyVariableByValue(source.ObjectParameter)),
      MaterialParameter(CopyVariableByValue(source.MaterialParameter)),
      TextureParameter(CopyVariableByValue(source.TextureParameter)),
      ColorParameter(CopyVariable(source.ColorParameter)),
      EnumParameter(CopyVariableByValue(source.EnumParameter)),
      ArrayParameter(CopyVariable(source.ArrayParameter)),
      setProperty(source.setProperty) {}

// New variables are put in place instead of clearing the old ones, so a variable given to
// SetVariable and still held elsewhere keeps its value.
void FsmProperty::ResetParameters() {
  BoolParameter = false;
  FloatParameter = 0.0f;
  IntParameter = 0;
  GameObjectParameter = std::make_shared<FsmGameObject>(std::string_view());
  StringParameter = std::string();
  Vector2Parameter = std::make_shared<FsmVector2>();
  Vector3Parameter = std::make_shared<FsmVector3>();
  RectParameter = std::make_shared<FsmRect>();
  QuaternionParameter = std::make_shared<FsmQuaternion>();
  ObjectParameter = std::make_shared<FsmObject>();
  MaterialParameter = std::make_shared<FsmMaterial>();
  TextureParameter = std::make_shared<FsmTexture>();
  ColorParameter = std::make_shared<FsmColor>();
  EnumParameter = std::make_shared<FsmEnum>();
  ArrayParameter = std::make_shared<FsmArray>();
}

void FsmProperty::SetPropertyName(const std::string& path) {
  // Comes first, because the object type and element type set below belong to the new variables
  // and a later reset would drop them.
  ResetParameters();
  PropertyName = path;
  if (path.empty()) {
    // Init skips the lookup for an empty path and leaves an older chain in place; the null type is
    // what makes SetValue and GetValue stop.
    PropertyType = nullptr;
  } else if (TargetType != nullptr) {
    // For the path "transform.position.x" this is the type of x, not of the members on the way.
    PropertyType = ReflectionUtil::GetMemberTypeAtPath(TargetType, path);
    if (PropertyType != nullptr) {
      if (IsEngineObjectClass(PropertyType)) {
        ObjectParameter->setObjectType(PropertyType);
      } else if (PropertyType->IsArray()) {
        ArrayParameter->SetType(FsmVariable::GetVariableType(PropertyType->GetElementType()));
      }
    }
  }
  Init();
}

// --- resolution --------------------------------------------------------------------------

void FsmProperty::Init() {
  if (!TargetObject) return;
  // Set before the lookup, so a postponed or failed one also counts as done and isn't repeated on
  // each get or set until the target changes.
  initialized_ = true;
  cachedTarget_ = TargetObject->Value;

  // With a variable the path is resolved on the variable's ObjectType, even when the object it
  // holds has a more derived class. Members found only on that class don't match.
  if (TargetObject->UseVariable) {
    TargetType = TargetObject->ObjectType();
    TargetTypeName = TargetObject->TypeName;
  } else if (cachedTarget_.exists()) {
    // A literal target gives its run-time class. With neither a variable nor an object, the
    // earlier TargetType stays, so a path can still be resolved before the target exists.
    TargetType = &cachedTarget_.ptr()->GetType();
    TargetTypeName = TargetType->FullName();
  }

  if (!PropertyName.empty()) {
    if (TargetType == nullptr) {
      // No class to resolve on yet (no target so far): keep the path and the variables,
      // resolve when a target appears.
      memberChain_.reset();
      return;
    }
    std::optional<MemberChain> chain = ReflectionUtil::GetMemberInfo(TargetType, PropertyName);
    if (!chain) {
      // A segment that matches nothing on this class: the path is forgotten.
      PropertyName.clear();
      // With the path gone, later calls of Init skip the lookup, so a new target that does have
      // the member won't bring the path back; SetPropertyName has to give it again.
      PropertyType = nullptr;
      memberChain_.reset();
      ResetParameters();
      return;
    }
    // Read before the chain is moved into the holder, since the last member is taken from it.
    PropertyType = &ReflectionUtil::GetMemberUnderlyingType(*chain->back());
    memberChain_ = std::make_shared<MemberChainHolder>(std::move(*chain));
  }

  // A value entered as text for an enumeration member becomes the enumeration variable.
  if (PropertyType != nullptr && PropertyType->IsEnum() && !FsmString::IsNullOrEmpty(StringParameter)) {
    const rt::Box member = PropertyType->ParseEnum(StringParameter->ValueOrEmpty());
    auto variable = std::make_shared<FsmEnum>(std::string_view());
    variable->setEnumType(PropertyType);
    variable->setValue(member);
    EnumParameter = std::move(variable);
    // Once converted the text is dropped; otherwise the next Init would parse it again and replace
    // a value set in EnumParameter since then.
    StringParameter->Value.reset();
  }
}

void FsmProperty::CheckForReinitialize() {
  if (!TargetObject) {
    // No target variable at all: nothing to read or write.
    initialized_ = false;
    cachedTarget_.reset();
    return;
  }
  // Another object in TargetObject, or another ObjectType on a target variable, makes this false.
  // The path isn't compared, so a change to it has to go through SetPropertyName or be followed by
  // Init.
  const bool current = initialized_ && TargetObject->Value == cachedTarget_ &&
                       (!TargetObject->UseVariable || TargetType == TargetObject->ObjectType());
  if (!current) Init();
}

// --- kind selection ----------------------------------------------------------------------

std::shared_ptr<NamedVariable> FsmProperty::GetVariable() {
  CheckForReinitialize();
  const rt::Type* type = PropertyType;
  if (type == nullptr) return nullptr;
  const ValueTypes t = CurrentValueTypes();
  // Goes by the declared type alone: a System.Object member gives the bool variable here, whatever
  // value it holds.
  switch (PlainValueSlot(type, t)) {
    case Slot::Bool: return BoolParameter.shared();
    case Slot::Int: return IntParameter.shared();
    case Slot::Float: return FloatParameter.shared();
    case Slot::String: return StringParameter.shared();
    case Slot::Vector2: return Vector2Parameter.shared();
    case Slot::Vector3: return Vector3Parameter.shared();
    case Slot::Rect: return RectParameter.shared();
    case Slot::Quaternion: return QuaternionParameter.shared();
    default: break;
  }
  switch (ExactSlot(type, t)) {
    case Slot::GameObject: return GameObjectParameter.shared();
    case Slot::Material: return MaterialParameter.shared();
    case Slot::Texture: return TextureParameter.shared();
    case Slot::Color: return ColorParameter.shared();
    default: break;
  }
  if (IsEngineObjectClass(type)) return ObjectParameter.shared();
  if (type->IsArray()) return ArrayParameter.shared();
  if (type->IsEnum()) return EnumParameter.shared();
  return nullptr;
}

void FsmProperty::SetVariable(const std::shared_ptr<NamedVariable>& variable) {
  if (!variable) {
    ResetParameters();
    return;
  }
  using VT = ludomat::VariableType;
  // The variable's own kind picks the field and PropertyType isn't consulted, so a variable the
  // member can't take is stored but not written by SetValue.
  const VT kind = variable->VariableType();
  switch (kind) {
    case VT::Unknown: return;
    // The field shares the variable passed in, so GetValue later writes into the caller's object.
    // Here and below, a variable whose class doesn't match its kind leaves the field null, which
    // SetValue and GetValue skip.
    case VT::Float: FloatParameter = std::dynamic_pointer_cast<FsmFloat>(variable); return;
    case VT::Int: IntParameter = std::dynamic_pointer_cast<FsmInt>(variable); return;
    case VT::Bool: BoolParameter = std::dynamic_pointer_cast<FsmBool>(variable); return;
    case VT::GameObject: GameObjectParameter = std::dynamic_pointer_cast<FsmGameObject>(variable); return;
    case VT::String: StringParameter = std::dynamic_pointer_cast<FsmString>(variable); return;
    case VT::Vector2: Vector2Parameter = std::dynamic_pointer_cast<FsmVector2>(variable); return;
    case VT::Vector3: Vector3Parameter = std::dynamic_pointer_cast<FsmVector3>(variable); return;
    case VT::Color: ColorParameter = std::dynamic_pointer_cast<FsmColor>(variable); return;
    case VT::Rect: RectParameter = std::dynamic_pointer_cast<FsmRect>(variable); return;
    case VT::Material: MaterialParameter = std::dynamic_pointer_cast<FsmMaterial>(variable); return;
    case VT::Texture: TextureParameter = std::dynamic_pointer_cast<FsmTexture>(variable); return;
    case VT::Quaternion: QuaternionParameter = std::dynamic_pointer_cast<FsmQuaternion>(variable); return;
    case VT::Object: ObjectParameter = std::dynamic_pointer_cast<FsmObject>(variable); return;
    case VT::Array: ArrayParameter = std::dynamic_pointer_cast<FsmArray>(variable); return;
    case VT::Enum: EnumParameter = std::dynamic_pointer_cast<FsmEnum>(variable); return;
  }
  throw rt::ArgumentOutOfRangeException(std::string(texts::kKindOutOfRange) +
                                        std::to_string(static_cast<std::int32_t>(kind)));
}

// --- writing and reading the member ------------------------------------------------------

void FsmProperty::SetValue() {
  CheckForReinitialize();
  if (!cachedTarget_.exists() || !memberChain_ || PropertyType == nullptr) return;
  const rt::Type* type = PropertyType;
  const MemberTests& tests = TestsOf(memberChain_, type);
  const auto takes = [&](Slot slot, const auto& variable) {
    // IsNullOrNone comes with the type test, so the branches below can use their variable without
    // a null test of their own.
    return tests.writes[static_cast<std::size_t>(slot)] && !NamedVariable::IsNullOrNone(variable);
  };

  // The first fitting variable wins. For a System.Object member with a bool variable set to none
  // and an int variable holding 5, the bool test fails and 5 is written. If no test holds, the
  // member keeps its value; an object variable without an object does write none and so clears the
  // member.
  rt::Box value;
  if (takes(Slot::Bool, BoolParameter)) value = rt::Box(BoolParameter->Value);
  else if (takes(Slot::Int, IntParameter)) value = rt::Box(IntParameter->Value);
  else if (takes(Slot::Float, FloatParameter)) value = rt::Box(FloatParameter->Value);
  else if (takes(Slot::String, StringParameter)) value = StringParameter->RawValue();
  else if (takes(Slot::Vector2, Vector2Parameter)) value = rt::Box::From(Vector2Parameter->Value);
  else if (takes(Slot::Vector3, Vector3Parameter)) value = rt::Box::From(Vector3Parameter->Value);
  else if (takes(Slot::Rect, RectParameter)) value = rt::Box::From(RectParameter->Value);
  else if (takes(Slot::Quaternion, QuaternionParameter)) value = rt::Box::From(QuaternionParameter->Value);
  else if (takes(Slot::GameObject, GameObjectParameter)) value = rt::Box::From(GameObjectParameter->Value);
  else if (takes(Slot::Material, MaterialParameter)) value = rt::Box::From(MaterialParameter->ValueAsMaterial());
  else if (takes(Slot::Texture, TextureParameter)) value = rt::Box::From(TextureParameter->ValueAsTexture());
  else if (takes(Slot::Color, ColorParameter)) value = rt::Box::From(ColorParameter->Value);
  else if (takes(Slot::Object, ObjectParameter))
    value = ObjectParameter->Value.exists() ? rt::Box::From(ObjectParameter->Value) : rt::Box();
  else if (takes(Slot::Array, ArrayParameter)) {
    const auto& items = ArrayParameter->Values()->Items();
    // A new array is built with the member's own element type, since the variable's items are
    // boxes and can't be assigned to a float[] member as they are. The member and the variable
    // then hold separate arrays.
    value = rt::Box(rt::Array::FromItems(*type->GetElementType(), std::vector<rt::Box>(items.begin(), items.end())));
  } else if (takes(Slot::Enum, EnumParameter)) value = EnumParameter->Value();
  else return;

  rt::Box root = rt::Box::From(cachedTarget_);
  ReflectionUtil::SetMemberValue(ChainOf(memberChain_), root, value);
}

void FsmProperty::GetValue() {
  CheckForReinitialize();
  if (!cachedTarget_.exists() || !memberChain_) return;
  const MemberTests& tests = TestsOf(memberChain_, PropertyType);
  Slot slot = tests.read;
  // Returns before the member is read, so a property no variable can hold isn't called for
  // nothing.
  if (slot == Slot::None) return;

  const rt::Box root = rt::Box::From(cachedTarget_);
  const rt::Box value = ReflectionUtil::GetMemberValue(ChainOf(memberChain_), root);

  if (tests.general) {
    // A member of a general type: the value it holds picks the variable; a none value
    // changes nothing.
    slot = ReadSlot(value.GetType());
    if (slot == Slot::None) return;
  }

  // Tests only for a missing variable: unlike SetValue, a read also stores into a variable that is
  // none.
  const auto store = [](auto& variable, auto&& assign) {
    if (variable) assign(*variable);
  };
  switch (slot) {
    case Slot::Bool: store(BoolParameter, [&](FsmBool& v) { v.Value = UnboxExactly<bool>(value); }); return;
    case Slot::Int: store(IntParameter, [&](FsmInt& v) { v.Value = UnboxExactly<std::int32_t>(value); }); return;
    case Slot::Float: store(FloatParameter, [&](FsmFloat& v) { v.Value = UnboxExactly<float>(value); }); return;
    case Slot::String:
      store(StringParameter, [&](FsmString& v) {
        if (!value.IsNone() && value.Kind() != rt::BoxKind::String) detail::ThrowInvalidCast();
        v.Value = value.IsNone() ? std::nullopt : std::optional<std::string>(value.AsString());
      });
      return;
    case Slot::Vector2:
      store(Vector2Parameter, [&](FsmVector2& v) { v.Value = UnboxExactly<engine::Vector2>(value); });
      return;
    case Slot::Vector3:
      store(Vector3Parameter, [&](FsmVector3& v) { v.Value = UnboxExactly<engine::Vector3>(value); });
      return;
    case Slot::Rect: store(RectParameter, [&](FsmRect& v) { v.Value = UnboxExactly<engine::Rect>(value); }); return;
    case Slot::Quaternion:
      store(QuaternionParameter, [&](FsmQuaternion& v) { v.Value = UnboxExactly<engine::Quaternion>(value); });
      return;
    case Slot::GameObject:
      store(GameObjectParameter, [&](FsmGameObject& v) {
        v.Value = engine::Ref<engine::GameObject>::From(ObjectValue(value, detail::GameObjectType(), true).root());
      });
      return;
    case Slot::Material:
      // Unlike the game object, an instance of a derived class is accepted here and in the texture
      // case.
      store(MaterialParameter, [&](FsmMaterial& v) { v.Value = ObjectValue(value, detail::MaterialType(), false); });
      return;
    case Slot::Texture:
      store(TextureParameter, [&](FsmTexture& v) { v.Value = ObjectValue(value, detail::TextureType(), false); });
      return;
    case Slot::Color: store(ColorParameter, [&](FsmColor& v) { v.Value = UnboxExactly<engine::Color>(value); }); return;
    case Slot::Enum:
      store(EnumParameter, [&](FsmEnum& v) {
        if (value.Kind() != rt::BoxKind::Enum) detail::ThrowInvalidCast();
        v.setValue(value);
      });
      return;
    case Slot::Array:
      store(ArrayParameter, [&](FsmArray& v) {
        const auto* array =
            value.Kind() == rt::BoxKind::Object ? dynamic_cast<const rt::Array*>(value.AsObject().get()) : nullptr;
        if (array == nullptr) detail::ThrowInvalidCast();
        // The items are put into a new System.Object array, whatever the member's element type, so
        // later changes to the variable's items don't reach the member's array.
        v.setValues(rt::Array::FromItems(*rt::TypeRegistry::Instance().Core().Object, array->Items()));
      });
      return;
    case Slot::Object:
      // Passing no type accepts any engine object; the variable's own object type isn't consulted
      // here.
      store(ObjectParameter, [&](FsmObject& v) { v.Value = ObjectValue(value, nullptr, false); });
      return;
    case Slot::None: return;
  }
}

}  // namespace ludomat
