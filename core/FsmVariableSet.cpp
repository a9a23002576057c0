/*
 * Finds, lists and copies a machine's variables, which lie in fifteen lists of different element
 * types. Work on a kind known only at run time goes through WithList, which hands the matching
 * list to a generic lambda, while the kind orders fix which list comes first. Lookups by name end
 * in VariableNameLookup, which scans short lists and keeps a hash index of long ones in the set
 * itself. Typed getters fall back from the set to the global variables and then to a fresh
 * variable. The copying methods differ in how they pair variables: by override flag and name, by
 * position, or by first name match.
 */
#include "core/FsmVariableSet.h"

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/CoreTexts.h"
#include "core/LudomatGlobals.h"
#include "core/VariableWarning.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"

namespace ludomat {

namespace rt = engine::rt;
using VT = ludomat::VariableType;

bool FsmVariableSet::GlobalsSyncedThisFrame = false;

namespace detail {
// Null until something installs a hook, and a missing variable goes unreported until then.
VariableWarningFn VariableWarningHook = nullptr;

void ReportMissingVariable(std::string_view name) {
  // Tested first so that no message is built when nobody listens.
  if (VariableWarningHook == nullptr) return;
  std::string message(texts::kVariableNotFound);
  message += name;
  VariableWarningHook(message);
}
}  // namespace detail

namespace {

using Order = std::array<VT, 15>;

// Kind orders that decide which variable wins when names repeat across kinds, and the
// order of returned lists.
constexpr Order kFindOrder = {VT::Float, VT::Int, VT::Bool, VT::Vector2, VT::Vector3, VT::String, VT::Rect, VT::Color,
                              VT::Material, VT::Texture, VT::Object, VT::GameObject, VT::Quaternion, VT::Enum,
                              VT::Array};
// Each order must name all fifteen kinds. An entry left out would be filled with code 0, so the
// float list would be visited twice and the omitted kind not at all.
constexpr Order kAllOrder = {VT::Float, VT::Int, VT::Bool, VT::String, VT::Vector2, VT::Vector3, VT::Rect,
                             VT::Quaternion, VT::GameObject, VT::Object, VT::Material, VT::Texture, VT::Color,
                             VT::Array, VT::Enum};
constexpr Order kCopyOrder = {VT::Float, VT::Int, VT::Bool, VT::GameObject, VT::Color, VT::Vector2, VT::Vector3,
                              VT::Rect, VT::Quaternion, VT::Object, VT::Material, VT::Texture, VT::String,
                              VT::Array, VT::Enum};
// Differs from kCopyOrder only in putting Enum before Array. The order shows when
// ApplyVariableValues throws part way, because the kinds before the failing one have already been
// copied.
constexpr Order kApplyOrder = {VT::Float, VT::Int, VT::Bool, VT::GameObject, VT::Color, VT::Vector2, VT::Vector3,
                               VT::Rect, VT::Quaternion, VT::Object, VT::Material, VT::Texture, VT::String,
                               VT::Enum, VT::Array};

// Calls f with the list of one kind (const or not, as the set). Unknown and codes
// outside the kinds call nothing and return false.
template <class Set, class F>
bool WithList(Set& set, VT kind, F&& f) {
  // Every case is compiled for every caller, so f must accept all fifteen list types even though
  // one call reaches a single list. The kinds have no default case; a code outside the enumeration
  // falls through to the final return.
  switch (kind) {
    case VT::Float: f(set.FloatVariables); return true;
    case VT::Int: f(set.IntVariables); return true;
    case VT::Bool: f(set.BoolVariables); return true;
    case VT::GameObject: f(set.GameObjectVariables); return true;
    case VT::String: f(set.StringVariables); return true;
    case VT::Vector2: f(set.Vector2Variables); return true;
    case VT::Vector3: f(set.Vector3Variables); return true;
    case VT::Color: f(set.ColorVariables); return true;
    case VT::Rect: f(set.RectVariables); return true;
    case VT::Material: f(set.MaterialVariables); return true;
    case VT::Texture: f(set.TextureVariables); return true;
    case VT::Quaternion: f(set.QuaternionVariables); return true;
    case VT::Object: f(set.ObjectVariables); return true;
    case VT::Array: f(set.ArrayVariables); return true;
    case VT::Enum: f(set.EnumVariables); return true;
    case VT::Unknown: return false;
  }
  return false;
}

// The variable class of a list, for example FsmFloat for a list of shared FsmFloat pointers. The
// const and reference are stripped first because the lambdas receive lists as references, often
// const ones.
template <class L>
using ElementOf = typename std::remove_cvref_t<L>::value_type::element_type;

template <class T>
std::shared_ptr<T> FindIn(const FsmVariableSet::List<T>& list, std::string_view name) {
  for (const auto& variable : list)
    if (variable->Name == name) return variable;
  return nullptr;
}

}  // namespace

// The index of a set's long lists. A list of a kind is indexed from kIndexedFrom variables
// on (shorter ones are scanned, which is faster than hashing and keeps nothing per set).
// Its positions hold the first variable of each name, made again when the list's storage
// or length changes; a found position is checked against the variable's name, and a name
// the index lacks is looked for in the list, so variables renamed or replaced in place are
// found as before.
struct FsmVariableSet::NameIndex {
  // An open-addressing table of a list's positions: per entry the upper half of the
  // name's hash and the position plus one (0: free). The name at a position is compared on
  // every probe, so a name that a variable no longer has is never found through it.
  struct Slot {
    // The storage address the table was built from. It is only compared, never read through, and
    // null forces a rebuild.
    const void* data = nullptr;
    std::size_t size = 0;
    // The length is a power of two, so that a hash can be reduced to an entry with a bit mask.
    std::vector<std::uint64_t> table;
  };
  // Numbered by SlotOf, not by kind code.
  std::array<Slot, 15> slots;
};

// Defined here, where NameIndex is complete; the header only declares it and can still hold the
// owning pointer.
void FsmVariableSet::NameIndexDelete::operator()(NameIndex* index) const noexcept { delete index; }

// Works on the private index of FsmVariableSet as its friend. The list given to Find must belong
// to the set given with it, because the set keeps one slot per variable class and checks it
// against that list.
struct VariableNameLookup {
  static constexpr std::size_t kIndexedFrom = 16;

  // The list's slot: one per variable class.
  template <class T>
  static constexpr std::size_t SlotOf() {
    using Classes = std::tuple<FsmFloat, FsmInt, FsmBool, FsmString, FsmVector2, FsmVector3, FsmColor, FsmRect,
                               FsmQuaternion, FsmGameObject, FsmObject, FsmMaterial, FsmTexture, FsmArray, FsmEnum>;
    // Tries the classes in turn and stops at the first match, since the fold over ||
    // short-circuits. FsmBool, the third class, gives slot 2.
    return []<std::size_t... I>(std::index_sequence<I...>) {
      std::size_t slot = 0;
      (void)((std::is_same_v<T, std::tuple_element_t<I, Classes>> ? (slot = I, true) : false) || ...);
      return slot;
    }(std::make_index_sequence<std::tuple_size_v<Classes>>());
  }

  // The table entry of the first variable named `name`, or of the free entry where the
  // probe ends.
  template <class T>
  static std::uint64_t& Probe(std::vector<std::uint64_t>& table, const FsmVariableSet::List<T>& list,
                              std::string_view name, std::uint64_t hash) {
    const std::size_t mask = table.size() - 1;
    // Linear probing, wrapping at the end of the table. It terminates because the table has at
    // least twice as many entries as the list has variables, so a free one always exists.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      std::uint64_t& entry = table[at];
      if (entry == 0) return entry;
      // Compares the upper hash halves first, which avoids touching the variable and its name for
      // most entries that merely share a probe path.
      if ((entry >> 32) != (hash >> 32)) continue;
      // The low half holds the position plus one, so a stored 5 means position 4. It stays within
      // the list because Find rebuilds the table whenever the length changes.
      const std::shared_ptr<T>& variable = list[(entry & 0xffffffffu) - 1];
      if (variable != nullptr && variable->Name == name) return entry;
    }
  }

  // The first variable of that name in a list of the set.
  template <class T>
  static std::shared_ptr<T> Find(const FsmVariableSet& set, const FsmVariableSet::List<T>& list,
                                 std::string_view name) {
    // The upper limit keeps position plus one within the 32 bits an entry has for it.
    if (list.size() < kIndexedFrom || list.size() >= 0xffffffffu) return FindIn(list, name);
    // The index is mutable and made on demand, so a lookup on a const set can write to it. Lookups
    // on one set must therefore not overlap on different threads.
    if (set.nameIndex_ == nullptr) set.nameIndex_.reset(new FsmVariableSet::NameIndex());
    FsmVariableSet::NameIndex::Slot& slot = set.nameIndex_->slots[SlotOf<T>()];
    // Catches growth, removal and reallocation. A variable renamed or swapped in place changes
    // neither value and is left to the name check in Probe and the scan below.
    if (slot.data != list.data() || slot.size != list.size()) {
      // Keeps the table at most half full: 16 variables get 32 entries, and 20 get 64.
      slot.table.assign(std::bit_ceil(2 * list.size()), 0);
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == nullptr) continue;
        const std::uint64_t hash = std::hash<std::string_view>{}(list[i]->Name);
        // A name already entered keeps its first position.
        if (std::uint64_t& entry = Probe(slot.table, list, list[i]->Name, hash); entry == 0)
          entry = (hash & ~std::uint64_t{0xffffffffu}) | (i + 1);
      }
      // Stamped after the table is filled, so the slot counts as current from here on.
      slot.data = list.data();
      slot.size = list.size();
    }
    if (const std::uint64_t entry = Probe(slot.table, list, name, std::hash<std::string_view>{}(name)); entry != 0)
      return list[(entry & 0xffffffffu) - 1];
    // Not entered: a variable renamed or replaced in place may have the name, so the list
    // is searched, and indexed again on the next lookup when it has.
    std::shared_ptr<T> found = FindIn(list, name);
    // Marks the table stale, as a long list never has null storage. A name that is in neither
    // table nor list leaves the table alone, and costs a full scan at each lookup.
    if (found != nullptr) slot.data = nullptr;
    return found;
  }
};

namespace {

// Takes a pointer to member rather than a list, so the same kind can be searched first in this set
// and then in the globals.
template <class T>
std::shared_ptr<T> GetTyped(const FsmVariableSet& set, FsmVariableSet::List<T> FsmVariableSet::*member,
                            std::string_view name) {
  if (auto found = VariableNameLookup::Find(set, set.*member, name)) return found;
  if (const FsmVariableSet* globals = FsmVariableSet::GetGlobalVariables()) {
    if (auto found = VariableNameLookup::Find(*globals, globals->*member, name)) return found;
  }
  detail::ReportMissingVariable(name);
  // Not added to the set, so two misses on one name give two separate variables, and a value
  // written to one is not seen through the other.
  return std::make_shared<T>(name);
}

// Callers come here when WithList returns false for a kind that is not Unknown; the offending code
// ends the message.
[[noreturn]] void KindOutOfRange(VT kind) {
  throw rt::ArgumentOutOfRangeException("Specified argument was out of the range of valid values.\nParameter name: " +
                                        rt::FormatInt32(static_cast<std::int32_t>(kind)));
}

// Copies the value of one variable into another of the same kind.
template <class T>
void CopyValue(T& to, const T& from) {
  to.Value = from.Value;
}
// This and the next three overloads win over the template for their exact classes, as a
// non-template is preferred when both match equally well.
void CopyValue(FsmMaterial& to, const FsmMaterial& from) { to.Value = from.ValueAsMaterial(); }
void CopyValue(FsmTexture& to, const FsmTexture& from) { to.Value = from.ValueAsTexture(); }
void CopyValue(FsmArray& to, const FsmArray& from) { to.CopyValues(&from); }
// Value is a method here, not a field, so the general assignment would not compile.
void CopyValue(FsmEnum& to, const FsmEnum& from) { to.setValue(from.Value()); }

// Copies each variable with its own copy constructor, so source and target share no variable
// objects.
template <class T>
void CopyEntries(const FsmVariableSet::List<T>& from, FsmVariableSet::List<T>& to) {
  to.clear();
  to.reserve(from.size());
  for (const auto& variable : from) to.push_back(std::make_shared<T>(*variable));
}

}  // namespace

// A null source leaves the member defaults. The name index is not copied, because it describes the
// storage of the source's lists; the new set makes its own when needed.
FsmVariableSet::FsmVariableSet(const FsmVariableSet* source) {
  if (source == nullptr) return;
  for (VT kind : kCopyOrder) {
    WithList(*this, kind, [&](auto& list) {
      using T = ElementOf<decltype(list)>;
      WithList(*source, kind, [&](const auto& sourceList) {
        // The nested lambdas are compiled for every pair of list types, although both calls get
        // the same kind at run time. The test discards the mismatched pairs, which would not
        // compile.
        if constexpr (std::is_same_v<ElementOf<decltype(sourceList)>, T>) CopyEntries(sourceList, list);
      });
    });
  }
  Categories = source->Categories;
  CategoryIDs = source->CategoryIDs;
}

FsmVariableSet::~FsmVariableSet() = default;

engine::Ref<LudomatGlobals> FsmVariableSet::GetGlobalsComponent() { return LudomatGlobals::Instance(); }

// The returned set remains owned by the globals object, so callers must not delete it. The result
// is also null when that object holds no set.
FsmVariableSet* FsmVariableSet::GetGlobalVariables() {
  auto globals = GetGlobalsComponent();
  if (!globals.isSet()) return nullptr;
  return globals.ptr()->Variables.get();
}

#define LUDOMAT_TYPED_LOOKUPS(Kind, Class, Field)                                     \
  std::shared_ptr<Class> FsmVariableSet::GetFsm##Kind(std::string_view name) const {  \
    return GetTyped(*this, &FsmVariableSet::Field, name);                            \
  }                                                                                   \
  std::shared_ptr<Class> FsmVariableSet::FindFsm##Kind(std::string_view name) const { \
    return VariableNameLookup::Find(*this, Field, name);                              \
  }

// Each line defines one getter and one finder: this one gives GetFsmFloat and FindFsmFloat, both
// over FloatVariables. The field must be the list of the named class.
LUDOMAT_TYPED_LOOKUPS(Float, FsmFloat, FloatVariables)
LUDOMAT_TYPED_LOOKUPS(Int, FsmInt, IntVariables)
LUDOMAT_TYPED_LOOKUPS(Bool, FsmBool, BoolVariables)
LUDOMAT_TYPED_LOOKUPS(String, FsmString, StringVariables)
LUDOMAT_TYPED_LOOKUPS(Vector2, FsmVector2, Vector2Variables)
LUDOMAT_TYPED_LOOKUPS(Vector3, FsmVector3, Vector3Variables)
LUDOMAT_TYPED_LOOKUPS(Color, FsmColor, ColorVariables)
LUDOMAT_TYPED_LOOKUPS(Rect, FsmRect, RectVariables)
LUDOMAT_TYPED_LOOKUPS(Quaternion, FsmQuaternion, QuaternionVariables)
LUDOMAT_TYPED_LOOKUPS(GameObject, FsmGameObject, GameObjectVariables)
LUDOMAT_TYPED_LOOKUPS(Object, FsmObject, ObjectVariables)
LUDOMAT_TYPED_LOOKUPS(Material, FsmMaterial, MaterialVariables)
LUDOMAT_TYPED_LOOKUPS(Texture, FsmTexture, TextureVariables)
LUDOMAT_TYPED_LOOKUPS(Array, FsmArray, ArrayVariables)
LUDOMAT_TYPED_LOOKUPS(Enum, FsmEnum, EnumVariables)
#undef LUDOMAT_TYPED_LOOKUPS

std::shared_ptr<NamedVariable> FsmVariableSet::FindOwnVariable(std::string_view name) const {
  // The lambda cannot leave the loop itself, so it reports through this variable, which is tested
  // after each kind. If a float and an int are both named speed, the float is returned, as Float
  // comes first.
  std::shared_ptr<NamedVariable> found;
  for (VT kind : kFindOrder) {
    WithList(*this, kind, [&](const auto& list) {
      if (auto variable = VariableNameLookup::Find(*this, list, name)) found = std::move(variable);
    });
    if (found) break;
  }
  return found;
}

// A variable of this set hides a global one of the same name, even when their kinds differ.
std::shared_ptr<NamedVariable> FsmVariableSet::FindVariable(std::string_view name) const {
  if (auto found = FindOwnVariable(name)) return found;
  if (const FsmVariableSet* globals = GetGlobalVariables()) return globals->FindOwnVariable(name);
  return nullptr;
}

std::shared_ptr<NamedVariable> FsmVariableSet::FindVariableOfType(VT type, std::string_view name) const {
  // Handled before WithList, which returns false for Unknown and for invalid codes alike. Code -1
  // thus gives none, while 15 throws.
  if (type == VT::Unknown) return nullptr;
  std::shared_ptr<NamedVariable> found;
  if (!WithList(*this, type, [&](const auto& list) { found = VariableNameLookup::Find(*this, list, name); }))
    KindOutOfRange(type);
  return found;
}

// The returned vector is new, but its pointers share the set's own variables, so changing a value
// through it changes the set.
std::vector<std::shared_ptr<NamedVariable>> FsmVariableSet::GetAllNamedVariables() const {
  std::vector<std::shared_ptr<NamedVariable>> all;
  for (VT kind : kAllOrder) {
    WithList(*this, kind, [&](const auto& list) { all.insert(all.end(), list.begin(), list.end()); });
  }
  return all;
}

std::vector<std::shared_ptr<NamedVariable>> FsmVariableSet::GetVariables(VT type) const {
  if (type == VT::Unknown) return GetAllNamedVariables();
  std::vector<std::shared_ptr<NamedVariable>> out;
  if (!WithList(*this, type, [&](const auto& list) { out.assign(list.begin(), list.end()); })) KindOutOfRange(type);
  return out;
}

std::vector<std::shared_ptr<NamedVariable>> FsmVariableSet::GetVariablesOfClass(const rt::Type* variableClass) const {
  std::vector<std::shared_ptr<NamedVariable>> out;
  if (variableClass == nullptr) return out;
  for (VT kind : kAllOrder) {
    WithList(*this, kind, [&](const auto& list) {
      using T = ElementOf<decltype(list)>;
      // Compares for the exact class, so a base class matches no list. At most one list can match,
      // which is why assign does not overwrite an earlier result.
      if (rt::CachedCppType<T>() == variableClass) out.assign(list.begin(), list.end());
    });
  }
  return out;
}

// Looks in this set only, and gathers all variables into a temporary vector on each call.
bool FsmVariableSet::ContainsName(std::string_view name) const {
  for (const auto& variable : GetAllNamedVariables())
    if (variable->Name == name) return true;
  return false;
}

// Compares addresses, not names, so a copy with the same name and value does not count.
bool FsmVariableSet::ContainsVariable(const NamedVariable* variable) const {
  if (variable == nullptr) return false;
  bool found = false;
  for (VT kind : kAllOrder) {
    WithList(*this, kind, [&](const auto& list) {
      for (const auto& v : list)
        if (v.get() == variable) found = true;
    });
    if (found) return true;
  }
  return false;
}

// Compares every source variable with every variable of the same kind here, and reads the
// inspector flag of the target, not of the source. If the source repeats a name, the last value
// wins: hp at 1 and then hp at 2 leaves 2.
void FsmVariableSet::OverrideVariableValues(const FsmVariableSet* source) {
  if (source == nullptr) return;
  for (VT kind : kCopyOrder) {
    WithList(*this, kind, [&](auto& list) {
      using T = ElementOf<decltype(list)>;
      WithList(*source, kind, [&](const auto& sourceList) {
        if constexpr (std::is_same_v<ElementOf<decltype(sourceList)>, T>) {
          for (const auto& s : sourceList)
            for (const auto& v : list)
              if (v->ShowInInspector && v->Name == s->Name) CopyValue(*v, *s);
        }
      });
    });
  }
}

// Names are ignored and surplus variables of this set keep their values. Nothing is rolled back on
// failure: with three source floats and two here, the first two are copied, then the exception
// leaves every later kind untouched.
void FsmVariableSet::ApplyVariableValues(const FsmVariableSet* source) {
  if (source == nullptr) return;
  for (VT kind : kApplyOrder) {
    WithList(*this, kind, [&](auto& list) {
      using T = ElementOf<decltype(list)>;
      WithList(*source, kind, [&](const auto& sourceList) {
        if constexpr (std::is_same_v<ElementOf<decltype(sourceList)>, T>) {
          for (std::size_t i = 0; i < sourceList.size(); ++i) {
            if (i >= list.size()) throw rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
            CopyValue(*list[i], *sourceList[i]);
          }
        }
      });
    });
  }
}

// Unlike OverrideVariableValues, it ignores the inspector flag and writes only the variable the
// lookup returns, not every one of that name. Source variables are applied in list order, so a
// repeated source name leaves its last value.
void FsmVariableSet::ApplyVariableValuesByName(const FsmVariableSet* source) {
  if (source == nullptr) return;
  for (VT kind : kApplyOrder) {
    WithList(*this, kind, [&](auto& list) {
      using T = ElementOf<decltype(list)>;
      WithList(*source, kind, [&](const auto& sourceList) {
        if constexpr (std::is_same_v<ElementOf<decltype(sourceList)>, T>) {
          for (const auto& s : sourceList)
            if (auto v = VariableNameLookup::Find(*this, list, s->Name)) CopyValue(*v, *s);
        }
      });
    });
  }
}

}  // namespace ludomat
