#pragma once
// The kit module ("Ludomat, Version=1.6.0.0, Culture=neutral, PublicKeyToken=null"): the
// kit's types (Ludomat.X) and actions (Ludomat.Actions.X). It is the entry module of the
// type registry: names without a module part are looked up in the core module, then here.

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {

// Starts the kit module and registers its types, group by group, in a fixed order: the
// core types (variables, events, globals), then the hosting types.
void RegisterKitModule(engine::rt::TypeRegistry& reg);
// The hosting types: the designer attributes, ActionCategory, ParamEditorHint and the
// action-parameter store.
void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
// Installs the program's modules (engine, then kit) in the registry and resets it; every
// later TypeRegistry::Reset registers them again. It also makes every engine reset clear the
// kit's process-wide state and installs the JSON asset loader. Programs and kit tests call
// it first.
void InstallKitModules();

}  // namespace ludomat
