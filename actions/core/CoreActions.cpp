// The core folder's list: one registration call per family, in family order.

#include "actions/ActionLibrary.h"
#include "actions/core/EventDataActions.h"
#include "actions/core/EventSendingActions.h"
#include "actions/core/LogicActions.h"
#include "actions/core/MachineControlActions.h"
#include "actions/core/SubMachineActions.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::actions {

void RegisterCoreActions(engine::rt::TypeRegistry& reg) {
  RegisterEventSendingActions(reg);
  RegisterMachineControlActions(reg);
  RegisterLogicActions(reg);
  RegisterSubMachineActions(reg);
  RegisterEventDataActions(reg);
}

}  // namespace ludomat::actions
