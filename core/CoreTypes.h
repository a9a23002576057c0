#pragma once
// Registration of the core classes with the type service and the reset of the core's
// process-wide state.
//
// RegisterCoreTypes enters the variable kinds, the placeholder enumeration, the typed
// variables, the variable set, FsmEvent and LudomatGlobals (all under "Ludomat.<Name>")
// into the module being registered: call it from the kit module's registration function,
// after BeginModule of the kit module. It needs the engine module's types already
// registered (the math value types, UnityEngine.Object, GameObject and ScriptableObject).

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {

void RegisterCoreTypes(engine::rt::TypeRegistry& registry);

// Forgets the event registry, the globals instance and its flags, and the network-sync
// mark, so that the next use starts afresh (test fixtures; an engine reset hook).
void ResetCoreStatics();

}  // namespace ludomat
