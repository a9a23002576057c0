// The GUI types that scene data names: skins (assets a GUI action can point at) and the
// enumerations of the GUI functions' parameters.

#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GUISkin.h"
#include "engine/player/EngineTypes.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/ScriptableObject.h"

namespace engine::rt {

void RegisterEngineGuiTypes(TypeRegistry& reg) {
  reg.type<GUISkin>("UnityEngine", "GUISkin").base<ScriptableObject>();
  reg.type<ScaleMode>("UnityEngine", "ScaleMode")
      .value("StretchToFill", ScaleMode::StretchToFill)
      .value("ScaleAndCrop", ScaleMode::ScaleAndCrop)
      .value("ScaleToFit", ScaleMode::ScaleToFit);
}

}  // namespace engine::rt
