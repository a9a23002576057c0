/*
 * Builds and copies event targets and keeps one shared target for sends to the machine itself.
 * That one is created on first read, and again on the first read after a reset, while holders of
 * the old one keep it alive through their shared pointer.
 */
#include "core/FsmEventTarget.h"

#include "core/FsmHost.h"
#include "core/FsmOwnerRef.h"

namespace ludomat {

FsmEventTarget::FsmEventTarget() { ResetParameters(); }

// A fresh source has a null gameObject, so FsmOwnerRef's constructor is then handed null, and the
// copy holds a reference object where the source had none.
FsmEventTarget::FsmEventTarget(const FsmEventTarget& source)
    : engine::rt::Object(source),
      target(source.target),
      excludeSelf(std::make_shared<FsmBool>(source.excludeSelf.get())),
      gameObject(std::make_shared<FsmOwnerRef>(source.gameObject.get())),
      fsmName(std::make_shared<FsmString>(source.fsmName.get())),
      sendToChildren(std::make_shared<FsmBool>(source.sendToChildren.get())),
      fsmComponent(source.fsmComponent) {}

FsmEventTarget::~FsmEventTarget() = default;

void FsmEventTarget::ResetParameters() {
  excludeSelf = std::make_shared<FsmBool>(std::string_view());
  gameObject.reset();
  fsmName = std::make_shared<FsmString>(std::string_view());
  sendToChildren = std::make_shared<FsmBool>(std::string_view());
  fsmComponent.reset();
}

std::shared_ptr<FsmEventTarget>& FsmEventTarget::SelfSlot() {
  static std::shared_ptr<FsmEventTarget> self;
  return self;
}

const std::shared_ptr<FsmEventTarget>& FsmEventTarget::Self() {
  auto& self = SelfSlot();
  if (!self) self = std::make_shared<FsmEventTarget>();
  return self;
}

void FsmEventTarget::ResetStatics() { SelfSlot().reset(); }

}  // namespace ludomat
