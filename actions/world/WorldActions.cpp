// The world folder's list: one registration call per family, in family order.

#include "actions/ActionLibrary.h"
#include "actions/world/GameObjectActions.h"
#include "actions/world/TransformActions.h"
#include "actions/world/ApplicationActions.h"
#include "actions/world/SceneActions.h"
#include "actions/world/DeviceActions.h"
#include "actions/world/InputActions.h"
#include "actions/world/Physics2dActions.h"
#include "actions/world/Physics2dContactActions.h"
#include "actions/world/PhysicsActions.h"
#include "actions/world/PhysicsContactActions.h"
#include "actions/world/PickActions.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::actions {

// The same registry is handed to each family in turn, so the world types are entered in exactly
// this call order. The order of the includes differs and has no effect: scene actions are
// registered before application actions here, although their header comes later. Including a
// family's header registers nothing until its call is added.
void RegisterWorldActions(engine::rt::TypeRegistry& reg) {
  RegisterGameObjectActions(reg);
  RegisterTransformActions(reg);
  RegisterSceneActions(reg);
  RegisterApplicationActions(reg);
  RegisterPhysicsActions(reg);
  RegisterPhysicsContactActions(reg);
  RegisterInputActions(reg);
  RegisterDeviceActions(reg);
  RegisterPhysics2dActions(reg);
  RegisterPhysics2dContactActions(reg);
  RegisterPickActions(reg);
}

}  // namespace ludomat::actions
