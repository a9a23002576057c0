/*
 * Finds registered types by name and reads or writes members along dotted paths. A type lookup
 * tries ever broader candidates, ending with a scan of every loaded type, and keeps both hits and
 * misses in one shared state that is dropped when the registry is reset. For members,
 * GetMemberInfo turns a path into a chain of members, which the chain forms of GetMemberValue and
 * SetMemberValue then follow from a root object. Writing through a chain takes an extra step for
 * value types, whose changed box must be stored back into its owner.
 */
#include "hosting/ReflectionUtil.h"

#include <exception>

#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/HostingTexts.h"

namespace ludomat {

namespace rt = engine::rt;

namespace {

struct LookupState {
  std::uint64_t generation = 0;
  // Also receives a null entry for a name that failed, so finding a key does not mean a type was
  // found.
  std::map<std::string, const rt::Type*, std::less<>> typeLookup;
  bool modulesBuilt = false;
  std::vector<std::string> loadedModuleNames;
  std::vector<const rt::Module*> loadedModules;
  // Names that resolved to nothing, valid while the registry's version is unchanged.
  std::set<std::string, std::less<>> missing;
  std::uint64_t missingVersion = 0;
};

// The lookup's statics; a registry reset starts them afresh.
LookupState& State() {
  static LookupState state;
  const std::uint64_t now = rt::TypeRegistry::Generation();
  if (state.generation != now) {
    // Type and module pointers from before a reset must not be used again, so all the caches are
    // dropped together. The static object itself stays, and references to its members remain
    // valid.
    state = LookupState{};
    state.generation = now;
  }
  return state;
}

// Asks the type service for one candidate: a candidate without a module part is tried
// qualified with the kit's module first, then as it is.
const rt::Type* ResolveCandidate(const rt::TypeRegistry& registry, std::string_view candidate) {
  // A comma marks a name that already carries its module. For a name without one, trying the kit's
  // module first lets a kit type win over a type of the same full name elsewhere.
  if (candidate.find(',') == std::string_view::npos) {
    std::string qualified(candidate);
    qualified += texts::kTypeLookupModuleSeparator;
    qualified += texts::kKitModuleFullName;
    if (const rt::Type* t = registry.GetType(qualified)) return t;
  }
  return registry.GetType(candidate);
}

void BuildModuleLists(LookupState& state, const rt::TypeRegistry& registry) {
  // Built once; rebuilt only if modules were registered since (tests register their own).
  if (state.modulesBuilt && state.loadedModules.size() == registry.Modules().size()) return;
  // Both lists are filled from the same source in the same order, so the name at an index belongs
  // to the module at that index.
  state.loadedModules = registry.Modules();
  state.loadedModuleNames.clear();
  for (const rt::Module* m : state.loadedModules) state.loadedModuleNames.push_back(m->FullName());
  state.modulesBuilt = true;
}

bool InLookupNamespace(const rt::Type& type) {
  for (std::string_view ns : texts::kTypeLookupNamespaces)
    if (type.Namespace() == ns) return true;
  return false;
}

// A public property, else a public field, of that exact name (instance or static).
const rt::MemberInfo* FindPathMember(const rt::Type& type, std::string_view name) {
  if (name.empty()) return nullptr;
  // The property is asked for first, so it hides a public field of the same name.
  if (const rt::PropertyInfo* p = type.GetProperty(name, rt::kPublicMembers)) return p;
  return type.GetField(name, rt::kPublicMembers);
}

// Splits at every full stop ("a..b" gives an empty middle segment).
std::vector<std::string_view> SplitPath(std::string_view path) {
  // The segments are views into the caller's text, which must outlive them. There is at least one
  // segment even for an empty path; it is empty, and FindPathMember rejects it, so an empty path
  // or "a..b" resolves to nothing.
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    segments.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return segments;
}

// Marked as not returning so that the switches below can end in it without producing a value.
[[noreturn]] void ThrowMemberKind() {
  throw rt::ParamArgumentException(std::string(texts::kMemberKindError), std::string(texts::kMemberParameterName));
}

}  // namespace

// --- global type lookup ---------------------------------------------------------------------

const rt::Type* ReflectionUtil::GetGlobalType(std::string_view typeName) {
  if (typeName.empty()) return nullptr;
  LookupState& state = State();
  const rt::TypeRegistry& registry = rt::TypeRegistry::Instance();

  // A null entry is passed over here, because a failed name may resolve once more types are
  // registered; whether to retry is decided by the version test that follows.
  if (const auto it = state.typeLookup.find(typeName); it != state.typeLookup.end() && it->second != nullptr)
    return it->second;
  if (state.missingVersion == registry.Version() && state.missing.contains(typeName)) return nullptr;

  // The name with each fixed module suffix, then the name alone.
  const rt::Type* result = nullptr;
  for (std::string_view suffix : texts::kTypeLookupSuffixes) {
    std::string candidate(typeName);
    candidate += suffix;
    result = ResolveCandidate(registry, candidate);
    if (result != nullptr) break;
  }
  // Reached only when no suffix matched. ResolveCandidate still tries the kit's module before the
  // plain name if the name has no comma.
  if (result == nullptr) result = ResolveCandidate(registry, typeName);

  // The name qualified with each loaded module.
  if (result == nullptr) {
    BuildModuleLists(state, registry);
    for (const std::string& module : state.loadedModuleNames) {
      std::string candidate(typeName);
      candidate += texts::kTypeLookupModuleSeparator;
      candidate += module;
      result = ResolveCandidate(registry, candidate);
      if (result != nullptr) break;
    }
  }

  // A bare class name in one of the fixed namespaces, by a scan of every type.
  if (result == nullptr) {
    // The module list is up to date here, since a null result means the block above has just run
    // BuildModuleLists. The first match in module order wins when several of the namespaces hold a
    // class of this name.
    for (const rt::Module* module : state.loadedModules)
      for (const rt::Type* type : module->GetTypes())
        if (type->Name() == typeName && InLookupNamespace(*type)) {
          state.typeLookup.insert_or_assign(std::string(typeName), type);
          return type;
        }
  }

  state.typeLookup.insert_or_assign(std::string(typeName), result);
  if (result == nullptr) {
    // Misses from an older version must go before the new version is noted. If a name failed at
    // version 7 and another fails at version 9, keeping the first would report it as missing at 9
    // without a new search.
    if (state.missingVersion != registry.Version()) {
      state.missing.clear();
      state.missingVersion = registry.Version();
    }
    state.missing.emplace(typeName);
  }
  return result;
}

std::vector<const rt::Module*> ReflectionUtil::GetLoadedModules() { return rt::TypeRegistry::Instance().Modules(); }

// The live cache, not a copy: it grows with later lookups, is emptied by a reset, and can hold
// null for names that failed.
const std::map<std::string, const rt::Type*, std::less<>>& ReflectionUtil::TypeLookup() { return State().typeLookup; }

// Stays empty until a lookup gets past the fixed suffixes and the plain name, because only then
// are the module lists built.
const std::vector<std::string>& ReflectionUtil::LoadedModuleNames() { return State().loadedModuleNames; }

void ReflectionUtil::ResetCaches() {
  LookupState& state = State();
  const std::uint64_t generation = state.generation;
  state = LookupState{};
  // Carried over so that the next State() call does not take the emptied caches for ones from
  // before a registry reset.
  state.generation = generation;
}

// --- members --------------------------------------------------------------------------------

std::vector<const rt::FieldInfo*> ReflectionUtil::GetPublicFields(const rt::Type* type) {
  if (type == nullptr) throw rt::NullReferenceException("Object reference not set to an instance of an object.");
  return type->GetFields(rt::kPublicInstance);
}

std::vector<const rt::PropertyInfo*> ReflectionUtil::GetPublicProperties(const rt::Type* type) {
  if (type == nullptr) throw rt::NullReferenceException("Object reference not set to an instance of an object.");
  return type->GetProperties(rt::kPublicInstance);
}

std::vector<const rt::MemberInfo*> ReflectionUtil::GetFieldsAndProperties(const rt::Type* type,
                                                                           rt::BindingFlags flags) {
  if (type == nullptr) throw rt::NullReferenceException("Object reference not set to an instance of an object.");
  std::vector<const rt::MemberInfo*> out;
  // Fields come before properties in the result, both chosen by the caller's flags rather than the
  // fixed public instance set used above.
  for (const rt::FieldInfo* f : type->GetFields(flags)) out.push_back(f);
  for (const rt::PropertyInfo* p : type->GetProperties(flags)) out.push_back(p);
  return out;
}

// --- member paths ---------------------------------------------------------------------------

const rt::Type* ReflectionUtil::GetMemberTypeAtPath(const rt::Type* type, std::string_view path) {
  if (type == nullptr) throw rt::NullReferenceException("Object reference not set to an instance of an object.");
  // Each step continues from the declared type of the member just found, not from the type of a
  // runtime value. For "position.x" the type moves to that of position, then to that of x, which
  // is returned.
  for (std::string_view segment : SplitPath(path)) {
    const rt::MemberInfo* member = FindPathMember(*type, segment);
    if (member == nullptr) return nullptr;
    type = &GetMemberUnderlyingType(*member);
  }
  return type;
}

// Answers with nothing for a null type, where GetMemberTypeAtPath throws. A chain is returned only
// if every segment resolves, so a returned chain holds no null members.
std::optional<MemberChain> ReflectionUtil::GetMemberInfo(const rt::Type* type, std::string_view path) {
  if (type == nullptr) return std::nullopt;
  const auto segments = SplitPath(path);
  MemberChain chain(segments.size(), nullptr);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const rt::MemberInfo* member = FindPathMember(*type, segments[i]);
    if (member == nullptr) return std::nullopt;
    chain[i] = member;
    type = &GetMemberUnderlyingType(*member);
  }
  return chain;
}

const rt::Type& ReflectionUtil::GetMemberUnderlyingType(const rt::MemberInfo& member) {
  switch (member.Kind()) {
    // An event has a type here but no value: GetMemberValue and SetMemberValue throw for this
    // kind.
    case rt::MemberKind::Event: return static_cast<const rt::EventInfo&>(member).EventHandlerType();
    case rt::MemberKind::Property: return static_cast<const rt::PropertyInfo&>(member).PropertyType();
    case rt::MemberKind::Field: return static_cast<const rt::FieldInfo&>(member).FieldType();
    default: ThrowMemberKind();
  }
}

rt::Box ReflectionUtil::GetMemberValue(const rt::MemberInfo& member, const rt::Box& target) {
  switch (member.Kind()) {
    case rt::MemberKind::Property:
      try {
        return static_cast<const rt::PropertyInfo&>(member).GetValue(target);
      } catch (const rt::TargetParameterCountException&) {
        // A property that needs index arguments cannot be read through a plain member path. The
        // error is raised again as an argument error, with the first exception attached as its
        // cause.
        throw rt::ParamArgumentException(std::string(texts::kIndexedPropertyError),
                                         std::string(texts::kMemberParameterName), std::current_exception());
      }
    case rt::MemberKind::Field: return static_cast<const rt::FieldInfo&>(member).GetValue(target);
    default: ThrowMemberKind();
  }
}

rt::Box ReflectionUtil::GetMemberValue(const MemberChain& chain, const rt::Box& root) {
  rt::Box value = root;
  // Each value read becomes the target of the next member; an empty chain returns the root
  // unchanged.
  for (const rt::MemberInfo* member : chain) value = GetMemberValue(*member, value);
  return value;
}

void ReflectionUtil::SetMemberValue(const rt::MemberInfo& member, rt::Box& target, const rt::Box& value) {
  switch (member.Kind()) {
    case rt::MemberKind::Property: static_cast<const rt::PropertyInfo&>(member).SetValue(target, value); return;
    case rt::MemberKind::Field: static_cast<const rt::FieldInfo&>(member).SetValue(target, value); return;
    default: ThrowMemberKind();
  }
}

void ReflectionUtil::SetMemberValue(const MemberChain& chain, rt::Box& root, const rt::Box& value) {
  const std::size_t n = chain.size();
  if (n == 0) throw rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  // Read every intermediate value first; the owner of each is the value before it (the
  // root itself for the first, so a value-type root is changed in place).
  std::vector<rt::Box> values(n > 1 ? n - 1 : 0);
  rt::Box none;
  rt::Box* owner = &none;
  const rt::MemberInfo* ownerMember = nullptr;
  rt::Box* target = &root;
  // Stops before the last member, which is written and not read. For "position.x", position is
  // read into values[0], the root becomes the owner and values[0] the target. With a single member
  // the loop does not run, so ownerMember stays null and the root is the target. The vector was
  // sized beforehand and never grows, which keeps these pointers valid.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    owner = target;
    ownerMember = chain[i];
    values[i] = GetMemberValue(*chain[i], *target);
    target = &values[i];
  }
  // Checked before anything is written, so a missing intermediate value leaves the objects without
  // a partial change from this call.
  if (target->IsNone()) throw rt::NullReferenceException("Object reference not set to an instance of an object.");
  const rt::Type* targetType = target->GetType();
  // For a value type the write changes only the box held in values, so it is stored back through
  // the owner; a class instance is shared by reference and needs no such step.
  if (targetType != nullptr && targetType->IsValueType())
    SetMemberValueAndWriteBack(*owner, ownerMember, *target, *chain[n - 1], value);
  else
    SetMemberValue(*chain[n - 1], *target, value);
}

void ReflectionUtil::SetMemberValueAndWriteBack(rt::Box& owner, const rt::MemberInfo* ownerMember, rt::Box& instance,
                                                const rt::MemberInfo& member, const rt::Box& value) {
  // The instance must change first, as the next step stores it into the owner; in reverse order
  // the owner would get the old value. A null ownerMember means the instance is the root, with
  // nothing to store back to.
  SetMemberValue(member, instance, value);
  if (ownerMember != nullptr) SetMemberValue(*ownerMember, owner, instance);
}

// Kinds other than field and property give false here instead of the exception that GetMemberValue
// raises, so this can be asked before reading.
bool ReflectionUtil::CanReadMember(const rt::MemberInfo& member) {
  switch (member.Kind()) {
    case rt::MemberKind::Field: return true;
    case rt::MemberKind::Property: return static_cast<const rt::PropertyInfo&>(member).CanRead();
    default: return false;
  }
}

bool ReflectionUtil::CanReadMemberValue(const rt::MemberInfo& member) { return CanReadMember(member); }

bool ReflectionUtil::CanWriteMember(const rt::MemberInfo& member) {
  switch (member.Kind()) {
    case rt::MemberKind::Field: return true;
    // A property counts as writable only if it reports so itself, while a field is answered from
    // its kind alone.
    case rt::MemberKind::Property: return static_cast<const rt::PropertyInfo&>(member).CanWrite();
    default: return false;
  }
}

}  // namespace ludomat
