#pragma once
// Registration of the machine core's classes with the type service, and the reset of the
// machine core's process-wide state.
//
// RegisterMachineTypes enters EventTargetKind, FsmOwnerRef, FsmEventTarget,
// FsmTransition, FsmStateAction, FsmState, Fsm and FsmHost (all under "Ludomat.<Name>")
// into the module being registered: call it from the kit module's registration function
// after the core types (the variables, FsmEvent and the variable set).
//
// Each class registers its fields in declaration order. Fields that scene data holds are
// public; the run-time bookkeeping that the type service can describe is registered
// too, as non-public fields, so that the order stays complete; non-owning links (raw
// back-pointers to machines and states) are not registered.

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {

void RegisterMachineTypes(engine::rt::TypeRegistry& registry);

// Resets every static of the machine core: the current event data and the debugger
// switches, the execution stack, the kit clock, the log ring and its switches, the shared
// event targets, the enabled-host list and the action issue reports. For test fixtures.
void ResetMachineStatics();

}  // namespace ludomat
