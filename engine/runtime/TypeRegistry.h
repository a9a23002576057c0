#pragma once
// engine::rt::TypeRegistry: the process-wide type-description service. Types are entered
// by explicit registration functions, one per module, run in a fixed order (no static
// initialisers): the core module first (RegisterCoreModule: the primitives and runtime
// types under their System.* names), then the installed modules (by default the engine
// module, RegisterEngineModule). Reset() throws every type away and runs the
// registration functions again, so each test starts from the same registry.
//
// Name resolution (GetType):
//   "Full.Name"                                  the core module, then the entry module
//   "Full.Name, Module[, Version=..., ...]"      only that module (by its simple name)
//   "Full.Name[]"                                the array type of the resolved element
// Every call is counted (ResolveCallCount), so callers' caches can be observed.
//
// Registration itself (reg.type<T>(...).field(...)) is in TypeBuilder.h.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Box.h"
#include "engine/runtime/Module.h"
#include "engine/runtime/Type.h"

namespace engine::rt {

template <class T>
class TypeBuilder;

// The core module's types, for quick access.
struct CoreTypes {
  const rt::Type* Object = nullptr;
  const rt::Type* ValueType = nullptr;
  const rt::Type* Enum = nullptr;
  const rt::Type* Array = nullptr;
  const rt::Type* String = nullptr;
  const rt::Type* Boolean = nullptr;
  const rt::Type* Char = nullptr;
  const rt::Type* SByte = nullptr;
  const rt::Type* Byte = nullptr;
  const rt::Type* Int16 = nullptr;
  const rt::Type* UInt16 = nullptr;
  const rt::Type* Int32 = nullptr;
  const rt::Type* UInt32 = nullptr;
  const rt::Type* Int64 = nullptr;
  const rt::Type* UInt64 = nullptr;
  const rt::Type* Single = nullptr;
  const rt::Type* Double = nullptr;
  const rt::Type* Void = nullptr;
  const rt::Type* SystemType = nullptr;  // System.Type
  const rt::Type* Attribute = nullptr;
  // The type of a boxed primitive, string or none (null) by kind.
  const rt::Type* ForKind(BoxKind kind) const noexcept;
};

class TypeRegistry {
 public:
  using ModuleRegistrar = void (*)(TypeRegistry&);

  // The registry, built on first use with the installed modules.
  static TypeRegistry& Instance();
  // Throws every type away and registers the core module and the installed modules
  // again. Types, members and boxed types taken before are invalid afterwards.
  static void Reset();
  // The modules registered after the core module, in order, from now on (default: the
  // engine module); resets the registry.
  static void InstallModules(std::vector<ModuleRegistrar> registrars);
  // Changes with every Reset, so caches of types can tell they are stale.
  static std::uint64_t Generation() noexcept { return generation_; }

  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // --- registration ---------------------------------------------------------------------
  // Starts a module: the types registered next belong to it.
  Module& BeginModule(std::string name, std::string fullName);
  // The module searched, after the core module, for names without a module part.
  void SetEntryModule(const Module& module) noexcept { entryModule_ = &module; }
  // Registers C++ type T under `ns`.`name` in the current module (TypeBuilder.h).
  template <class T>
  TypeBuilder<T> type(std::string_view ns, std::string_view name);
  // Registers interface I (a C++ class all of whose implementers derive from it).
  template <class I>
  TypeBuilder<I> interfaceType(std::string_view ns, std::string_view name);

  // --- queries --------------------------------------------------------------------------
  // Resolves a type name as described above; null when nothing matches (a malformed name
  // included). Counted.
  const Type* GetType(std::string_view name) const;
  std::uint64_t ResolveCallCount() const noexcept { return resolveCalls_; }

  const std::vector<const Module*>& Modules() const noexcept { return moduleOrder_; }
  // A module by simple name (compared as the runtime compares module names, ignoring
  // ASCII case), or null.
  const Module* FindModule(std::string_view name) const;
  const Module* EntryModule() const noexcept { return entryModule_; }
  const CoreTypes& Core() const noexcept { return core_; }

  // The type registered for a C++ type, or null.
  const Type* FindByCppType(std::type_index cppType) const;
  // The registered type of a runtime object's C++ dynamic class; System.Object for an
  // unregistered class.
  const Type& TypeOfObject(const Object& object) const;

  // Changes whenever a type or member is added, so caches of lookups can tell they may
  // be stale.
  std::uint64_t Version() const noexcept { return version_; }

  // Registration problems: duplicate names or C++ types, unknown bases, member types that
  // do not resolve. Empty for a sound registration.
  std::vector<std::string> Problems() const;
  void ReportProblem(std::string problem) { problems_.push_back(std::move(problem)); }

  // --- used by the registration templates ------------------------------------------------
  Type& NewType(std::string_view ns, std::string_view name, TypeKind kind, std::type_index cppType,
                std::size_t cppSize, std::size_t cppAlign);
  void Touch() noexcept { ++version_; }
  const Type& ArrayTypeOf(const Type& element);

 private:
  friend void RegisterCoreModule(TypeRegistry& registry);

  TypeRegistry() = default;
  void Build();
  void Clear();
  const Type* ResolveInModule(const Module& module, std::string_view name) const;

  static inline std::uint64_t generation_ = 1;
  std::vector<std::unique_ptr<Module>> modules_;
  std::vector<const Module*> moduleOrder_;
  Module* currentModule_ = nullptr;
  const Module* entryModule_ = nullptr;
  std::vector<std::shared_ptr<Type>> types_;
  std::unordered_map<std::type_index, const Type*> byCppType_;
  CoreTypes core_;
  std::vector<std::string> problems_;
  bool built_ = false;
  std::uint64_t version_ = 0;
  mutable std::uint64_t resolveCalls_ = 0;
};

// The registration functions of the core and engine modules.
void RegisterCoreModule(TypeRegistry& registry);
void RegisterEngineModule(TypeRegistry& registry);

}  // namespace engine::rt
