/*
 * Launches one tween on the object that carries the behaviour and logs its progress. Start picks
 * the tween from the fields and passes the names of the callbacks as strings. Those names are
 * registered in RegisterTweenShow, and the callbacks all log through Write.
 */
#include "app/TweenShow.h"

#include <cstdio>

#include "engine/player/Debug.h"
#include "engine/player/Time.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tween/Kinetra.h"

namespace ludomat::examples {

using engine::rt::Box;

void TweenShow::Start() {
  // The arguments common to all four tweens. "Started" and "Completed" must match the method names
  // registered below, so a rename has to change both places.
  tween::ArgsPtr args = tween::KinetraArgs::Make({{"time", Box(time)},
                                                  {"delay", Box(delay)},
                                                  {"looptype", Box(loop)},
                                                  {"easetype", Box(easing)},
                                                  {"onstart", Box("Started")},
                                                  {"oncomplete", Box("Completed")}});
  if (tween == "move") {
    args->Set("position", Box::From(to));
    tween::Kinetra::KinetraMoveTo(gameObject(), args);
  } else if (tween == "color") {
    args->Set("color", Box::From(color));
    tween::Kinetra::KinetraColorTo(gameObject(), args);
  } else if (tween == "punch") {
    // Here `to` is the strength of the punch, not a destination as it is for "move".
    args->Set("amount", Box::From(to));
    tween::Kinetra::KinetraPunchPosition(gameObject(), args);
  } else {
    // Any other tween name, a misspelt one included, ends up here as a value tween. It ignores
    // `to` and `color`.
    args->Set("from", Box(0.0f));
    args->Set("to", Box(1.0f));
    args->Set("onupdate", Box("ShowValue"));
    tween::Kinetra::KinetraValueTo(gameObject(), args);
  }
}

// The frame shown is the engine's count, one below the runner's: a line logged in runner frame 30
// says "frame 29".
void TweenShow::Write(const std::string& text) {
  engine::Debug::Log("Tween: frame " + std::to_string(engine::Time::frameCount()) + " " + gameObject()->name() + " " +
                     text);
}

void TweenShow::ShowValue(float value) {
  // snprintf cuts a text longer than 31 characters instead of writing past the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "value %.3f", static_cast<double>(value));
  Write(text);
}

void TweenShow::Started() { Write("start"); }

void TweenShow::Completed() {
  // The position is read when completion is reported, so it shows where the object really is, not
  // the requested target.
  const engine::Vector3 p = transform()->position();
  char text[64];
  std::snprintf(text, sizeof text, "complete at (%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  Write(text);
}

void RegisterTweenShow(engine::rt::TypeRegistry& reg) {
  reg.type<TweenShow>("Ludomat.Examples", "TweenShow")
      .base<engine::MonoBehaviour>()
      .field("tween", &TweenShow::tween)
      .field("to", &TweenShow::to)
      .field("color", &TweenShow::color)
      .field("time", &TweenShow::time)
      .field("delay", &TweenShow::delay)
      .field("loop", &TweenShow::loop)
      .field("easing", &TweenShow::easing)
      .method("ShowValue", &TweenShow::ShowValue)
      .method("Started", &TweenShow::Started)
      .method("Completed", &TweenShow::Completed);
}

}  // namespace ludomat::examples
