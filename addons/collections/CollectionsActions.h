#pragma once
// The bases of the collection actions. CollectionsActions finds a proxy on a game object
// by reference name; ArrayListActions and HashTableActions keep the proxy their set-up
// found and test it before use.
//
// The lookup, for the proxies of one kind on the object (component order):
//   two or more   the first whose reference equals the asked one (exact); an empty asked
//                 reference first logs that a reference is needed
//   exactly one   it, when the asked reference is empty or equal to its own
//   none          not found
// Where each message goes (nothing when silent):
//   situation                           array list          hash table
//   object missing                      engine error        engine error
//   several, empty reference            engine error        engine warning
//   several, no match for a reference   action's error log  engine error
//   one, another reference              engine error        engine error
//   none (or several, none empty)       action's error log  engine error
//
// An action's enter hook resolves its game object, calls SetUpProxy with its reference,
// runs its work (which starts with IsProxyValid) and finishes. The proxy found on enter
// is used until the state is left; a set-up whose object is missing keeps the previous
// proxy, a failed lookup stores none.

#include <memory>
#include <optional>
#include <string>

#include "addons/collections/LudomatArrayListProxy.h"
#include "addons/collections/LudomatHashTableProxy.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/scene/Ref.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine
namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::collections {

class CollectionsActions : public FsmStateAction {
 public:
  engine::Ref<LudomatArrayListProxy> FindArrayListProxy(const engine::Ref<engine::GameObject>& target,
                                                        const std::optional<std::string>& reference, bool silent);
  engine::Ref<LudomatHashTableProxy> FindHashTableProxy(const engine::Ref<engine::GameObject>& target,
                                                        const std::optional<std::string>& reference, bool silent);

 protected:
  // The machine's game object for an owner reference (none without a machine).
  engine::Ref<engine::GameObject> TargetOf(const std::shared_ptr<FsmOwnerRef>& gameObject) const;
  // A reference parameter's text: the empty text when not given.
  static std::optional<std::string> ReferenceOf(const Var<FsmString>& reference);
};

class ArrayListActions : public CollectionsActions {
 public:
  engine::Ref<LudomatArrayListProxy> proxy;

  bool SetUpArrayListProxy(const engine::Ref<engine::GameObject>& target, const std::optional<std::string>& reference);
  bool SetUpArrayListProxyFromComponent(const engine::Ref<engine::Component>& component,
                                        const std::optional<std::string>& reference);
  bool IsProxyValid();

 protected:
  // Resolves the owner reference and sets up with the reference parameter.
  bool SetUpFrom(const std::shared_ptr<FsmOwnerRef>& gameObject, const Var<FsmString>& reference);
  // The proxy's list; call after IsProxyValid.
  engine::rt::ArrayList& List() const { return *proxy->GetArrayList(); }
  // The same without a validity test first: a missing proxy or list raises the runtime's
  // null-reference error.
  engine::rt::ArrayList& CheckedList() const;
};

class HashTableActions : public CollectionsActions {
 public:
  engine::Ref<LudomatHashTableProxy> proxy;

  bool SetUpHashTableProxy(const engine::Ref<engine::GameObject>& target, const std::optional<std::string>& reference);
  bool SetUpHashTableProxyFromComponent(const engine::Ref<engine::Component>& component,
                                        const std::optional<std::string>& reference);
  bool IsProxyValid();

 protected:
  bool SetUpFrom(const std::shared_ptr<FsmOwnerRef>& gameObject, const Var<FsmString>& reference);
  engine::rt::Hashtable& Table() const { return *proxy->GetHashTable(); }
};

void RegisterCollectionActionBases(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
