/*
 * Rebuilds action fields from a store's parallel lists: an entry index i gives a position p, and p
 * points into the list of the value's kind or into the byte cache. LoadFieldInPlace writes
 * straight to a member's address in the form FormOf chose, while LoadActionField takes a boxed
 * value through Read and ReadGeneral. Variables that carry a name are swapped for the running
 * machine's variable of that name. Items of arrays and nested objects follow their owner's entry,
 * and the store's ParamCursor tracks them, so entries must be read in order.
 */
#include "hosting/StoredValueReader.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "core/Fsm.h"
#include "core/FsmAnimationCurve.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmEventTarget.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmProperty.h"
#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/FunctionCallParams.h"
#include "core/GuiLayoutOptionParam.h"
#include "core/SimpleVariables.h"
#include "core/VariableOverride.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/scene/Object.h"
#include "hosting/ActionParamData.h"
#include "hosting/FsmTemplate.h"
#include "hosting/FsmByteConvert.h"
#include "hosting/ParamDataType.h"
#include "hosting/RebuildTexts.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/TemplateControl.h"

namespace ludomat {

namespace rt = engine::rt;
using P = ParamDataType;
using Convert = FsmByteConvert;

namespace {

// The machine is checked where it is needed, not on construction: plain numbers and unnamed listed
// variables can be read without one.
const Fsm& NeedFsm(const Fsm* fsm) {
  if (fsm == nullptr) throw rt::NullReferenceException(std::string(texts::kNoMachine));
  return *fsm;
}

// A machine without a variable set raises the same error as no machine at all.
const FsmVariableSet& NeedVariables(const Fsm* fsm) {
  const Fsm& machine = NeedFsm(fsm);
  if (machine.Variables == nullptr) throw rt::NullReferenceException(std::string(texts::kNoMachine));
  return *machine.Variables;
}

template <class T>
rt::Box BoxOf(std::shared_ptr<T> object) {
  // A null pointer becomes an empty box, so callers can pass a missing object on without a test.
  return object != nullptr ? rt::Box(std::static_pointer_cast<rt::Object>(std::move(object))) : rt::Box();
}

// A variable held by a record, replaced by the machine's variable of its name when it has
// one. Records may leave a variable out (a call's object parameter after its reset): it
// stays out.
template <class V, class Getter>
void Resolve(Var<V>& variable, const Fsm* fsm, Getter get) {
  // The record's own pointer is replaced, and the record usually belongs to the store, so the
  // store sees the change too. A parameter named "speed" ends up as the machine's "speed"
  // variable; an unnamed one needs no machine and is at most emptied.
  if (variable == nullptr) return;
  if (!variable->Name.empty()) variable = (NeedVariables(fsm).*get)(variable->Name);
  else variable->EmptyIfNone();
}

// A loaded variable that uses a variable but names none reads as its kind's empty value.
void EmptyIfNone(const rt::Box& value) {
  // Plain values and objects that are not variables pass through untouched.
  if (value.Kind() != rt::BoxKind::Object) return;
  if (auto* variable = dynamic_cast<NamedVariable*>(value.AsObject().get())) variable->EmptyIfNone();
}

// Expects a local named fsm at the place of use. Member and getter must agree on the variable
// class, or the call does not compile.
#define LUDOMAT_RESOLVE(record, member, getter) Resolve((record).member, fsm, &FsmVariableSet::getter)

// A variable member left out of this list would keep its stored value and not follow the machine's
// variable, so a new one must be added here.
void ResolveCallParams(FunctionCallParams& c, const Fsm* fsm) {
  LUDOMAT_RESOLVE(c, BoolParameter, GetFsmBool);
  LUDOMAT_RESOLVE(c, FloatParameter, GetFsmFloat);
  LUDOMAT_RESOLVE(c, GameObjectParameter, GetFsmGameObject);
  LUDOMAT_RESOLVE(c, IntParameter, GetFsmInt);
  LUDOMAT_RESOLVE(c, MaterialParameter, GetFsmMaterial);
  LUDOMAT_RESOLVE(c, ObjectParameter, GetFsmObject);
  LUDOMAT_RESOLVE(c, QuaternionParameter, GetFsmQuaternion);
  LUDOMAT_RESOLVE(c, RectParameter, GetFsmRect);
  LUDOMAT_RESOLVE(c, StringParameter, GetFsmString);
  LUDOMAT_RESOLVE(c, TextureParameter, GetFsmTexture);
  LUDOMAT_RESOLVE(c, Vector2Parameter, GetFsmVector2);
  LUDOMAT_RESOLVE(c, Vector3Parameter, GetFsmVector3);
  // The colour parameter is bound like the others.
  LUDOMAT_RESOLVE(c, ColorParameter, GetFsmColor);
  LUDOMAT_RESOLVE(c, EnumParameter, GetFsmEnum);
  LUDOMAT_RESOLVE(c, ArrayParameter, GetFsmArray);
}

// As for call parameters, with the target object resolved in the same way.
void ResolveProperty(FsmProperty& p, const Fsm* fsm) {
  LUDOMAT_RESOLVE(p, TargetObject, GetFsmObject);
  LUDOMAT_RESOLVE(p, BoolParameter, GetFsmBool);
  LUDOMAT_RESOLVE(p, FloatParameter, GetFsmFloat);
  LUDOMAT_RESOLVE(p, GameObjectParameter, GetFsmGameObject);
  LUDOMAT_RESOLVE(p, IntParameter, GetFsmInt);
  LUDOMAT_RESOLVE(p, MaterialParameter, GetFsmMaterial);
  LUDOMAT_RESOLVE(p, ObjectParameter, GetFsmObject);
  LUDOMAT_RESOLVE(p, QuaternionParameter, GetFsmQuaternion);
  LUDOMAT_RESOLVE(p, RectParameter, GetFsmRect);
  LUDOMAT_RESOLVE(p, StringParameter, GetFsmString);
  LUDOMAT_RESOLVE(p, TextureParameter, GetFsmTexture);
  LUDOMAT_RESOLVE(p, ColorParameter, GetFsmColor);
  LUDOMAT_RESOLVE(p, Vector2Parameter, GetFsmVector2);
  LUDOMAT_RESOLVE(p, Vector3Parameter, GetFsmVector3);
  LUDOMAT_RESOLVE(p, EnumParameter, GetFsmEnum);
  LUDOMAT_RESOLVE(p, ArrayParameter, GetFsmArray);
}

// Unlike OwnerRef, this looks up the nested game object by name whatever the owner option says.
void ResolveEventTarget(FsmEventTarget& t, const Fsm* fsm) {
  LUDOMAT_RESOLVE(t, excludeSelf, GetFsmBool);
  if (t.gameObject != nullptr) LUDOMAT_RESOLVE(*t.gameObject, GameObject, GetFsmGameObject);
  LUDOMAT_RESOLVE(t, fsmName, GetFsmString);
  LUDOMAT_RESOLVE(t, sendToChildren, GetFsmBool);
}

#undef LUDOMAT_RESOLVE

// Each override's target becomes the template machine's variable of its name (when the
// target names one), and its value holder, when the holder's variable names one, is bound
// to the running machine's variable of the holder's name.
void ResolveTemplateControl(TemplateControl& control, const Fsm* fsm) {
  // Without a template the overrides' targets stay as stored, but their value holders are still
  // bound below.
  const Fsm* templateMachine = control.Template.exists() ? control.Template.ptr()->fsm.get() : nullptr;
  for (const auto& item : control.VariableOverrides) {
    if (item == nullptr) continue;
    // The target is searched in the template's variables, whereas the value holder further down is
    // searched in the running machine's. The two sets may hold different variables of the same
    // name.
    if (templateMachine != nullptr && templateMachine->Variables != nullptr && item->Variable != nullptr &&
        item->Variable->UsesVariable())
      item->Variable = templateMachine->Variables->FindVariable(item->Variable->Name);
    if (item->FsmVar == nullptr) continue;
    const std::shared_ptr<NamedVariable> held = item->FsmVar->NamedVar();
    if (held != nullptr && held->UsesVariable())
      item->FsmVar->setNamedVar(NeedVariables(fsm).FindVariable(item->FsmVar->VariableName));
  }
}

// The list entry at p, or none when the list does not reach p (the versioned kinds).
template <class T>
const std::shared_ptr<T>& EntryIfPresent(const ActionParamData::Vars<T>& list, std::int32_t p) {
  // The function returns a reference, so "none" needs an object that outlives the call.
  static const std::shared_ptr<T> kNone;
  if (!list.has_value() || p >= static_cast<std::int32_t>(list->size())) return kNone;
  return ActionParamData::At(list, p, "variables");
}

// Named entries of the typed lists, shared between stores. Once the rebuild has given an
// action the machine's variable of an entry's name, the entry only keeps what the store
// persists (name, tooltip, flags and the value stored with it), and a scene of many alike
// machines holds the same entries many times over. An entry that only its store holds is
// swapped for an equal one that other stores hold already: nobody else can tell the
// difference, and the stores' writers replace entries rather than edit them. Entries held
// elsewhere too (by an action, by the machine) are left alone.
template <class V>
class SharedEntries {
 public:
  // The caller must pass the store's own pointer by reference. A copy would raise the use count to
  // 2 and the entry would be left alone.
  static void Share(std::shared_ptr<V>& entry) {
    if (entry == nullptr || entry.use_count() != 1 || !entry->UsesVariable()) return;
    const std::string key = KeyOf(*entry);
    // There is one mutex and one table per variable class, so stores loaded on different threads
    // wait for each other only within a kind.
    static std::mutex mutex;
    static SharedEntries table;
    const std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = table.entries_.try_emplace(key);
    if (!added) {
      // The key can outlast its entry: when the weak pointer has expired, this entry takes over
      // the place below.
      if (std::shared_ptr<V> shared = it->second.lock()) {
        entry = std::move(shared);
        return;
      }
    }
    // Held weakly, so the table does not keep an entry alive once the stores have dropped it.
    it->second = entry;
    // Entries of dropped stores go in a sweep once the table has doubled since the last.
    if (table.entries_.size() >= 2 * table.swept_) {
      std::erase_if(table.entries_, [](const auto& item) { return item.second.expired(); });
      // With 100 live entries after a sweep the next one comes at 200. The floor of 64 puts it at
      // 128 when few are left, so small tables are not swept on every insertion.
      table.swept_ = table.entries_.size() < 64 ? 64 : table.entries_.size();
    }
  }

 private:
  // Everything the store keeps of an entry, bytes for its value.
  static std::string KeyOf(const V& entry) {
    // Short names make keys that need no allocation of their own.
    std::string key = entry.Name;
    // The separator keeps name "ab" with tooltip "c" apart from name "a" with tooltip "bc".
    key += '\0';
    key += entry.Tooltip;
    key += '\0';
    // The three flags share one byte: UseVariable and NetworkSync without ShowInInspector give 1 +
    // 4 = 5. A new flag that the store keeps needs its own bit, or entries that differ in it would
    // be merged.
    key += static_cast<char>((entry.UseVariable ? 1 : 0) | (entry.ShowInInspector ? 2 : 0) | (entry.NetworkSync ? 4 : 0));
    if constexpr (std::is_same_v<V, FsmString>) {
      // The marker keeps an empty text apart from no text.
      key += entry.Value.has_value() ? '1' : '0';
      if (entry.Value.has_value()) key += *entry.Value;
    } else {
      // The key takes the value's raw bytes, which is valid only for trivially copyable types.
      // Equality is therefore bitwise: 0.0f and -0.0f get different keys and are not merged.
      static_assert(std::is_trivially_copyable_v<decltype(entry.Value)>);
      key.append(reinterpret_cast<const char*>(&entry.Value), sizeof entry.Value);
    }
    return key;
  }

  std::unordered_map<std::string, std::weak_ptr<V>> entries_;
  std::size_t swept_ = 64;
};

// The kinds whose entries are shared: the plain-valued variables of one final class.
template <class V>
constexpr bool kSharedKind = std::is_same_v<V, FsmFloat> || std::is_same_v<V, FsmInt> || std::is_same_v<V, FsmBool> ||
                             std::is_same_v<V, FsmVector2> || std::is_same_v<V, FsmVector3> ||
                             std::is_same_v<V, FsmColor> || std::is_same_v<V, FsmRect> ||
                             std::is_same_v<V, FsmQuaternion> || std::is_same_v<V, FsmString>;

// A named entry of a store's list, shared as above after its machine variable is found.
// The lists are the reader's own store's, which it holds for writing.
template <class V>
void ShareNamedEntry(const std::shared_ptr<V>& entry) {
  // For other kinds this compiles to nothing, so the generic readers can call it without knowing
  // the kind.
  if constexpr (kSharedKind<V>) SharedEntries<V>::Share(const_cast<std::shared_ptr<V>&>(entry));
}

}  // namespace

// bytes_ is a view into the store's cache, so the store must outlive the reader and its cache must
// not be resized or replaced meanwhile.
StoredValueReader::StoredValueReader(ActionParamData& store, const Fsm* fsm) : store_(store), fsm_(fsm) {
  if (store_.BytesCache.has_value()) bytes_ = std::span<const std::uint8_t>(*store_.BytesCache);
}

namespace {
// Gives the index after entry i and everything nested in it. An array of two floats at index 4
// owns entries 5 and 6, so the result is 7; a plain float at 4 gives 5.
std::int32_t EndOfEntry(const ActionParamData& s, std::int32_t i, std::int32_t end, int depth) {
  if (depth > StoredValueReader::kMaxDepth) throw rt::InvalidOperationException(std::string(texts::kNestingTooDeep));
  const P code = ActionParamData::At(s.ParamCodes, i, "ParamCodes");
  std::int64_t count = 0;
  // These two kinds own the entries that follow them; an entry of another kind stands alone, with
  // a count of 0.
  if (code == P::PlainArray || code == P::NestedObject) {
    const std::int32_t p = ActionParamData::At(s.ParamPositions, i, "ParamPositions");
    count = code == P::PlainArray ? ActionParamData::At(s.ArrayLengths, p, "ArrayLengths")
                                  : ActionParamData::At(s.ClassFieldCounts, p, "ClassFieldCounts");
  }
  // A nested entry takes at least one slot, so with i = 4 and end = 7 a count above 2 cannot be
  // right. The sum is done in 64 bits so that it cannot overflow.
  if (count < 0 || count > static_cast<std::int64_t>(end) - i - 1)
    throw rt::ArgumentOutOfRangeException(std::string(texts::kStoredCountError) + std::to_string(count));
  std::int32_t next = i + 1;
  for (std::int64_t n = 0; n < count; ++n) {
    // The first check is not enough, as nested items may own entries themselves. With two slots
    // left and a count of 2, a first item that is an array of one uses up both.
    if (next >= end) throw rt::ArgumentOutOfRangeException(std::string(texts::kStoredCountError) + std::to_string(count));
    next = EndOfEntry(s, next, end, depth + 1);
  }
  return next;
}
}  // namespace

std::int32_t StoredValueReader::EntryEnd(const ActionParamData& store, std::int32_t index, std::int32_t end) {
  return EndOfEntry(store, index, end, 0);
}

// Measures from ParamCursor, which must stand on the owner's entry when this is called. With 10
// positions and the cursor at 6, at most 3 entries can follow.
void StoredValueReader::CheckCount(std::int64_t count) const {
  const std::int64_t remaining = static_cast<std::int64_t>(store_.ParamPositions.size()) - store_.ParamCursor - 1;
  if (count < 0 || count > remaining)
    throw rt::ArgumentOutOfRangeException(std::string(texts::kStoredCountError) + std::to_string(count));
}

// When Read returns false the field keeps the value it had, which differs from an empty box with
// true: that one is stored.
void StoredValueReader::LoadActionField(rt::Box& target, const rt::FieldInfo& field, std::int32_t index) {
  rt::Box value;
  if (!Read(field.FieldType(), index, Target::Field, value)) return;
  EmptyIfNone(value);
  field.SetValue(target, value);
}

void StoredValueReader::LoadArrayElement(rt::Array& array, const rt::Type& elementType, std::int32_t element,
                                         std::int32_t index) {
  // An element or entry out of range is passed over without an error, and the element keeps its
  // initial value.
  if (element < 0 || element >= array.Length() || index < 0 || index >= store_.GetParamCount()) return;
  rt::Box value;
  // False here means a missing object or a nested array; the slot is left as the array was
  // created.
  if (!Read(elementType, index, Target::Element, value)) return;
  EmptyIfNone(value);
  array.SetValue(value, element);
}

// --- the values of the exact kinds ---------------------------------------------------------

std::int32_t StoredValueReader::DataVersion() const { return NeedFsm(fsm_).DataVersion; }

// Indexed by the entry i, not by its position p: the byte length belongs to the entry.
std::int32_t StoredValueReader::ByteCount(std::int32_t i) const {
  return ActionParamData::At(store_.ParamByteCounts, i, "ParamByteCounts");
}

// The meaning of p depends on the version. From version 2, when there are texts, it is an index
// into them; otherwise it is an offset into the bytes, and the entry's byte count gives the
// length.
std::string StoredValueReader::TextFromStore(std::int32_t i, std::int32_t p) const {
  if (DataVersion() >= 2 && store_.Texts.has_value() && !store_.Texts->empty())
    return ActionParamData::At(store_.Texts, p, "Texts");
  return Convert::ReadText(bytes_, p, ByteCount(i));
}

// Versioned kinds: byte form below data version 2, else the kind's list.
template <class V>
std::shared_ptr<V> StoredValueReader::Versioned(const ActionParamData::Vars<V>& list, Unpack<V> unpack, Getter<V> get,
                                                std::int32_t i, std::int32_t p) const {
  // In this form p is a byte offset. The unpacker receives the machine itself, so no name is
  // looked up here.
  if (DataVersion() < 2) return unpack(fsm_, bytes_, p, ByteCount(i));
  if (const std::shared_ptr<V>& entry = EntryIfPresent(list, p)) {
    // An unnamed entry is handed out as it is, not copied, so the action and the store then hold
    // the same object.
    if (entry->Name.empty()) return entry;
    std::shared_ptr<V> variable = (NeedVariables(fsm_).*get)(entry->Name);
    // The variable to return is already in hand, so swapping the store's entry for a shared one
    // does not affect the result.
    ShareNamedEntry(entry);
    return variable;
  }
  return std::make_shared<V>();
}

// Listed kinds: the entry itself, a new variable for none, the machine's for a name.
template <class V>
std::shared_ptr<V> StoredValueReader::Listed(const ActionParamData::Vars<V>& list, Getter<V> get, const char* name,
                                             std::int32_t p) const {
  // Unlike Versioned, this has no fallback for a list that ends before p: such a position goes to
  // At, with the list's name.
  const std::shared_ptr<V>& entry = ActionParamData::At(list, p, name);
  if (entry == nullptr) return std::make_shared<V>();
  if (entry->Name.empty()) return entry;
  std::shared_ptr<V> variable = (NeedVariables(fsm_).*get)(entry->Name);
  ShareNamedEntry(entry);
  return variable;
}

// Material and texture variables are plain object entries: a copy of their own kind.
template <class V>
std::shared_ptr<V> StoredValueReader::ObjectCopy(Getter<V> get, std::int32_t p) const {
  // Both kinds are stored among the object variables, so the entry has the base class and cannot
  // be returned as a V.
  const std::shared_ptr<FsmObject>& entry = ActionParamData::At(store_.ObjectVars, p, "ObjectVars");
  if (entry == nullptr) return std::make_shared<V>();
  if (!entry->Name.empty()) return (NeedVariables(fsm_).*get)(entry->Name);
  auto copy = std::make_shared<V>();
  // Assigns the FsmObject part alone: the copy stays a V, and what V adds keeps its constructor's
  // values. Changes to the copy do not reach the store, unlike with Listed.
  static_cast<FsmObject&>(*copy) = *entry;
  return copy;
}

std::shared_ptr<FsmFloat> StoredValueReader::FloatVariable(std::int32_t i, std::int32_t p) const {
  // Floats log an error and give a new variable where the other versioned kinds would throw for a
  // missing machine.
  if (fsm_ == nullptr) {
    engine::Debug::LogError(texts::kFloatWithoutFsm);
    return std::make_shared<FsmFloat>();
  }
  // Must come before Versioned, which needs a byte count for data below version 2.
  if (fsm_->DataVersion < 2 && store_.ParamByteCounts.empty()) {
    engine::Debug::LogError(std::string(texts::kNoByteCounts) + std::to_string(fsm_->DataVersion));
    return std::make_shared<FsmFloat>();
  }
  return Versioned(store_.FloatVars, &Convert::UnpackFsmFloat, &FsmVariableSet::GetFsmFloat, i, p);
}

std::shared_ptr<FsmEvent> StoredValueReader::Event(std::int32_t i, std::int32_t p) const {
  // The event's name is read in place from the texts, copied only from the byte form.
  if (DataVersion() >= 2 && store_.Texts.has_value() && !store_.Texts->empty()) {
    const std::string& name = ActionParamData::At(store_.Texts, p, "Texts");
    // An empty name means no event, and the field is then set to null. Other names go through
    // GetFsmEvent.
    return name.empty() ? nullptr : FsmEvent::GetFsmEvent(name);
  }
  const std::string name = Convert::ReadText(bytes_, p, ByteCount(i));
  return name.empty() ? nullptr : FsmEvent::GetFsmEvent(name);
}

// The result is the store's own record, changed in place. With option 0 a stored game object
// variable is not looked up even if it has a name, only emptied when it names none.
std::shared_ptr<FsmOwnerRef> StoredValueReader::OwnerRef(std::int32_t p) const {
  std::shared_ptr<FsmOwnerRef> entry = ActionParamData::At(store_.OwnerRefs, p, "OwnerRefs");
  if (entry == nullptr) {
    entry = std::make_shared<FsmOwnerRef>();
  } else if (entry->OwnerOption != 0) {
    Resolve(entry->GameObject, fsm_, &FsmVariableSet::GetFsmGameObject);
  } else if (entry->GameObject != nullptr) {
    entry->GameObject->EmptyIfNone();
  }
  return entry;
}

std::shared_ptr<FsmEventTarget> StoredValueReader::EventTarget(std::int32_t p) const {
  std::shared_ptr<FsmEventTarget> entry = ActionParamData::At(store_.EventTargets, p, "EventTargets");
  if (entry == nullptr) {
    entry = std::make_shared<FsmEventTarget>();
    // Parameters are reset for a new target alone; a stored one keeps its parameters and has its
    // variables resolved.
    entry->ResetParameters();
  } else {
    ResolveEventTarget(*entry, fsm_);
  }
  return entry;
}

// A stored curve is shared with the action, not copied, so an edit through one shows in the other.
std::shared_ptr<FsmAnimationCurve> StoredValueReader::Curve(std::int32_t p) const {
  const std::shared_ptr<FsmAnimationCurve>& entry = ActionParamData::At(store_.Curves, p, "Curves");
  return entry != nullptr ? entry : std::make_shared<FsmAnimationCurve>();
}

// Works on the store's own holder. A name binds it to the machine's variable; without a name its
// value is cleared, except for type Unknown, which is left as it is.
std::shared_ptr<FsmVariable> StoredValueReader::AnyVariable(std::int32_t p) const {
  std::shared_ptr<FsmVariable> entry = ActionParamData::At(store_.AnyVars, p, "AnyVars");
  if (entry == nullptr) entry = std::make_shared<FsmVariable>();
  else if (!entry->VariableName.empty()) entry->setNamedVar(NeedVariables(fsm_).FindVariable(entry->VariableName));
  // A holder naming none holds its kind's empty value.
  else if (entry->IsNone() && entry->Type() != VariableType::Unknown) entry->SetValue(rt::Box());
  return entry;
}

// --- fields written in place --------------------------------------------------------------

namespace {

// Compares the text, not the pointer: two modules may each hold their own copy of a type's name.
template <class T>
bool IsCpp(const rt::FieldInfo& field) {
  return std::strcmp(field.Access().CppTypeName(), typeid(T).name()) == 0;
}

// A loaded variable goes into its field as the boxed path leaves it: emptied when it uses
// a variable but names none.
template <class V>
void PlaceVariable(void* address, std::shared_ptr<V> variable) {
  // Keeps this path in step with LoadActionField, which calls EmptyIfNone on the boxed value. The
  // address must hold a constructed Var of this exact kind, as it is assigned to and not built.
  if (variable != nullptr) variable->EmptyIfNone();
  *static_cast<Var<V>*>(address) = Var<V>(std::move(variable));
}

// Places the variable, then offers the store's entry at p for sharing: an action read from
// the scene file holds the store's entries until its fields take the machine's variables,
// so the entry was not yet the store's alone when the variable was found.
template <class V>
void PlaceThenShare(void* address, std::shared_ptr<V> variable, const ActionParamData::Vars<V>& list,
                    std::int32_t p) {
  // Moving the variable in first releases what the field held before, which may be the very entry
  // at p. In the other order the use count would still be 2 and nothing would be shared.
  PlaceVariable(address, std::move(variable));
  // In data below version 2 the p of a versioned kind is a byte offset and may lie past the list,
  // so the lookup has to be the one that checks the end.
  ShareNamedEntry(EntryIfPresent(list, p));
}

// For values that need no emptying. As with variables, the address must hold a live T.
template <class T>
void Place(void* address, T value) {
  *static_cast<T*>(address) = std::move(value);
}

}  // namespace

// Chooses how a field can be written without boxing. Both the registered type and the C++ type of
// the member must match; in doubt the answer is Boxed, and such a field must go through
// LoadActionField. The choice depends on the field and not on the stored data.
StoredValueReader::FieldForm StoredValueReader::FormOf(const rt::FieldInfo& field) {
  using F = FieldForm;
  // A static field has no place inside the instance, and a negative offset gives no address to
  // write to.
  if (field.IsStatic() || field.Access().Offset() < 0) return F::Boxed;
  const rt::Type& type = field.FieldType();
  // No exact kind leaves enumerations as the one case that can still be written in place. Their
  // size must be four bytes, since that is what LoadFieldInPlace copies.
  const auto exact = ExactParamDataType(type);
  if (!exact) {
    // An enumeration of the field's own C++ type (32 bits, as every registered one).
    if (type.IsEnum() && field.Access().Size() == sizeof(std::int32_t) &&
        std::strcmp(field.Access().CppTypeName(), type.CppType().name()) == 0)
      return F::Enum;
    return F::Boxed;
  }
  // The kind tells what is stored, not how the member is declared. Writing a Var<FsmFloat> over a
  // member of another C++ type would corrupt the object, so a mismatch falls back to boxing.
  const auto form = [](F candidate, bool matches) { return matches ? candidate : F::Boxed; };
  switch (*exact) {
    case P::FsmFloat: return form(F::FloatVar, IsCpp<Var<FsmFloat>>(field));
    case P::FsmInt: return form(F::IntVar, IsCpp<Var<FsmInt>>(field));
    case P::FsmBool: return form(F::BoolVar, IsCpp<Var<FsmBool>>(field));
    case P::FsmVector2: return form(F::Vector2Var, IsCpp<Var<FsmVector2>>(field));
    case P::FsmVector3: return form(F::Vector3Var, IsCpp<Var<FsmVector3>>(field));
    case P::FsmRect: return form(F::RectVar, IsCpp<Var<FsmRect>>(field));
    case P::FsmQuaternion: return form(F::QuaternionVar, IsCpp<Var<FsmQuaternion>>(field));
    case P::FsmColor: return form(F::ColorVar, IsCpp<Var<FsmColor>>(field));
    case P::FsmString: return form(F::StringVar, IsCpp<Var<FsmString>>(field));
    case P::FsmGameObject: return form(F::GameObjectVar, IsCpp<Var<FsmGameObject>>(field));
    case P::FsmObject: return form(F::ObjectVar, IsCpp<Var<FsmObject>>(field));
    case P::FsmMaterial: return form(F::MaterialVar, IsCpp<Var<FsmMaterial>>(field));
    case P::FsmTexture: return form(F::TextureVar, IsCpp<Var<FsmTexture>>(field));
    case P::FsmArray: return form(F::ArrayVar, IsCpp<Var<FsmArray>>(field));
    case P::FsmEnum: return form(F::EnumVar, IsCpp<Var<FsmEnum>>(field));
    case P::FsmEvent: return form(F::Event, IsCpp<std::shared_ptr<FsmEvent>>(field));
    case P::FsmOwnerRef: return form(F::OwnerRef, IsCpp<std::shared_ptr<FsmOwnerRef>>(field));
    case P::FsmEventTarget: return form(F::EventTarget, IsCpp<std::shared_ptr<FsmEventTarget>>(field));
    case P::FsmAnimationCurve: return form(F::Curve, IsCpp<std::shared_ptr<FsmAnimationCurve>>(field));
    case P::FsmVariable: return form(F::AnyVariable, IsCpp<std::shared_ptr<FsmVariable>>(field));
    case P::PlainBool: return form(F::Bool, IsCpp<bool>(field));
    case P::PlainFloat: return form(F::Float, IsCpp<float>(field));
    case P::PlainInt: return form(F::Int, IsCpp<std::int32_t>(field));
    case P::PlainString: return form(F::Text, IsCpp<std::string>(field));
    // Kinds such as call parameters, properties, template controls and the plain vectors, colours
    // and rectangles have no in-place form.
    default: return F::Boxed;
  }
}

// The form must come from FormOf for the very field at this address: the casts below trust it and
// check nothing. The values come from the same helpers as in Read, so a change to how a kind is
// read belongs in both switches.
void StoredValueReader::LoadFieldInPlace(void* address, FieldForm form, std::int32_t i) {
  using F = FieldForm;
  ActionParamData& s = store_;
  const std::int32_t p = ActionParamData::At(s.ParamPositions, i, "ParamPositions");
  switch (form) {
    // Uses FloatVariable and not Versioned directly, to keep its checks for a missing machine or
    // missing byte counts.
    case F::FloatVar: return PlaceThenShare(address, FloatVariable(i, p), s.FloatVars, p);
    case F::IntVar: return PlaceThenShare(address, Versioned(s.IntVars, &Convert::UnpackFsmInt, &FsmVariableSet::GetFsmInt, i, p), s.IntVars, p);
    case F::BoolVar:
      return PlaceThenShare(address, Versioned(s.BoolVars, &Convert::UnpackFsmBool, &FsmVariableSet::GetFsmBool, i, p), s.BoolVars, p);
    case F::Vector2Var:
      return PlaceThenShare(address,
                           Versioned(s.Vector2Vars, &Convert::UnpackFsmVector2, &FsmVariableSet::GetFsmVector2, i, p), s.Vector2Vars, p);
    case F::Vector3Var:
      return PlaceThenShare(address,
                           Versioned(s.Vector3Vars, &Convert::UnpackFsmVector3, &FsmVariableSet::GetFsmVector3, i, p), s.Vector3Vars, p);
    case F::RectVar:
      return PlaceThenShare(address, Versioned(s.RectVars, &Convert::UnpackFsmRect, &FsmVariableSet::GetFsmRect, i, p), s.RectVars, p);
    case F::QuaternionVar:
      return PlaceThenShare(address, Versioned(s.QuaternionVars, &Convert::UnpackFsmQuaternion,
                                              &FsmVariableSet::GetFsmQuaternion, i, p), s.QuaternionVars, p);
    case F::ColorVar:
      return PlaceThenShare(address, Versioned(s.ColorVars, &Convert::UnpackFsmColor, &FsmVariableSet::GetFsmColor, i, p), s.ColorVars, p);
    // Strings have no byte form in this switch: they come from their list whatever the data
    // version, yet their named entries are shared like the plain-valued kinds.
    case F::StringVar:
      return PlaceThenShare(address, Listed(s.StringVars, &FsmVariableSet::GetFsmString, "StringVars", p), s.StringVars, p);
    // From here on the variables are not of a shared kind, so they are placed without offering the
    // entry.
    case F::GameObjectVar:
      return PlaceVariable(address, Listed(s.GameObjectVars, &FsmVariableSet::GetFsmGameObject, "GameObjectVars", p));
    case F::ObjectVar: return PlaceVariable(address, Listed(s.ObjectVars, &FsmVariableSet::GetFsmObject, "ObjectVars", p));
    case F::MaterialVar: return PlaceVariable(address, ObjectCopy(&FsmVariableSet::GetFsmMaterial, p));
    case F::TextureVar: return PlaceVariable(address, ObjectCopy(&FsmVariableSet::GetFsmTexture, p));
    case F::ArrayVar: return PlaceVariable(address, Listed(s.ArrayVars, &FsmVariableSet::GetFsmArray, "ArrayVars", p));
    case F::EnumVar: return PlaceVariable(address, Listed(s.EnumVars, &FsmVariableSet::GetFsmEnum, "EnumVars", p));
    case F::Event: return Place(address, Event(i, p));
    case F::OwnerRef: return Place(address, OwnerRef(p));
    case F::EventTarget: return Place(address, EventTarget(p));
    case F::Curve: return Place(address, Curve(p));
    case F::AnyVariable: return Place(address, AnyVariable(p));
    // For the plain values p is an offset into the byte cache.
    case F::Bool: return Place(address, Convert::ReadBool(bytes_, p));
    case F::Float: return Place(address, Convert::ReadFloat(bytes_, p));
    case F::Int: return Place(address, Convert::ReadInt(bytes_, p));
    case F::Enum: {
      const std::int32_t value = Convert::ReadInt(bytes_, p);
      // The enumeration's C++ type is not known here, so its four bytes are copied instead of
      // assigned.
      std::memcpy(address, &value, sizeof value);
      return;
    }
    case F::Text: return Place(address, TextFromStore(i, p));
    case F::Boxed: break;
  }
  // Reached for the Boxed form: the caller took the wrong path, and an exception shows it where a
  // silent return would leave the field unset.
  throw rt::InvalidOperationException(std::string(texts::kUnreadableFieldType) + "in place");
}

// Returns whether out should be stored, so true with an empty box means "set to none" and false
// means "leave alone". Types with an exact kind are settled here; the rest go to ReadGeneral.
bool StoredValueReader::Read(const rt::Type& type, std::int32_t i, Target target, rt::Box& out) {
  ActionParamData& s = store_;
  const std::int32_t p = ActionParamData::At(s.ParamPositions, i, "ParamPositions");
  // Reports success for a null object too, so an event without a name clears the field.
  const auto box = [&out](auto object) {
    out = BoxOf(std::move(object));
    return true;
  };

  if (const auto exact = ExactParamDataType(type)) {
    switch (*exact) {
      case P::FsmGameObject: return box(Listed(s.GameObjectVars, &FsmVariableSet::GetFsmGameObject, "GameObjectVars", p));
      case P::FsmEvent: return box(Event(i, p));
      case P::FsmFloat: return box(FloatVariable(i, p));
      case P::FsmInt: return box(Versioned(s.IntVars, &Convert::UnpackFsmInt, &FsmVariableSet::GetFsmInt, i, p));
      case P::FsmBool: return box(Versioned(s.BoolVars, &Convert::UnpackFsmBool, &FsmVariableSet::GetFsmBool, i, p));
      case P::FsmVector2:
        return box(Versioned(s.Vector2Vars, &Convert::UnpackFsmVector2, &FsmVariableSet::GetFsmVector2, i, p));
      case P::FsmVector3:
        return box(Versioned(s.Vector3Vars, &Convert::UnpackFsmVector3, &FsmVariableSet::GetFsmVector3, i, p));
      case P::FsmRect: return box(Versioned(s.RectVars, &Convert::UnpackFsmRect, &FsmVariableSet::GetFsmRect, i, p));
      case P::FsmQuaternion:
        return box(Versioned(s.QuaternionVars, &Convert::UnpackFsmQuaternion, &FsmVariableSet::GetFsmQuaternion, i, p));
      case P::FsmColor: return box(Versioned(s.ColorVars, &Convert::UnpackFsmColor, &FsmVariableSet::GetFsmColor, i, p));
      case P::FsmObject: return box(Listed(s.ObjectVars, &FsmVariableSet::GetFsmObject, "ObjectVars", p));
      case P::FsmMaterial: return box(ObjectCopy(&FsmVariableSet::GetFsmMaterial, p));
      case P::FsmTexture: return box(ObjectCopy(&FsmVariableSet::GetFsmTexture, p));
      case P::FsmString: return box(Listed(s.StringVars, &FsmVariableSet::GetFsmString, "StringVars", p));
      case P::FsmArray: return box(Listed(s.ArrayVars, &FsmVariableSet::GetFsmArray, "ArrayVars", p));
      case P::FsmEnum: return box(Listed(s.EnumVars, &FsmVariableSet::GetFsmEnum, "EnumVars", p));
      case P::FsmAnimationCurve: return box(Curve(p));
      case P::FsmOwnerRef: return box(OwnerRef(p));
      case P::FsmEventTarget: return box(EventTarget(p));
      // A stored option is resolved in place and returned itself; a missing one becomes a new
      // option with nothing to look up.
      case P::GuiLayoutOptionParam: {
        std::shared_ptr<GuiLayoutOptionParam> entry = ActionParamData::At(s.LayoutOptions, p, "LayoutOptions");
        if (entry == nullptr) {
          entry = std::make_shared<GuiLayoutOptionParam>();
        } else {
          Resolve(entry->FloatParam, fsm_, &FsmVariableSet::GetFsmFloat);
          Resolve(entry->BoolParam, fsm_, &FsmVariableSet::GetFsmBool);
        }
        return box(std::move(entry));
      }
      case P::FunctionCallParams: {
        std::shared_ptr<FunctionCallParams> entry = ActionParamData::At(s.CallParams, p, "CallParams");
        // The new record is not resolved, as it holds no stored names.
        if (entry == nullptr) entry = std::make_shared<FunctionCallParams>();
        else ResolveCallParams(*entry, fsm_);
        return box(std::move(entry));
      }
      case P::FsmProperty: {
        std::shared_ptr<FsmProperty> entry = ActionParamData::At(s.PropertyPaths, p, "PropertyPaths");
        if (entry == nullptr) entry = std::make_shared<FsmProperty>();
        else ResolveProperty(*entry, fsm_);
        return box(std::move(entry));
      }
      case P::FsmVariable: return box(AnyVariable(p));
      case P::TemplateControl: {
        // The stored control itself; a missing entry gives none.
        std::shared_ptr<TemplateControl> entry = ActionParamData::At(s.TemplateControls, p, "TemplateControls");
        // Resolving changes the stored control, including the variables its overrides point to.
        if (entry != nullptr) ResolveTemplateControl(*entry, fsm_);
        return box(std::move(entry));
      }
      // The plain kinds read straight from the bytes at offset p and need no machine, except for
      // text, which depends on the data version.
      case P::PlainFloat: out = rt::Box(Convert::ReadFloat(bytes_, p)); return true;
      case P::PlainInt: out = rt::Box(Convert::ReadInt(bytes_, p)); return true;
      case P::PlainBool: out = rt::Box(Convert::ReadBool(bytes_, p)); return true;
      case P::PlainColor: out = rt::Box::From(Convert::ReadColor(bytes_, p)); return true;
      case P::PlainVector2: out = rt::Box::From(Convert::ReadVector2(bytes_, p)); return true;
      case P::PlainVector3: out = rt::Box::From(Convert::ReadVector3(bytes_, p)); return true;
      case P::PlainVector4: out = rt::Box::From(Convert::ReadVector4(bytes_, p)); return true;
      case P::PlainRect: out = rt::Box::From(Convert::ReadRect(bytes_, p)); return true;
      case P::PlainString: out = rt::Box(TextFromStore(i, p)); return true;
      default: break;  // the general rules (a plain quaternion among them)
    }
  }
  return ReadGeneral(type, i, target, out);
}

// Handles types by family where no exact kind fits. The order of tests matters: engine objects and
// arrays are classes as well and would be caught by the class case at the end, which expects other
// lists. Fields and array elements differ in how a missing value is treated, as an element can
// keep its initial state.
bool StoredValueReader::ReadGeneral(const rt::Type& type, std::int32_t i, Target target, rt::Box& out) {
  ActionParamData& s = store_;
  const std::int32_t p = ActionParamData::At(s.ParamPositions, i, "ParamPositions");
  const bool field = target == Target::Field;

  if (type.IsEnum()) {
    // Stored as an integer in the bytes; the declared type turns it into a value of the right
    // enumeration.
    out = Convert::MakeEnumValue(type, Convert::ReadInt(bytes_, p));
    return true;
  }
  // For classes derived from FsmObject without an exact kind of their own. The entry is returned
  // as stored, with no lookup by name.
  if (const rt::Type* objectVar = ParamKindType(P::FsmObject); objectVar != nullptr && type.IsSubclassOf(*objectVar)) {
    std::shared_ptr<FsmObject> entry = ActionParamData::At(s.ObjectVars, p, "ObjectVars");
    // A missing entry sets a field to none but leaves an array element untouched.
    if (entry == nullptr && !field) return false;
    out = BoxOf(entry);
    return true;
  }
  if (IsEngineObjectType(type)) {
    const engine::Ref<engine::Object>& entry = ActionParamData::At(s.EngineObjects, p, "EngineObjects");
    if (entry.root() == nullptr) {
      if (!field) return false;
      out = rt::Box();
      return true;
    }
    // An object of exactly the base class stands for a reference the scene could not keep.
    const engine::Object& object = *entry.root();
    // The comparison is for the exact class, so derived objects pass. False keeps the field's
    // present value, while an array element takes the object as it is.
    if (field && typeid(object) == typeid(engine::Object)) return false;
    out = rt::Box(std::static_pointer_cast<rt::Object>(entry.root()));
    return true;
  }
  if (type.IsArray()) {
    if (!field) {
      // The element's own entries are passed over, so that what follows reads its own.
      engine::Debug::LogError(texts::kNestedArrayElement);
      // The cursor stops on the last entry that belongs to the skipped array, because the caller's
      // loop advances it before reading. For an array of three integers at 8, EntryEnd gives 12
      // and the cursor becomes 11, so the next element reads entry 12.
      s.ParamCursor = EntryEnd(s, i, s.GetParamCount()) - 1;
      return false;
    }
    const std::string& elementName = ActionParamData::At(s.ArrayElementTypes, p, "ArrayElementTypes");
    // The element type comes from the stored name, not from the field's declaration.
    const rt::Type* element = ReflectionUtil::GetGlobalType(elementName);
    if (element == nullptr) throw rt::ArgumentException(std::string(texts::kStoredTypeMissing) + elementName);
    const std::int32_t length = ActionParamData::At(s.ArrayLengths, p, "ArrayLengths");
    // Must come before the array is created, so that a damaged length cannot ask for a huge
    // allocation, and before the cursor moves, as the check measures from it.
    CheckCount(length);
    // Arrays and nested objects count against the same limit, which bounds the recursion for data
    // that nests without end.
    if (depth_ >= kMaxDepth) throw rt::InvalidOperationException(std::string(texts::kNestingTooDeep));
    std::shared_ptr<rt::Array> array = rt::Array::CreateInstance(*element, length);
    ++depth_;
    // Restores the depth when an element throws as well, so the reader's count stays right for
    // later fields.
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    // With the array at 4 and length 2, the elements read entries 5 and 6. An element that is an
    // object moves the cursor past its own fields, so the next one starts behind them.
    for (std::int32_t e = 0; e < length; ++e) {
      ++s.ParamCursor;
      LoadArrayElement(*array, *element, e, s.ParamCursor);
    }
    out = rt::Box(std::static_pointer_cast<rt::Object>(array));
    return true;
  }
  if (!type.IsInterface() && !type.IsValueType()) {
    const std::string& className = ActionParamData::At(s.ClassTypeNames, p, "ClassTypeNames");
    // The stored class may be derived from the field's declared type, which is why it is looked up
    // by name.
    const rt::Type* classType = ReflectionUtil::GetGlobalType(className);
    if (classType == nullptr) throw rt::ArgumentException(std::string(texts::kStoredTypeMissing) + className);
    // Only a class that fits the field is made: scene data names no other class.
    if (!type.IsAssignableFrom(*classType) || classType->IsAbstract() || !classType->HasDefaultConstructor())
      throw rt::ArgumentException(std::string(texts::kStoredTypeNotAssignable) + className);
    // This counts the direct sub-fields; entries nested deeper are counted by their own owners.
    const std::int32_t count = ActionParamData::At(s.ClassFieldCounts, p, "ClassFieldCounts");
    CheckCount(count);
    if (depth_ >= kMaxDepth) throw rt::InvalidOperationException(std::string(texts::kNestingTooDeep));
    // The constructor's defaults remain for fields that have no stored entry.
    rt::Box instance = classType->CreateInstance();
    ++depth_;
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    for (std::int32_t round = 0; round < count; ++round) {
      ++s.ParamCursor;
      // Kept apart from the cursor, which moves while a nested array or object is read; the skip
      // at the end of the round needs the sub-field's own index.
      const std::int32_t entry = s.ParamCursor;
      const std::string& name = ActionParamData::At(s.ParamNames, entry, "ParamNames");
      // Sub-fields are matched by name among the public instance fields, so their stored order
      // need not follow the class.
      if (const rt::FieldInfo* g = classType->GetField(name, rt::kPublicInstance)) LoadActionField(instance, *g, entry);
      // The sub-field's nested entries are passed over whether it was read or not (its
      // name may match no field any more), so the next sub-field reads its own entry.
      s.ParamCursor = EntryEnd(s, entry, s.GetParamCount()) - 1;
    }
    out = instance;
    return true;
  }
  // What is left is an interface, or a value type without an exact kind. A field logs an error and
  // receives an empty box.
  if (field) {
    engine::Debug::LogError(std::string(texts::kUnreadableFieldType) + type.FullName());
    out = rt::Box();
    return true;
  }
  // Elements get the same empty box without a log line, which spares a long array one message per
  // element.
  out = rt::Box();
  return true;
}

}  // namespace ludomat
