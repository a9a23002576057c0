/*
 * Answers reflection queries on a type record: assignability, member lookup, enumeration text and
 * the making of instances. Member queries go through one filter, Selected, and walk from the type
 * to its bases, so derived members come before inherited ones. Types are compared by address,
 * which relies on the registry keeping one record per type. The records are read-only here except
 * for two lazily filled caches, the array type and the public instance fields; the second is
 * rebuilt when the registry's version changes.
 */
#include "engine/runtime/Type.h"

#include <algorithm>

#include "engine/runtime/Box.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Module.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine::rt {

namespace {

template <class M>
constexpr MemberKind KindOf() {
  if constexpr (std::is_same_v<M, FieldInfo>) return MemberKind::Field;
  else if constexpr (std::is_same_v<M, PropertyInfo>) return MemberKind::Property;
  else if constexpr (std::is_same_v<M, MethodInfo>) return MemberKind::Method;
  else return MemberKind::Event;
}

// Whether the flags select a member declared on the type itself (own) or on a base.
bool Selected(const MemberInfo& m, BindingFlags flags, bool inherited) {
  // The flags must name both a side (Instance or Static) and an access (Public or NonPublic), so
  // Default selects nothing. kPublicInstance is 16 | 4 = 20; a static member needs bit 8 and is
  // refused.
  if (!HasFlag(flags, m.IsStatic() ? BindingFlags::Static : BindingFlags::Instance)) return false;
  if (!HasFlag(flags, m.IsPublic() ? BindingFlags::Public : BindingFlags::NonPublic)) return false;
  if (inherited) {
    if (!m.IsPublic()) return false;
    if (m.IsStatic() && !HasFlag(flags, BindingFlags::FlattenHierarchy)) return false;
  }
  return true;
}

template <class M>
const M* FindMember(const Type* type, std::string_view name, BindingFlags flags) {
  bool inherited = false;
  // After the first step up the chain every member counts as inherited. The first match wins, so a
  // derived member hides a base member of the same name and kind, but one the flags reject doesn't
  // stop the search.
  for (; type != nullptr; type = type->BaseType(), inherited = true) {
    for (const auto& m : type->DeclaredMembers())
      if (m->Kind() == KindOf<M>() && m->Name() == name && Selected(*m, flags, inherited))
        return static_cast<const M*>(m.get());
    if (HasFlag(flags, BindingFlags::DeclaredOnly)) break;
  }
  return nullptr;
}

std::string_view Trim(std::string_view s) {
  const auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// std::type_index has no default constructor, so void stands for "no C++ class" until one is
// registered.
Type::Type(PassKey, TypeRegistry& registry) : registry_(&registry), cppType_(typeid(void)) {}

// Defined here, where Member.h is included, because the header only forward-declares MemberInfo
// and unique_ptr needs the complete type to delete it.
Type::~Type() = default;

std::string Type::AssemblyQualifiedName() const { return fullName_ + ", " + module_->FullName(); }

std::vector<const Type*> Type::GetInterfaces() const {
  std::vector<const Type*> out;
  const auto add = [&out](const Type* t) {
    if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  };
  // Each declared interface is followed by the ones it extends, and the base type's come last. The
  // linear search in add drops repeats while keeping that order.
  for (const Type* i : interfaces_) {
    add(i);
    for (const Type* j : i->GetInterfaces()) add(j);
  }
  if (base_ != nullptr)
    for (const Type* i : base_->GetInterfaces()) add(i);
  return out;
}

const Type& Type::MakeArrayType() const {
  if (arrayType_ == nullptr) arrayType_ = &registry_->ArrayTypeOf(*this);
  return *arrayType_;
}

bool Type::IsSubclassOf(const Type& other) const {
  for (const Type* b = base_; b != nullptr; b = b->base_)
    if (b == &other) return true;
  return false;
}

bool Type::IsAssignableFrom(const Type& other) const {
  if (&other == this) return true;
  // Covers interfaces and value types too, whose base chain need not lead to Object.
  if (this == registry_->Core().Object) return true;
  if (IsInterface()) {
    const auto interfaces = other.GetInterfaces();
    // Interfaces are not on the base chain, so IsSubclassOf can't find them; GetInterfaces already
    // includes inherited ones.
    return std::find(interfaces.begin(), interfaces.end(), this) != interfaces.end();
  }
  if (other.IsSubclassOf(*this)) return true;
  // Arrays of reference types are covariant.
  if (IsArray() && other.IsArray() && !element_->IsValueType() && !other.element_->IsValueType())
    return element_->IsAssignableFrom(*other.element_);
  return false;
}

bool Type::IsInstanceOfType(const Box& value) const { return IsAssignableFrom(value.GetType()); }

template <class M>
void Type::Collect(BindingFlags flags, std::vector<const M*>& out, bool inherited) const {
  // Unlike FindMember, this keeps hidden base members, so one name can appear several times, the
  // most derived first. The Kind test is what makes the static_cast valid.
  for (const auto& m : members_)
    if (m->Kind() == KindOf<M>() && Selected(*m, flags, inherited)) out.push_back(static_cast<const M*>(m.get()));
  if (!HasFlag(flags, BindingFlags::DeclaredOnly) && base_ != nullptr) base_->Collect(flags, out, true);
}

const std::vector<const FieldInfo*>& Type::GetFields() const {
  // The returned reference stays bound to this vector, but a refill after a registration changes
  // its contents, so iterators must not be kept across one.
  if (publicFieldsVersion_ != registry_->Version()) {
    publicFields_.clear();
    Collect(kPublicInstance, publicFields_, false);
    publicFieldsVersion_ = registry_->Version();
  }
  return publicFields_;
}

std::vector<const FieldInfo*> Type::GetFields(BindingFlags flags) const {
  std::vector<const FieldInfo*> out;
  Collect(flags, out, false);
  return out;
}

const FieldInfo* Type::GetField(std::string_view name, BindingFlags flags) const {
  return FindMember<FieldInfo>(this, name, flags);
}

std::vector<const PropertyInfo*> Type::GetProperties(BindingFlags flags) const {
  std::vector<const PropertyInfo*> out;
  Collect(flags, out, false);
  return out;
}

const PropertyInfo* Type::GetProperty(std::string_view name, BindingFlags flags) const {
  return FindMember<PropertyInfo>(this, name, flags);
}

std::vector<const MethodInfo*> Type::GetMethods(BindingFlags flags) const {
  std::vector<const MethodInfo*> out;
  Collect(flags, out, false);
  return out;
}

const MethodInfo* Type::GetMethod(std::string_view name, BindingFlags flags) const {
  return FindMember<MethodInfo>(this, name, flags);
}

const MethodInfo* Type::GetMethod(std::string_view name, std::span<const Type* const> parameterTypes,
                                  BindingFlags flags) const {
  // Relies on GetMethods listing derived methods first, so an override is found before the base
  // method with the same parameters.
  for (const MethodInfo* m : GetMethods(flags)) {
    // std::equal below takes its length from types alone, so the counts must be compared first.
    if (m->Name() != name || m->ParameterCount() != parameterTypes.size()) continue;
    const auto types = m->GetParameterTypes();
    if (std::equal(types.begin(), types.end(), parameterTypes.begin())) return m;
  }
  return nullptr;
}

std::vector<const EventInfo*> Type::GetEvents(BindingFlags flags) const {
  std::vector<const EventInfo*> out;
  Collect(flags, out, false);
  return out;
}

const EventInfo* Type::GetEvent(std::string_view name, BindingFlags flags) const {
  return FindMember<EventInfo>(this, name, flags);
}

// --- enumerations ------------------------------------------------------------------------

const EnumMember* Type::FindEnumMember(std::int32_t value) const {
  // When several members share a value, the first one registered supplies the name. The pointer
  // leads into enumMembers_ and lasts only as long as that vector is unchanged.
  for (const auto& m : enumMembers_)
    if (m.value == value) return &m;
  return nullptr;
}

const EnumMember* Type::FindEnumMember(std::string_view name) const {
  for (const auto& m : enumMembers_)
    if (m.name == name) return &m;
  return nullptr;
}

Box Type::ToEnumValue(std::int32_t value) const {
  if (!IsEnum()) throw ArgumentException("Type provided must be an Enum.");
  // No check that the value has a name: combined flags and unknown numbers are accepted.
  return Box::Enum(*this, value);
}

std::string Type::EnumToString(std::int32_t value) const {
  if (!flags_ || value == 0) {
    if (const EnumMember* m = FindEnumMember(value)) return m->name;
    return FormatInt32(value);
  }
  // Flags: the largest members that fit first; printed in ascending order.
  std::vector<const EnumMember*> members;
  // A zero member would pass the bit test below for every value, so it is left out; zero itself
  // was handled above.
  for (const auto& m : enumMembers_)
    if (m.value != 0) members.push_back(&m);
  // Compared as unsigned, so a member using the top bit ranks highest instead of negative. The
  // stable sort keeps registration order among equal values, and the first of them takes the bits.
  std::stable_sort(members.begin(), members.end(), [](const EnumMember* a, const EnumMember* b) {
    return static_cast<std::uint32_t>(a->value) > static_cast<std::uint32_t>(b->value);
  });
  auto remaining = static_cast<std::uint32_t>(value);
  std::vector<const EnumMember*> picked;
  // With Read = 1, Write = 2 and Exec = 4, the value 5 picks Exec, leaves 1, skips Write and picks
  // Read; reversed, that prints "Read, Exec". A member All = 7 would win outright for 7.
  for (const EnumMember* m : members) {
    const auto bits = static_cast<std::uint32_t>(m->value);
    if ((remaining & bits) == bits) {
      picked.push_back(m);
      remaining &= ~bits;
    }
    if (remaining == 0) break;
  }
  // Bits that no member covers make the whole value print as a number, never as a partial list of
  // names.
  if (remaining != 0) return FormatInt32(value);
  std::string out;
  for (auto it = picked.rbegin(); it != picked.rend(); ++it) {
    if (!out.empty()) out += ", ";
    out += (*it)->name;
  }
  return out;
}

bool Type::TryParseEnum(std::string_view text, std::int32_t& value) const {
  if (!IsEnum()) return false;
  text = Trim(text);
  if (text.empty()) return false;
  const char first = text.front();
  // A leading digit or sign sends the whole text to the number parser, so such a text is never
  // looked up as a name.
  if ((first >= '0' && first <= '9') || first == '-' || first == '+') return TryParseInt32(text, value);
  std::uint32_t bits = 0;
  // Names are combined with OR whether or not the type is a flags enumeration: "Read, Exec" gives
  // 1 | 4 = 5. An unknown name fails the whole text, and value is written only after the last one.
  while (true) {
    const auto comma = text.find(',');
    const std::string_view name = Trim(text.substr(0, comma));
    const EnumMember* m = FindEnumMember(name);
    if (m == nullptr) return false;
    bits |= static_cast<std::uint32_t>(m->value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  value = static_cast<std::int32_t>(bits);
  return true;
}

Box Type::ParseEnum(std::string_view text) const {
  if (!IsEnum()) throw ArgumentException("Type provided must be an Enum.");
  // Tested separately from TryParseEnum, which returns the same false for blank text and for an
  // unknown name.
  if (Trim(text).empty()) throw ArgumentException("Must specify valid information for parsing in the string.");
  std::int32_t value = 0;
  if (!TryParseEnum(text, value)) throw ArgumentException("Requested value '" + std::string(text) + "' was not found.");
  return Box::Enum(*this, value);
}

// --- instances ---------------------------------------------------------------------------

bool Type::HasDefaultConstructor() const noexcept { return factory_ != nullptr && !IsAbstract(); }

// The three checks succeed exactly when HasDefaultConstructor() is true; they are separate so that
// each cause gets its own message.
Box Type::CreateInstance() const {
  if (IsInterface()) throw MissingMethodException("Cannot create an instance of an interface: " + fullName_ + ".");
  if (abstract_) throw MissingMethodException("Cannot create an abstract class: " + fullName_ + ".");
  if (factory_ == nullptr)
    throw MissingMethodException("No parameterless constructor defined for type '" + fullName_ + "'.");
  return factory_(*this);
}

Box Type::DefaultValue() const {
  // An empty Box serves as the null of reference types, and also answers for a value type
  // registered without a factory.
  if (!IsValueType() || factory_ == nullptr) return Box();
  return factory_(*this);
}

}  // namespace engine::rt
