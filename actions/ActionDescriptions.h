#pragma once
// The one-line descriptions of the action library's classes: what each action does, as
// the action reference (`ludomat actions`) and the designer show it. They are attached to
// the registered classes as their ParamTooltipAttribute once every family is registered;
// a class that declares its own description at registration keeps it.

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// Attaches the descriptions; a described class that is not registered is reported as a
// registration problem.
void DescribeActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
