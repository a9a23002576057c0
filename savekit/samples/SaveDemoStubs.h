/*
 * Two components whose callbacks are empty, so attaching one changes nothing in the scene; all
 * they do is clone themselves.
 */
#pragma once
// Two sample classes without behaviour.

#include "engine/scene/MonoBehaviour.h"

namespace ludomat::savekit::samples {

class SaveDemoStubA final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<SaveDemoStubA>(*this); }
  void Start() override {}
};

class SaveDemoStubB final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<SaveDemoStubB>(*this); }
  void Start() override {}
  // The one difference from the other class: this one also overrides the per-frame callback.
  void Update() override {}
};

}  // namespace ludomat::savekit::samples
