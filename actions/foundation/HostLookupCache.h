#pragma once
// HostLookupCache: the host component an action found on a game object by machine name
// (ActionUtil::FindFsmOnGameObject: an empty name or no match gives the object's first
// host), kept between calls. The policy says when to look again:
//
//   Object                    the object differs from the last lookup's (a new machine
//                             name alone does not look again); a miss is kept
//   ObjectAndName             the object or the machine name differs; a miss is kept
//   ObjectAndNameUntilFound   as ObjectAndName, and also while the last lookup found none
//
// Find looks up and remembers whatever it finds. Actions with their own rule for what
// counts as done ask Stale and Remember themselves.

#include <string>
#include <string_view>

#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}
namespace ludomat {
class LudomatFSM;
}

namespace ludomat::actions {

class HostLookupCache {
 public:
  enum class Policy { Object, ObjectAndName, ObjectAndNameUntilFound };

  explicit HostLookupCache(Policy policy) noexcept : policy_(policy) {}

  // The cached host, looked up again when the policy says so; none when there is none
  // (or it has been destroyed).
  LudomatFSM* Find(const engine::Ref<engine::GameObject>& gameObject, std::string_view fsmName);
  // A lookup is due for this object and name.
  bool Stale(const engine::Ref<engine::GameObject>& gameObject, std::string_view fsmName) const;
  void Remember(const engine::Ref<engine::GameObject>& gameObject, std::string_view fsmName,
                const engine::Ref<LudomatFSM>& host);
  // The host of the last lookup, while it exists.
  LudomatFSM* Host() const;
  // How many lookups were made (for tests of the policies).
  int Lookups() const noexcept { return lookups_; }

  // A lookup, counted, that changes nothing cached.
  engine::Ref<LudomatFSM> Lookup(const engine::Ref<engine::GameObject>& gameObject, std::string_view fsmName);

 private:
  Policy policy_;
  bool looked_ = false;
  engine::Ref<engine::GameObject> gameObject_;
  std::string fsmName_;
  engine::Ref<LudomatFSM> host_;
  int lookups_ = 0;
};

}  // namespace ludomat::actions
