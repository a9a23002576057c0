#pragma once
// Per-channel overrides of a colour, shared by the colour, sprite and UI colour setters:
// each channel parameter that is given replaces its channel.

#include "actions/foundation/CompareHelpers.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Color.h"

namespace ludomat::actions {

inline engine::Color ReplaceChannels(engine::Color c, const Var<FsmFloat>& red, const Var<FsmFloat>& green,
                                     const Var<FsmFloat>& blue, const Var<FsmFloat>& alpha) {
  if (Given(red)) c.r = red->Value;
  if (Given(green)) c.g = green->Value;
  if (Given(blue)) c.b = blue->Value;
  if (Given(alpha)) c.a = alpha->Value;
  return c;
}

}  // namespace ludomat::actions
