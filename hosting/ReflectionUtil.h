#pragma once
// ReflectionUtil: the kit's static reflection helpers over the runtime's type service.
//
// GetGlobalType turns a stored type name into a type: the kit-wide lookup that the
// rebuild of stored actions and every variable that keeps a type by name use. Found
// names are cached for the run; the costly steps (the module list, built once, and the
// scan of every type) run only when the cache and the direct candidates fail. Types are
// registered once at start-up, so a name that resolved to nothing resolves to nothing
// again: such names are remembered too (until the registry changes), which removes the
// repeated full search without changing any result.
//
// The member-path operations split a dotted path ("position.x") into members of a class
// (a property first, then a field, by exact public name), find the type at the end of a
// path, and read or write the value at the end of a member chain; a value-type instance
// that owns the last member is written back into its own owner, one level up only.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Box.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Module.h"
#include "engine/runtime/Type.h"

namespace ludomat {

// One member description per path segment, in path order.
using MemberChain = std::vector<const engine::rt::MemberInfo*>;

class ReflectionUtil {
 public:
  ReflectionUtil() = delete;

  // --- global type lookup -----------------------------------------------------------------
  // The type a stored name stands for, or null: a full name ("Ludomat.FsmFloat"), a
  // module-qualified name ("Ludomat.FsmFloat, Ludomat"), an array name
  // ("System.Int32[]") or a bare class name of the kit's, actions' or engine's namespaces.
  static const engine::rt::Type* GetGlobalType(std::string_view typeName);
  // Every code module of the running program, in the registry's order.
  static std::vector<const engine::rt::Module*> GetLoadedModules();

  // --- members ------------------------------------------------------------------------------
  // The type's public instance fields (own first, then inherited); not cached.
  static std::vector<const engine::rt::FieldInfo*> GetPublicFields(const engine::rt::Type* type);
  static std::vector<const engine::rt::PropertyInfo*> GetPublicProperties(const engine::rt::Type* type);
  // A new list: every field the flags select, then every such property.
  static std::vector<const engine::rt::MemberInfo*> GetFieldsAndProperties(const engine::rt::Type* type,
                                                                           engine::rt::BindingFlags flags);
  template <class T>
  static std::vector<const engine::rt::MemberInfo*> GetFieldsAndProperties(engine::rt::BindingFlags flags) {
    return GetFieldsAndProperties(engine::rt::TypeOf<T>(), flags);
  }

  // --- member paths -------------------------------------------------------------------------
  // The type at the end of the path; null when a segment matches no public property or
  // field. The type is required (NullReferenceException).
  static const engine::rt::Type* GetMemberTypeAtPath(const engine::rt::Type* type, std::string_view path);
  // The member chain of the path on the type; none when the type is none or a segment
  // matches nothing.
  static std::optional<MemberChain> GetMemberInfo(const engine::rt::Type* type, std::string_view path);
  // A property's, field's or event handler's type; ArgumentException for other members.
  static const engine::rt::Type& GetMemberUnderlyingType(const engine::rt::MemberInfo& member);

  // Reads a property (without index arguments: an indexed property raises
  // ArgumentException carrying the platform's error) or a field.
  static engine::rt::Box GetMemberValue(const engine::rt::MemberInfo& member, const engine::rt::Box& target);
  // The value at the end of the chain (the root itself for an empty chain).
  static engine::rt::Box GetMemberValue(const MemberChain& chain, const engine::rt::Box& root);
  // Writes a property or field of the target (a boxed value type in place).
  static void SetMemberValue(const engine::rt::MemberInfo& member, engine::rt::Box& target,
                             const engine::rt::Box& value);
  // Writes the last member of the chain: every intermediate member is read first (a
  // failure writes nothing); when the object owning the last member is a value-type
  // instance, that instance is then written back into its owner. NullReferenceException
  // when the owner of the last member is none.
  static void SetMemberValue(const MemberChain& chain, engine::rt::Box& root, const engine::rt::Box& value);
  // Writes `member` on the value-type `instance`, then `ownerMember` (when given) on
  // `owner` with the changed instance.
  static void SetMemberValueAndWriteBack(engine::rt::Box& owner, const engine::rt::MemberInfo* ownerMember,
                                         engine::rt::Box& instance, const engine::rt::MemberInfo& member,
                                         const engine::rt::Box& value);

  // A field: true; a property: whether it has a getter (setter); anything else false.
  static bool CanReadMember(const engine::rt::MemberInfo& member);
  static bool CanReadMemberValue(const engine::rt::MemberInfo& member);
  static bool CanWriteMember(const engine::rt::MemberInfo& member);

  // --- the lookup's state (inspection and tests) ------------------------------------------
  // Every name looked up with its result (null for a name that found nothing).
  static const std::map<std::string, const engine::rt::Type*, std::less<>>& TypeLookup();
  // The module names the lookup tries; empty until the lookup first needs them.
  static const std::vector<std::string>& LoadedModuleNames();
  // Forgets everything; also happens by itself when the registry is reset.
  static void ResetCaches();
};

}  // namespace ludomat
