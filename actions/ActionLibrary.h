#pragma once
// The action library: every action class of the kit (Ludomat.Actions.X) and the shared
// bases they stand on, registered in the kit module after the kit's own types. Each folder
// keeps one list of its families' registration functions (actions/<folder>/*Actions.cpp);
// adding a family means adding one line there.

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// Registers the foundation types and every action family, folder by folder: foundation,
// core, world, presentation.
void RegisterActionLibrary(engine::rt::TypeRegistry& reg);

// The folder lists.
void RegisterFoundationTypes(engine::rt::TypeRegistry& reg);
void RegisterCoreActions(engine::rt::TypeRegistry& reg);
void RegisterWorldActions(engine::rt::TypeRegistry& reg);
void RegisterPresentationActions(engine::rt::TypeRegistry& reg);

// The kit module with the host component and the whole action library (the program's
// modules), installed as InstallKitModules does: programs and action tests call it first.
void InstallKitModulesWithActions();
// The kit module's registration with the host component and the action library.
void RegisterKitModuleWithActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
