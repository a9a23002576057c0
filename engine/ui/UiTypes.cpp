// The UI components under the engine's full names ("UnityEngine.UI.Image" ...); their
// fields are the scene file's keys.

#include <typeinfo>

#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine::rt {

void RegisterEngineUiTypes(TypeRegistry& reg) {
  // The GUI's alignment enumeration, which a UI text uses too (registered once, by
  // whichever area comes first).
  if (reg.FindByCppType(typeid(TextAnchor)) == nullptr)
    reg.type<TextAnchor>("UnityEngine", "TextAnchor")
        .value("UpperLeft", TextAnchor::UpperLeft)
        .value("UpperCenter", TextAnchor::UpperCenter)
        .value("UpperRight", TextAnchor::UpperRight)
        .value("MiddleLeft", TextAnchor::MiddleLeft)
        .value("MiddleCenter", TextAnchor::MiddleCenter)
        .value("MiddleRight", TextAnchor::MiddleRight)
        .value("LowerLeft", TextAnchor::LowerLeft)
        .value("LowerCenter", TextAnchor::LowerCenter)
        .value("LowerRight", TextAnchor::LowerRight);
  reg.type<RenderMode>("UnityEngine", "RenderMode")
      .value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
      .value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
      .value("WorldSpace", RenderMode::WorldSpace);
  reg.type<Canvas>("UnityEngine", "Canvas")
      .base<Behaviour>()
      .field("renderMode", &Canvas::renderMode_)
      .field("sortingOrder", &Canvas::sortingOrder_)
      .field("worldCamera", &Canvas::worldCamera_);
  reg.type<Graphic>("UnityEngine.UI", "Graphic")
      .base<Behaviour>()
      .abstract()
      .field("color", &Graphic::color_)
      .field("rect", &Graphic::rect_);
  reg.type<Image>("UnityEngine.UI", "Image").base<Graphic>().field("sprite", &Image::sprite_);
  reg.type<Text>("UnityEngine.UI", "Text")
      .base<Graphic>()
      .field("text", &Text::text_)
      .field("fontSize", &Text::fontSize_)
      .field("alignment", &Text::alignment_);
}

}  // namespace engine::rt
