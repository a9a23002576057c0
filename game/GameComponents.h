#pragma once
// The game's own scene components. ViewportAspectFitter fits the camera on its object to a
// centred 4:3 viewport (bars left and right on wider screens, top and bottom on narrower
// ones) in every Update, so a change of screen size is followed at once.
// CanvasWorldCameraBinder gives the canvas of the object tagged kCanvasTag the camera of
// the object tagged kCameraTag as its world camera, once, when it starts. Neither tests
// anything: a missing camera or tagged object ends the message with the engine's error.
// The rest are the game's classes without behaviour.

#include <memory>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/Graphic.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::game {

class ViewportAspectFitter final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<ViewportAspectFitter>(*this); }
  void Awake() override {}
  void Update() override { Fit(); }
  // The viewport for the current screen size on this object's camera.
  void Fit();
  // The centred 4:3 viewport for a screen of that aspect (width over height), in 32-bit
  // floats: wider than 1.333 gives bars left and right, else top and bottom.
  static engine::Rect ViewportFor(float aspect);
};

class CanvasWorldCameraBinder final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<CanvasWorldCameraBinder>(*this); }
  void Awake() override {}
  void Start() override { Bind(); }
  void Bind();

  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Canvas> canvas;
};

class EmptyScriptA final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<EmptyScriptA>(*this); }
  void Start() override {}
  void Update() override {}
};

class EmptyScriptB final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<EmptyScriptB>(*this); }
  void Start() override {}
  void Update() override {}
};

class EmptyScriptC final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<EmptyScriptC>(*this); }
};

class PresetArrayHolder final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<PresetArrayHolder>(*this); }
  PresetArrayHolder();
  std::vector<std::int32_t> values;
  std::string label;
};

class EmptyRecord final : public engine::rt::Object {};

void RegisterGameComponents(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::game
