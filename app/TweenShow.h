#pragma once
// The example behaviour that launches a tween on its own object when it starts (the
// tween example scene adds it to several objects) and logs what the tween reports:
// "Tween: frame <n> <object> value <v>" for a value tween's updates, "... start" and
// "... complete at (x, y, z)" for every start and completion.

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/MonoBehaviour.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::examples {

class TweenShow final : public engine::MonoBehaviour {
 public:
  // "value": a value from 0 to 1 reported every frame; "move": a move to `to`; "color":
  // the object's colour to `color`; "punch": a punch of its position by `to`.
  std::string tween = "value";
  engine::Vector3 to;
  engine::Color color = engine::Color::white();
  float time = 1.0f;
  float delay = 0.0f;
  // "none", "loop" or "pingPong".
  std::string loop = "none";
  std::string easing = "linear";

  void Start() override;
  void ShowValue(float value);
  void Started();
  void Completed();

 private:
  void Write(const std::string& text);
};

void RegisterTweenShow(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::examples
