/*
 * Turns a stored option number and its two variables into a layout option. GetGUILayoutOption
 * picks the engine call by number, and Required guards the one variable that call reads.
 */
#include "core/GuiLayoutOptionParam.h"

#include "engine/gui/GUILayout.h"
#include "engine/runtime/Exceptions.h"

namespace ludomat {

namespace {
// The variable an option kind reads; a record without it is a caller error.
template <class V>
const V& Required(const Var<V>& variable) {
  if (!variable) throw engine::rt::NullReferenceException("Object reference not set to an instance of an object.");
  return *variable;
}
}  // namespace

GuiLayoutOptionParam::GuiLayoutOptionParam() : FloatParam(0.0f), BoolParam(false) {}
GuiLayoutOptionParam::~GuiLayoutOptionParam() = default;

// make_shared runs even when the source lacks a variable, so the copy ends up holding both; the
// variable's constructor is then given a null pointer.
GuiLayoutOptionParam::GuiLayoutOptionParam(const GuiLayoutOptionParam& source)
    : engine::rt::Object(),
      Option(source.Option),
      FloatParam(std::make_shared<FsmFloat>(source.FloatParam.get())),
      BoolParam(std::make_shared<FsmBool>(source.BoolParam.get())) {}

void GuiLayoutOptionParam::ResetParameters() {
  FloatParam = 0.0f;
  BoolParam = false;
}

std::optional<engine::GUILayoutOption> GuiLayoutOptionParam::GetGUILayoutOption() const {
  using engine::GUILayout;
  // Only the variable the case reads is checked: Option 2 with FloatParam 80 gives MinWidth(80)
  // even if BoolParam is unset, and Option 8 gives no option without touching either.
  switch (Option) {
    case 0: return GUILayout::Width(Required(FloatParam).Value);
    case 1: return GUILayout::Height(Required(FloatParam).Value);
    case 2: return GUILayout::MinWidth(Required(FloatParam).Value);
    case 3: return GUILayout::MaxWidth(Required(FloatParam).Value);
    case 4: return GUILayout::MinHeight(Required(FloatParam).Value);
    case 5: return GUILayout::MaxHeight(Required(FloatParam).Value);
    case 6: return GUILayout::ExpandWidth(Required(BoolParam).Value);
    case 7: return GUILayout::ExpandHeight(Required(BoolParam).Value);
    default: return std::nullopt;
  }
}

}  // namespace ludomat
