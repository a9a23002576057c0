#pragma once
// Registration pieces shared by the tween action families: the target and id that open
// every family's parameters, and the time, delay and (optional) speed that follow its
// goal parameters.

#include <string>
#include <string_view>

#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {

inline ParamTooltipAttribute Tip(std::string_view text) { return ParamTooltipAttribute(std::string(text)); }

inline ActionCategoryAttribute TweenCategory() { return ActionCategoryAttribute(std::string(texts::kActionCategory)); }

// A tween action class in the action namespace, in the category, with its description;
// Base is its registered base (TweenActionBase, or FsmStateAction for the follow and
// control actions).
template <class T, class Base>
auto BeginTweenAction(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view classTip) {
  return reg.type<T>(ludomat::texts::kActionsNamespace, name)
      .template base<Base>()
      .attributes(TweenCategory(), Tip(classTip));
}

template <class T, class B>
B& TargetAndIdFields(B& builder) {
  return builder.field("gameObject", &T::gameObject, ParamRequiredAttribute()).field("id", &T::id, Tip(texts::kTipId));
}

template <class T, class B>
B& TimeFields(B& builder, std::string_view timeTip = texts::kTipTime, std::string_view delayTip = texts::kTipDelay) {
  builder.field("time", &T::time, Tip(timeTip)).field("delay", &T::delay, Tip(delayTip));
  if constexpr (requires { &T::speed; }) builder.field("speed", &T::speed, Tip(texts::kTipSpeed));
  return builder;
}

}  // namespace ludomat::tween
