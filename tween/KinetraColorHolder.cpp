/*
 * Finds the component that carries an object's colour, then reads or writes that colour. Both
 * functions must test the component types in the same order, or a colour read from one component
 * would be written to another.
 */
#include "tween/KinetraColorHolder.h"

#include "engine/gui/GUIElement.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace ludomat::tween {

std::optional<engine::Color> KinetraReadMainColor(engine::GameObject& object) {
  if (auto t = object.GetComponent<engine::GUITexture>()) return t->color();
  if (auto t = object.GetComponent<engine::GUIText>()) return t->material()->color();
  if (auto r = object.GetComponent<engine::Renderer>()) {
    auto m = r->material();
    // A renderer without a material still counts as a holder and reads as a default Color, not as
    // none.
    return m ? m->color() : engine::Color();
  }
  if (auto l = object.GetComponent<engine::Light>()) return l->color();
  return std::nullopt;
}

bool KinetraWriteMainColor(engine::GameObject& object, const engine::Color& color) {
  if (auto t = object.GetComponent<engine::GUITexture>()) {
    t->setColor(color);
  } else if (auto t = object.GetComponent<engine::GUIText>()) {
    t->material()->setColor(color);
  } else if (auto r = object.GetComponent<engine::Renderer>()) {
    // Without a material nothing is written, yet the result is true.
    if (auto m = r->material()) m->setColor(color);
  } else if (auto l = object.GetComponent<engine::Light>()) {
    l->setColor(color);
  } else {
    return false;
  }
  return true;
}

}  // namespace ludomat::tween
