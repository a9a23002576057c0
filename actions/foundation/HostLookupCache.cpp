/*
 * Keeps the result of the last host lookup and decides when it no longer answers the question
 * asked. Find asks Stale, passes a fresh Lookup to Remember when the entry is stale, then returns
 * through Host, so a destroyed host comes back as none.
 */
#include "actions/foundation/HostLookupCache.h"

#include "engine/scene/GameObject.h"
#include "hosting/ActionUtil.h"
#include "hosting/LudomatFSM.h"

namespace ludomat::actions {

engine::Ref<LudomatFSM> HostLookupCache::Lookup(const engine::Ref<engine::GameObject>& gameObject,
                                                std::string_view fsmName) {
  ++lookups_;
  return ActionUtil::FindFsmOnGameObject(gameObject, fsmName);
}

bool HostLookupCache::Stale(const engine::Ref<engine::GameObject>& gameObject, std::string_view fsmName) const {
  if (!looked_ || gameObject.Identity() != gameObject_.Identity()) return true;
  switch (policy_) {
    case Policy::Object: return false;
    case Policy::ObjectAndName: return fsmName != fsmName_;
    // A null host_ alone makes the entry stale here, so a miss, or a found host since destroyed,
    // is looked up on the next Find.
    case Policy::ObjectAndNameUntilFound: return fsmName != fsmName_ || !host_;
  }
  return true;
}

void HostLookupCache::Remember(const engine::Ref<engine::GameObject>& gameObject, std::string_view fsmName,
                               const engine::Ref<LudomatFSM>& host) {
  looked_ = true;
  gameObject_ = gameObject;
  fsmName_ = fsmName;
  host_ = host;
}

LudomatFSM* HostLookupCache::Find(const engine::Ref<engine::GameObject>& gameObject, std::string_view fsmName) {
  if (Stale(gameObject, fsmName)) {
    Remember(gameObject, fsmName, Lookup(gameObject, fsmName));
  }
  return Host();
}

LudomatFSM* HostLookupCache::Host() const { return host_ ? host_.get() : nullptr; }

}  // namespace ludomat::actions
