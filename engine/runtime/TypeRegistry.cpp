/*
 * Builds and queries the process-wide table that leads from registered names and C++ types to Type
 * objects. Build runs the registrars, which open a module, create types in it and refine them
 * through the TypeBuilderBase methods further down. Lookups then go by name through the modules,
 * or by C++ type through one hash map. Mistakes met while registering are collected as text rather
 * than thrown, and Problems adds those that show only once everything is in. A version and a
 * generation counter move as the registry changes, so that cached lookups can be recognised as
 * stale.
 */
#include "engine/runtime/TypeRegistry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/runtime/Array.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/TypeBuilder.h"

namespace engine::rt {

namespace {

// A function-local static is created on first call, so the list is ready however early it is asked
// for. InstallModules assigns through the returned reference.
std::vector<TypeRegistry::ModuleRegistrar>& Installed() {
  static std::vector<TypeRegistry::ModuleRegistrar> registrars{&RegisterEngineModule};
  return registrars;
}

// Strips spaces and tabs only. The result is a view into the caller's text and lives no longer
// than that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Folds ASCII letters only, without regard to the locale: 'Q' - 'A' + 'a' gives 'q', while all
// other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A C++ type's readable name ("engine::ScriptableObject") for problem reports.
std::string CppName(const char* mangled) {
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && name != nullptr ? name : mangled;
  // The demangler allocates with malloc, so its buffer is freed here, after the copy into out.
  // After a failure name is null, and freeing null does nothing.
  std::free(name);
  return out;
}

}  // namespace

// Expects the full name with its namespace and without array suffixes, which ResolveInModule
// strips beforehand.
const Type* Module::FindType(std::string_view fullName) const {
  const auto it = byName_.find(fullName);
  return it != byName_.end() ? it->second : nullptr;
}

// Also gives null for a kind whose core type is not registered yet, because Clear sets each field
// back to null.
const rt::Type* CoreTypes::ForKind(BoxKind kind) const noexcept {
  switch (kind) {
    case BoxKind::Boolean: return Boolean;
    case BoxKind::Char: return Char;
    case BoxKind::SByte: return SByte;
    case BoxKind::Byte: return Byte;
    case BoxKind::Int16: return Int16;
    case BoxKind::UInt16: return UInt16;
    case BoxKind::Int32: return Int32;
    case BoxKind::UInt32: return UInt32;
    case BoxKind::Int64: return Int64;
    case BoxKind::UInt64: return UInt64;
    case BoxKind::Single: return Single;
    case BoxKind::Double: return Double;
    case BoxKind::String: return String;
    default: return nullptr;
  }
}

TypeRegistry& TypeRegistry::Instance() {
  // Building waits until this static is fully constructed. A registrar may therefore call Instance
  // itself: built_ is already true by then, and it gets the partly filled registry instead of a
  // second build.
  static TypeRegistry registry;
  if (!registry.built_) registry.Build();
  return registry;
}

void TypeRegistry::Reset() {
  static_cast<void>(Instance());  // built once before it can be rebuilt
  TypeRegistry& registry = Instance();
  registry.Clear();
  // Raised before the rebuild, so whatever is cached while the registrars run already carries the
  // new generation.
  ++generation_;
  registry.Build();
}

// Replaces the whole list, so the engine module must be in it to be kept; the core module need not
// be, as Build runs it anyway. If nothing was built before, Reset builds once, clears and builds
// again, so registrars must tolerate running twice.
void TypeRegistry::InstallModules(std::vector<ModuleRegistrar> registrars) {
  Installed() = std::move(registrars);
  Reset();
}

// Empties the tables of raw pointers before types_, which holds the Type objects they point to.
// version_ is raised rather than zeroed, so that a number remembered from before the reset does
// not come round again.
void TypeRegistry::Clear() {
  byCppType_.clear();
  moduleOrder_.clear();
  modules_.clear();
  currentModule_ = nullptr;
  entryModule_ = nullptr;
  core_ = CoreTypes{};
  problems_.clear();
  types_.clear();
  ++version_;
  built_ = false;
}

void TypeRegistry::Build() {
  built_ = true;  // queries made while registering see the registry as it grows
  // The core module must come first: NewType takes default bases from core_, and GetType searches
  // the front of moduleOrder_ before the entry module.
  RegisterCoreModule(*this);
  // The core registrar is skipped if it also stands in the installed list, so its types are not
  // entered twice.
  for (ModuleRegistrar registrar : Installed())
    if (registrar != &RegisterCoreModule) registrar(*this);
  ++version_;
}

// Names are compared without case, so "Game" and "game" are one module. A repeated name is
// reported and the existing module becomes current again: later types join it, and the new
// fullName is dropped.
Module& TypeRegistry::BeginModule(std::string name, std::string fullName) {
  for (const auto& m : modules_)
    if (EqualsIgnoreCase(m->Name(), name)) {
      ReportProblem("module " + name + " registered twice");
      currentModule_ = m.get();
      return *m;
    }
  // Held by unique_ptr, so the raw pointers in currentModule_, moduleOrder_ and the types stay
  // valid when the vector grows.
  modules_.push_back(std::make_unique<Module>(std::move(name), std::move(fullName)));
  currentModule_ = modules_.back().get();
  moduleOrder_.push_back(currentModule_);
  ++version_;
  return *currentModule_;
}

// Enters a bare type with its name, kind, C++ layout and default base; the builder methods fill in
// the rest. Namespace "System" and name "Int32" give "System.Int32", an empty namespace just
// "Int32". The returned reference outlives growth of types_, which stores pointers and not the
// objects.
Type& TypeRegistry::NewType(std::string_view ns, std::string_view name, TypeKind kind, std::type_index cppType,
                            std::size_t cppSize, std::size_t cppAlign) {
  if (currentModule_ == nullptr) {
    ReportProblem("type " + std::string(name) + " registered before any module");
    // A placeholder module keeps currentModule_ non-null for the code below, so registration can
    // go on after the report.
    BeginModule("?", "?");
  }
  auto type = std::make_shared<Type>(Type::PassKey{}, *this);
  type->name_ = std::string(name);
  type->namespace_ = std::string(ns);
  type->fullName_ = ns.empty() ? type->name_ : type->namespace_ + "." + type->name_;
  type->module_ = currentModule_;
  type->kind_ = kind;
  type->cppType_ = cppType;
  type->cppSize_ = cppSize;
  type->cppAlign_ = cppAlign;
  // A core type that is not set yet leaves base_ null, as for a class registered before
  // core_.Object is filled in. Other kinds get no default base, and SetBase can replace the
  // default later.
  switch (kind) {
    case TypeKind::Class: type->base_ = core_.Object; break;
    case TypeKind::Value: type->base_ = core_.ValueType; break;
    case TypeKind::Enum: type->base_ = core_.Enum; break;
    default: break;
  }
  Type& t = *type;
  // emplace keeps the first entry. A type with a repeated name is still created and listed in its
  // module, but a lookup by name finds the earlier one.
  if (!currentModule_->byName_.emplace(t.fullName_, &t).second)
    ReportProblem("type " + t.fullName_ + " registered twice in module " + currentModule_->Name());
  currentModule_->types_.push_back(&t);
  // A type given with void is left out of the C++ map, so several may share it. For other C++
  // types the first registration stays the one found.
  if (cppType != std::type_index(typeid(void)) && !byCppType_.emplace(cppType, &t).second)
    ReportProblem("C++ type " + CppName(cppType.name()) + " registered twice (again as " + t.fullName_ + ")");
  // t was bound before this move, which leaves type null.
  types_.push_back(std::move(type));
  ++version_;
  return t;
}

// Makes a new Type on each call and enters it in neither a module's list nor the C++ map; types_
// alone keeps it here. An element "System.Int32" gives "System.Int32[]", and using that as the
// element gives "System.Int32[][]".
const Type& TypeRegistry::ArrayTypeOf(const Type& element) {
  auto type = std::make_shared<Type>(Type::PassKey{}, *this);
  type->name_ = element.name_ + "[]";
  type->namespace_ = element.namespace_;
  type->fullName_ = element.fullName_ + "[]";
  type->module_ = element.module_;
  type->kind_ = TypeKind::Array;
  type->sealed_ = true;
  type->base_ = core_.Array;
  type->element_ = &element;
  // Gives null for an object that is not an Array. The element type plays no part in this cast.
  type->castFromObject_ = [](Object* o) -> void* { return dynamic_cast<Array*>(o); };
  const Type& t = *type;
  types_.push_back(std::move(type));
  return t;
}

// Splits at the first comma. "Game.Foo[], Main, Version=1" gives the type name "Game.Foo[]" and
// the module "Main", then checks the form of "Version=1" and resolves in Main alone. Without a
// comma, substr takes the whole text as the type name.
const Type* TypeRegistry::GetType(std::string_view name) const {
  ++resolveCalls_;
  name = Trim(name);
  const std::size_t comma = name.find(',');
  const std::string_view typeName = Trim(name.substr(0, comma));
  if (typeName.empty()) return nullptr;
  if (comma != std::string_view::npos) {
    // "Type, Module[, Key=Value]...": only that module is searched.
    std::string_view rest = name.substr(comma + 1);
    std::size_t next = rest.find(',');
    const std::string_view moduleName = Trim(rest.substr(0, next));
    // An equals sign here means that the module name was left out, as in "Game.Foo, Version=1".
    if (moduleName.empty() || moduleName.find('=') != std::string_view::npos) return nullptr;
    // Each further part must have the form Key=Value with neither side empty; the values are not
    // compared with anything. A trailing comma yields an empty part and so null.
    while (next != std::string_view::npos) {
      rest = rest.substr(next + 1);
      next = rest.find(',');
      const std::string_view part = Trim(rest.substr(0, next));
      const std::size_t eq = part.find('=');
      if (eq == std::string_view::npos || eq == 0 || Trim(part.substr(eq + 1)).empty()) return nullptr;
    }
    const Module* module = FindModule(moduleName);
    return module != nullptr ? ResolveInModule(*module, typeName) : nullptr;
  }
  if (!moduleOrder_.empty())
    if (const Type* t = ResolveInModule(*moduleOrder_.front(), typeName)) return t;
  // When the entry module is also the first module it has just been searched, so it is not tried
  // again.
  if (entryModule_ != nullptr && (moduleOrder_.empty() || entryModule_ != moduleOrder_.front()))
    return ResolveInModule(*entryModule_, typeName);
  return nullptr;
}

// Strips array suffixes, finds the element, then wraps it once per suffix: "Game.Foo[][]" becomes
// "Game.Foo" with rank 2, and MakeArrayType runs twice. The size test keeps a lone "[]" from
// turning into an empty name; the bracket check then refuses it.
const Type* TypeRegistry::ResolveInModule(const Module& module, std::string_view name) const {
  int rank = 0;
  while (name.size() > 2 && name.substr(name.size() - 2) == "[]") {
    name.remove_suffix(2);
    ++rank;
  }
  if (name.find_first_of("[]") != std::string_view::npos) return nullptr;  // other array forms, generics
  const Type* t = module.FindType(name);
  for (; t != nullptr && rank > 0; --rank) t = &t->MakeArrayType();
  return t;
}

// At most one module can match, because BeginModule reopens a module instead of adding a second
// one under the same name.
const Module* TypeRegistry::FindModule(std::string_view name) const {
  for (const Module* m : moduleOrder_)
    if (EqualsIgnoreCase(m->Name(), name)) return m;
  return nullptr;
}

const Type* TypeRegistry::FindByCppType(std::type_index cppType) const {
  const auto it = byCppType_.find(cppType);
  return it != byCppType_.end() ? it->second : nullptr;
}

const Type& TypeRegistry::TypeOfObject(const Object& object) const {
  // Most look-ups ask for a few classes again and again: a small cache per thread, by the
  // address of the class's type_info, spares hashing the class's name each time. An entry
  // holds while the registry has not changed.
  struct Entry {
    const std::type_info* info = nullptr;
    const Type* type = nullptr;
    const TypeRegistry* registry = nullptr;
    std::uint64_t version = 0;
    std::uint64_t generation = 0;
  };
  thread_local std::array<Entry, 64> cache{};
  // typeid on a reference to a polymorphic object gives its dynamic class, not Object.
  const std::type_info& info = typeid(object);
  // The low four bits are dropped because alignment makes them much alike between addresses.
  // Address 0x1230 becomes 0x123, or 291, and lands in slot 35 of 64. Classes that share a slot
  // simply replace each other.
  Entry& entry = cache[(reinterpret_cast<std::uintptr_t>(&info) >> 4) % cache.size()];
  // The counters must match before type is dereferenced, since a reset destroys the object it
  // points to. An unused entry has a null info and cannot match.
  if (entry.info == &info && entry.registry == this && entry.version == version_ && entry.generation == generation_)
    return *entry.type;
  const Type* t = FindByCppType(info);
  // An unregistered class is cached as Object too. Registering it later raises version_, which
  // drops that answer. core_.Object must be set before such a class is looked up.
  const Type& found = t != nullptr ? *t : *core_.Object;
  entry = Entry{&info, &found, this, version_, generation_};
  return found;
}

// Starts from the problems reported so far and adds the unresolved member types, worked out anew
// on each call. Checking here and not in AddMember lets a member name a C++ type that is
// registered after its own.
std::vector<std::string> TypeRegistry::Problems() const {
  std::vector<std::string> out = problems_;
  for (const Module* module : moduleOrder_) {
    for (const Type* type : module->GetTypes()) {
      for (const auto& member : type->DeclaredMembers()) {
        const std::string where = type->FullName() + "." + member->Name();
        // Kind decides which static_cast is used, so a member's kind must agree with its actual
        // class.
        switch (member->Kind()) {
          case MemberKind::Field:
            if (const auto& access = static_cast<const FieldInfo&>(*member).Access(); access.ResolveType() == nullptr)
              out.push_back(where + ": the field's C++ type " + CppName(access.CppTypeName()) + " is not registered");
            break;
          case MemberKind::Property: {
            const auto& access = static_cast<const PropertyInfo&>(*member).Access();
            if (access.ResolveType() == nullptr) out.push_back(where + ": the property's C++ type is not registered");
            for (std::size_t i = 0; i < access.IndexCount(); ++i)
              if (access.ResolveIndexType(i) == nullptr)
                out.push_back(where + ": an index parameter's C++ type is not registered");
            break;
          }
          case MemberKind::Method: {
            const auto& access = static_cast<const MethodInfo&>(*member).Access();
            if (access.ResolveReturnType() == nullptr)
              out.push_back(where + ": the method's C++ result type is not registered");
            for (std::size_t i = 0; i < access.ParameterCount(); ++i)
              if (access.ResolveParameterType(i) == nullptr)
                out.push_back(where + ": a parameter's C++ type is not registered");
            break;
          }
          case MemberKind::Event:
            // EventHandlerType returns a reference, so there is no null to test for; the Object
            // type is taken as the sign of a handler that was not resolved.
            if (&static_cast<const EventInfo&>(*member).EventHandlerType() == core_.Object)
              out.push_back(where + ": the event's handler type is not registered");
            break;
        }
      }
    }
  }
  return out;
}

// --- builders ------------------------------------------------------------------------------

void TypeBuilderBase::SetBase(std::type_index base, const char* cppName) {
  // The base has to be registered before the type that names it. On either failure below, the base
  // set by NewType stays.
  const Type* b = registry_->FindByCppType(base);
  if (b == nullptr) {
    registry_->ReportProblem(type_->FullName() + ": base class " + CppName(cppName) + " is not registered");
    return;
  }
  // An interface goes through AddInterface instead, and a value type and a reference type cannot
  // derive from one another.
  if (b->IsInterface() || b->IsValueType() != type_->IsValueType()) {
    registry_->ReportProblem(type_->FullName() + ": " + b->FullName() + " cannot be its base");
    return;
  }
  type_->base_ = b;
  registry_->Touch();
}

void TypeBuilderBase::AddInterface(std::type_index interfaceType, const char* cppName) {
  const Type* i = registry_->FindByCppType(interfaceType);
  // A type that is registered but is no interface gets the same report, and the list stays as it
  // was.
  if (i == nullptr || !i->IsInterface()) {
    registry_->ReportProblem(type_->FullName() + ": interface " + CppName(cppName) + " is not registered");
    return;
  }
  type_->interfaces_.push_back(i);
  registry_->Touch();
}

// Also removes the factory, so it has to come after SetFactory; a later SetFactory would give the
// abstract type a factory again.
void TypeBuilderBase::SetAbstract() {
  type_->abstract_ = true;
  type_->factory_ = nullptr;
}
void TypeBuilderBase::SetSealed() { type_->sealed_ = true; }
void TypeBuilderBase::SetFactory(Box (*factory)(const Type&)) { type_->factory_ = factory; }
void TypeBuilderBase::SetCast(void* (*cast)(Object*)) { type_->castFromObject_ = cast; }
void TypeBuilderBase::SetPrimitive() { type_->primitive_ = true; }
void TypeBuilderBase::SetFlagsEnum() { type_->flags_ = true; }

// A repeated name is reported but still appended. Values are not compared, so two names may stand
// for the same number.
void TypeBuilderBase::AddEnumMember(std::string_view name, std::int32_t value) {
  if (type_->FindEnumMember(name) != nullptr)
    registry_->ReportProblem(type_->FullName() + ": member " + std::string(name) + " registered twice");
  type_->enumMembers_.push_back({std::string(name), value});
}

// Created on first request, so valueOps_ stays null for a type that never asks for it.
ValueOps& TypeBuilderBase::Ops() {
  if (!type_->valueOps_) type_->valueOps_ = std::make_unique<ValueOps>();
  return *type_->valueOps_;
}

void TypeBuilderBase::AddTypeAttribute(std::shared_ptr<const Attribute> attribute) {
  type_->attributes_.push_back(std::move(attribute));
}

// The target depends on the order of builder calls: the member added last gets the attribute, or
// the type itself while it has no member. AddTypeAttribute goes to the type in either case.
void TypeBuilderBase::AddAttribute(std::shared_ptr<const Attribute> attribute) {
  if (last_ != nullptr) last_->attributes_.push_back(std::move(attribute));
  else type_->attributes_.push_back(std::move(attribute));
}

// Methods may share a name as overloads; any other pair with one name is reported, such as a field
// and a method both called "size". The new member is added even then.
void TypeBuilderBase::AddMember(std::unique_ptr<MemberInfo> member) {
  for (const auto& m : type_->members_)
    if (m->Name() == member->Name() && (m->Kind() != MemberKind::Method || member->Kind() != MemberKind::Method))
      registry_->ReportProblem(type_->FullName() + ": member " + member->Name() + " registered twice");
  // Taken before the move empties the pointer. The members are held by unique_ptr, so last_ stays
  // valid as the vector grows.
  last_ = member.get();
  type_->members_.push_back(std::move(member));
  registry_->Touch();
}

// Must directly follow the call that added the member, since it acts on last_. With no member yet,
// only the version changes.
void TypeBuilderBase::MarkLastNonPublic() {
  if (last_ != nullptr) last_->public_ = false;
  registry_->Touch();
}

}  // namespace engine::rt
