#pragma once
// SaveDemoRandomizer: keeps the prefab manager's scene changing. When it starts (Start) it
// runs three coroutines, each waiting 3 seconds and then taking a step every second of
// game time: spawn or destroy an instance, re-parent the first instance, re-scale a scene
// object.

#include "engine/player/IEnumerator.h"
#include "engine/scene/MonoBehaviour.h"

namespace ludomat::savekit::samples {

class SaveDemoRandomizer final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<SaveDemoRandomizer>(*this); }
  void Start() override { StartUp(); }
  void StartUp();

  // One step of each coroutine.
  static void SpawnOrDestroy();
  static void Reparent();
  static void Rescale();

 private:
  engine::IEnumeratorTask Repeat(void (*step)());
};

}  // namespace ludomat::savekit::samples
