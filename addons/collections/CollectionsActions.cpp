/*
 * Finds the proxy an action works on and keeps it for the action's later steps. SetUpFrom resolves
 * the owner reference and the reference parameter, the set-up method runs the lookup and stores
 * its result, and IsProxyValid or CheckedList tests that stored proxy before its collection is
 * used. Both kinds share one lookup template; a table of messages per kind decides the wording and
 * which log receives it.
 */
#include "addons/collections/CollectionsActions.h"

#include <string>
#include <string_view>
#include <vector>

#include "addons/collections/CollectionTexts.h"
#include "core/Fsm.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ludomat::collections {

namespace {

// The destination is data in the message tables, so the lookup needs no branch on the proxy kind.
enum class Log { EngineError, EngineWarning, ActionError };

// The texts and logs of one kind of lookup.
struct LookupMessages {
  // These are paired positionally in the tables below: a destination followed by its text.
  // `singleMismatchText` has no destination because that message goes to the engine's error log
  // for both kinds.
  Log needsReference;
  std::string_view needsReferenceText;
  Log noMatch;
  std::string_view noMatchPrefix;
  std::string_view singleMismatchText;
  Log notFound;
  std::string_view notFoundText;
};

// Aggregate initialisation follows the member order of LookupMessages, so reordering the members
// means reordering both tables.
constexpr LookupMessages kArrayListMessages = {
    Log::EngineError, texts::kArrayListNeedsReference, Log::ActionError, texts::kArrayListNoMatchPrefix,
    texts::kArrayListSingleMismatch, Log::ActionError, texts::kArrayListNotFound,
};
constexpr LookupMessages kHashTableMessages = {
    Log::EngineWarning, texts::kHashTableNeedsReference, Log::EngineError, texts::kHashTableNoMatchPrefix,
    texts::kHashTableSingleMismatch, Log::EngineError, texts::kHashTableNotFound,
};

// The action is needed just for ActionError; the other two destinations are static engine calls.
void Write(FsmStateAction& action, Log log, std::string_view text) {
  switch (log) {
    case Log::EngineError: engine::Debug::LogError(text); break;
    case Log::EngineWarning: engine::Debug::LogWarning(text); break;
    case Log::ActionError: action.LogError(text); break;
  }
}

// An absent reference equals nothing, not even a proxy whose own reference is empty.
bool Equal(const std::string& own, const std::optional<std::string>& asked) { return asked && own == *asked; }

// The result is an empty Ref on failure. `silent` suppresses the messages and has no influence on
// which proxy is returned.
template <class P>
engine::Ref<P> FindProxy(FsmStateAction& action, const engine::Ref<engine::GameObject>& target,
                         const std::optional<std::string>& reference, bool silent, const LookupMessages& m) {
  if (!target) {
    if (!silent) engine::Debug::LogError(texts::kLookupMissingObject);
    return nullptr;
  }
  const std::vector<engine::Ref<P>> proxies = target->GetComponents<P>();
  // True for a given but empty text. An absent reference is not empty in this sense, so it does
  // not get the lone-proxy allowance further down.
  const bool emptyReference = reference && reference->empty();
  if (proxies.size() > 1) {
    // This is a notice, not a failure: the search below still runs. With proxies \"a\" and \"\"
    // and an empty asked reference it logs, then returns the second one.
    if (emptyReference && !silent) Write(action, m.needsReference, m.needsReferenceText);
    for (const engine::Ref<P>& p : proxies)
      if (Equal(p->reference, reference)) return p;
    if (!silent) {
      // With a reference to name, the message quotes it; with an empty one the plain not-found
      // text is used, following the needs-reference message already written. The pieces are views,
      // so they are turned into std::string to be joined.
      if (!emptyReference)
        Write(action, m.noMatch,
              std::string(m.noMatchPrefix) + reference.value_or(std::string()) + std::string(texts::kLookupNoMatchSuffix));
      else
        Write(action, m.notFound, m.notFoundText);
    }
    return nullptr;
  }
  if (proxies.size() == 1) {
    // A lone proxy leaves no doubt, so an empty reference accepts it whatever its name. Lone
    // \"a\": asking for \"\" or \"a\" returns it, asking for \"b\" returns none.
    if (emptyReference || Equal(proxies.front()->reference, reference)) return proxies.front();
    if (!silent) engine::Debug::LogError(m.singleMismatchText);
    return nullptr;
  }
  if (!silent) Write(action, m.notFound, m.notFoundText);
  return nullptr;
}

}  // namespace

engine::Ref<LudomatArrayListProxy> CollectionsActions::FindArrayListProxy(const engine::Ref<engine::GameObject>& target,
                                                                          const std::optional<std::string>& reference,
                                                                          bool silent) {
  // Passes the action itself so that messages marked ActionError reach its own log.
  return FindProxy<LudomatArrayListProxy>(*this, target, reference, silent, kArrayListMessages);
}

engine::Ref<LudomatHashTableProxy> CollectionsActions::FindHashTableProxy(const engine::Ref<engine::GameObject>& target,
                                                                          const std::optional<std::string>& reference,
                                                                          bool silent) {
  return FindProxy<LudomatHashTableProxy>(*this, target, reference, silent, kHashTableMessages);
}

engine::Ref<engine::GameObject> CollectionsActions::TargetOf(const std::shared_ptr<FsmOwnerRef>& gameObject) const {
  // An action that is not attached to a machine gets an empty Ref, which the set-up and lookup
  // code treats as a missing object.
  return Fsm != nullptr ? Fsm->GetOwnerDefaultTarget(gameObject.get()) : engine::Ref<engine::GameObject>();
}

std::optional<std::string> CollectionsActions::ReferenceOf(const Var<FsmString>& reference) {
  // A missing variable and a none variable both become a present, empty text, so the lookup
  // applies its empty-reference rules instead of treating the reference as absent.
  if (!reference || reference->IsNone()) return std::string();
  return reference->Value;
}

// ---- array lists --------------------------------------------------------------------------

bool ArrayListActions::SetUpArrayListProxy(const engine::Ref<engine::GameObject>& target,
                                           const std::optional<std::string>& reference) {
  // Leaves before the assignment below, so a false return does not mean that `proxy` is empty;
  // callers should go by the return value.
  if (!target) return false;
  // Not silent: the lookup itself logs the reason for a failure, and an empty result replaces the
  // proxy stored before.
  proxy = FindArrayListProxy(target, reference, false);
  return static_cast<bool>(proxy);
}

bool ArrayListActions::SetUpArrayListProxyFromComponent(const engine::Ref<engine::Component>& component,
                                                        const std::optional<std::string>& reference) {
  // Guards the call to gameObject() on the component; as with a missing object, the stored proxy
  // is kept.
  if (!component) return false;
  return SetUpArrayListProxy(component->gameObject(), reference);
}

// Logs the first failing condition and returns false. The proxy must be tested first, because the
// list is read through it.
bool ArrayListActions::IsProxyValid() {
  if (!proxy) {
    LogError(texts::kArrayListMissingProxy);
    return false;
  }
  // Tests whether the list exists, not whether it has items; a list with 0 items is valid.
  if (!proxy->GetArrayList()) {
    LogError(texts::kArrayListMissingList);
    return false;
  }
  return true;
}

engine::rt::ArrayList& ArrayListActions::CheckedList() const {
  // Raises an exception where IsProxyValid would log and return false, so the caller's remaining
  // steps are skipped.
  if (!proxy || !proxy->GetArrayList()) throw engine::rt::NullReferenceException(std::string(texts::kNoCollectionYet));
  return *proxy->GetArrayList();
}

// The usual entry point from an enter hook, turning the action's two leading parameters into the
// plain object and text that the lookup takes.
bool ArrayListActions::SetUpFrom(const std::shared_ptr<FsmOwnerRef>& gameObject, const Var<FsmString>& reference) {
  return SetUpArrayListProxy(TargetOf(gameObject), ReferenceOf(reference));
}

// ---- hash tables --------------------------------------------------------------------------

bool HashTableActions::SetUpHashTableProxy(const engine::Ref<engine::GameObject>& target,
                                           const std::optional<std::string>& reference) {
  // Same contract as for array lists: a missing object keeps the earlier proxy, a failed lookup
  // clears it.
  if (!target) return false;
  proxy = FindHashTableProxy(target, reference, false);
  return static_cast<bool>(proxy);
}

bool HashTableActions::SetUpHashTableProxyFromComponent(const engine::Ref<engine::Component>& component,
                                                        const std::optional<std::string>& reference) {
  if (!component) return false;
  return SetUpHashTableProxy(component->gameObject(), reference);
}

bool HashTableActions::IsProxyValid() {
  if (!proxy) {
    // Goes to the engine log instead of the action's own, in line with the destinations in
    // kHashTableMessages.
    engine::Debug::LogError(texts::kHashTableMissingProxy);
    return false;
  }
  if (!proxy->GetHashTable()) {
    engine::Debug::LogError(texts::kHashTableMissingTable);
    return false;
  }
  return true;
}

bool HashTableActions::SetUpFrom(const std::shared_ptr<FsmOwnerRef>& gameObject, const Var<FsmString>& reference) {
  // Overrides nothing: the array-list and hash-table bases each have their own SetUpFrom, and an
  // action uses that of the base it derives from.
  return SetUpHashTableProxy(TargetOf(gameObject), ReferenceOf(reference));
}

// ---- registration -------------------------------------------------------------------------

void RegisterCollectionActionBases(engine::rt::TypeRegistry& reg) {
  // The common base is registered ahead of the two types that name it as their base. Concrete
  // actions are registered elsewhere, by functions such as RegisterCollectionProxyActions.
  reg.type<CollectionsActions>(texts::kActionsNamespace, "CollectionsActions").base<FsmStateAction>().abstract();
  reg.type<ArrayListActions>(texts::kActionsNamespace, "ArrayListActions")
      .base<CollectionsActions>()
      .abstract()
      .field("proxy", &ArrayListActions::proxy).nonPublic();
  // `nonPublic()` follows the `proxy` field although the C++ member is public; the registered flag
  // and the C++ access are separate things.
  reg.type<HashTableActions>(texts::kActionsNamespace, "HashTableActions")
      .base<CollectionsActions>()
      .abstract()
      .field("proxy", &HashTableActions::proxy).nonPublic();
}

}  // namespace ludomat::collections
