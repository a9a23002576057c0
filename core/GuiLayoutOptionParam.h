#pragma once
// GuiLayoutOptionParam: one option of the engine's immediate-mode layout (a fixed,
// minimum or maximum width or height, or an expand flag), turned into the option object
// the layout functions take.

#include <cstdint>
#include <optional>

#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/Object.h"

namespace engine {
class GUILayoutOption;
}

namespace ludomat {

class GuiLayoutOptionParam : public engine::rt::Object {
 public:
  // Registered fields, in this order.
  std::int32_t Option = 0;  // the engine's option kind number (0..7, GUILayoutOption::Type)
  Var<FsmFloat> FloatParam;  // the size of kinds 0 to 5
  Var<FsmBool> BoolParam;    // the flag of kinds 6 and 7

  // Option 0, FloatParam 0, BoolParam false.
  GuiLayoutOptionParam();
  // Option copied; new variables with the source's names, flags and values.
  explicit GuiLayoutOptionParam(const GuiLayoutOptionParam& source);
  GuiLayoutOptionParam& operator=(const GuiLayoutOptionParam&) = delete;
  ~GuiLayoutOptionParam() override;

  // New variables holding 0 and false; Option stays.
  void ResetParameters();
  // The engine's option of kind Option (GUILayout.Width ... ExpandHeight) with the current
  // value of the variable it reads; none for an Option outside 0..7.
  std::optional<engine::GUILayoutOption> GetGUILayoutOption() const;
};

}  // namespace ludomat
