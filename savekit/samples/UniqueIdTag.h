#pragma once
// UniqueIdTag: an id for a scene object, given when the tag wakes (Awake) and taken back
// when it is destroyed (OnDestroy). The next id is the last registered tag's id plus 1
// (0 for none), not the largest: ids follow the order in which tags wake.

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"

namespace ludomat::savekit::samples {

class UniqueIdTag final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<UniqueIdTag>(*this); }
  void Awake() override { Register(); }
  void OnDestroy() override { Unregister(); }

  void Register();
  void Unregister();

  static std::int32_t NextId();
  // The first registered tag on that transform's object, or none.
  static engine::Ref<UniqueIdTag> FindByTransform(const engine::Ref<engine::Transform>& transform);
  // The transform of the first registered tag with that id, or none.
  static engine::Ref<engine::Transform> FindTransformById(std::int32_t id);
  // Every registered tag in registration order.
  static const std::vector<engine::Ref<UniqueIdTag>>& All();

  std::int32_t id = 0;
  std::string prefabName;
};

}  // namespace ludomat::savekit::samples
