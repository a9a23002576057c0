#pragma once
// The kit's start-up component: when it wakes it makes a new handler table and enters
// the value-type handlers in their fixed order, then marks the kit initialised; when it
// starts it removes its own object (at once in the editor, else at the end of the frame).

#include <string_view>

#include "engine/scene/MonoBehaviour.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::savekit {

class SK7Initializer final : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view kObjectName = "SK7Initializer";
  void Awake() override;
  void Start() override;
  // The copy Instantiate makes of the resources' prefab (it has no fields to copy).
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<SK7Initializer>(*this); }
  // The handlers in registration order, each a new instance.
  static void RegisterHandlers();
};

void RegisterSaveKitComponents(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::savekit
