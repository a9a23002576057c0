// The core folder's list: one registration call per family, in family order.

#include "actions/ActionLibrary.h"
#include "actions/core/ArrayActions.h"
#include "actions/core/ConvertActions.h"
#include "actions/core/DebugActions.h"
#include "actions/core/EventDataActions.h"
#include "actions/core/EventSendingActions.h"
#include "actions/core/FsmVariableActions.h"
#include "actions/core/LogicActions.h"
#include "actions/core/MachineControlActions.h"
#include "actions/core/MathActions.h"
#include "actions/core/QuaternionActions.h"
#include "actions/core/RectActions.h"
#include "actions/core/ScriptControlActions.h"
#include "actions/core/StringActions.h"
#include "actions/core/SubMachineActions.h"
#include "actions/core/VectorActions.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::actions {

// Passes one registry through the families in turn, so their types are added to it in this order.
// Each call relies on its family's header being included above. A new family needs both an include
// and a call here, because this function looks for nothing by itself.
void RegisterCoreActions(engine::rt::TypeRegistry& reg) {
  RegisterEventSendingActions(reg);
  RegisterMachineControlActions(reg);
  RegisterLogicActions(reg);
  RegisterSubMachineActions(reg);
  RegisterEventDataActions(reg);
  RegisterFsmVariableActions(reg);
  // From here on come the families that work on values (math, vectors, text, arrays), after those
  // that deal with events, machines and variables.
  RegisterMathActions(reg);
  RegisterVectorActions(reg);
  RegisterQuaternionActions(reg);
  RegisterRectActions(reg);
  RegisterConvertActions(reg);
  RegisterStringActions(reg);
  RegisterArrayActions(reg);
  RegisterDebugActions(reg);
  RegisterScriptControlActions(reg);
}

}  // namespace ludomat::actions
