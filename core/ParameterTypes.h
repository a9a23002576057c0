#pragma once
// Registration of the action parameter records with the type service: FsmVariable,
// VariableOverride, FunctionCallParams, GuiLayoutOptionParam, FsmAnimationCurve and
// FsmProperty, under "Ludomat.<Name>", fields in declaration order. Called by
// RegisterCoreTypes, in the kit module.
//
// FsmAnimationCurve is entered only when the engine module registers
// UnityEngine.AnimationCurve (its one field is of that type).

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {

void RegisterParameterTypes(engine::rt::TypeRegistry& registry);

}  // namespace ludomat
