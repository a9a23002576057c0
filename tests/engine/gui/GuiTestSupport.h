#pragma once
// A behaviour that runs a test's GUI code in OnGUI.

#include <functional>

#include "engine/gui/GuiSystem.h"
#include "engine/scene/MonoBehaviour.h"

namespace ludomat::testing {

class GuiProbe : public engine::MonoBehaviour {
 public:
  std::function<void()> gui;
  void OnGUI() override {
    if (gui) gui();
  }
};

}  // namespace ludomat::testing
