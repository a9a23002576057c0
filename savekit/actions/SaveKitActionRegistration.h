/*
 * Puts two linked entries into the type registry for each concrete action: the generic base that
 * holds the action's one field, and the action itself, which inherits from it. The four family
 * helpers supply the family base, the field and its attributes, then hand over to
 * RegisterGenericAction, which finds the base through the action's GenericBase alias. A caller
 * therefore names the action class and a type name, but not the engine type as a template
 * argument.
 */
#pragma once
// Registration helpers of the save-data actions: the category and description every
// action carries, and the generic component and object bases, registered once per engine
// type with the concrete action that fixes it.

#include <string>
#include <string_view>
#include <utility>

#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"
#include "savekit/actions/SaveKitActionBases.h"
#include "savekit/actions/SaveKitActionTexts.h"

namespace ludomat::savekit {

inline ActionCategoryAttribute SaveKitCategory() { return ActionCategoryAttribute(std::string(texts::kActionCategory)); }

// The generic base over T, named after the type it fixes ("SaveKitLoadObjectAction`1[Mesh]").
inline std::string GenericName(std::string_view base, std::string_view typeName) {
  // The `1 is the .NET mark for a generic type with one type parameter. The type name is the
  // caller's text and is not derived from T, so each engine type needs its own text to get a
  // distinct entry.
  return std::string(base) + "`1[" + std::string(typeName) + "]";
}

// The generic base over A's type (abstract, with its one field) and the action A itself.
template <class A, class Family, class M, class... Attrs>
void RegisterGenericAction(engine::rt::TypeRegistry& reg, std::string_view genericName, std::string_view name,
                           std::string_view typeName, std::string description, const char* fieldName,
                           M A::GenericBase::*member, Attrs&&... attrs) {
  using Base = typename A::GenericBase;
  // The field belongs to the base entry because the member is declared there. It is marked as
  // required for every family, ahead of the attributes the helper passes in.
  reg.type<Base>(texts::kActionsNamespace, GenericName(genericName, typeName))
      .template base<Family>()
      .abstract()
      .field(fieldName, member, ParamRequiredAttribute(), std::forward<Attrs>(attrs)...);
  // The description is a by-value parameter and this is its last use, so it can be moved from.
  reg.type<A>(texts::kActionsNamespace, name)
      .template base<Base>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute(std::move(description)));
}

template <class A>
void RegisterLoadComponentAction(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view typeName,
                                 std::string description) {
  // A save component action has a gameObject member too, so the member name does not tell the
  // families apart: the helper chosen by the caller decides which family base is registered.
  RegisterGenericAction<A, SaveKitLoadActionBase>(
      reg, "SaveKitLoadComponentAction", name, typeName, std::move(description), "gameObject", &A::GenericBase::gameObject,
      ParamEditorHintAttribute(10), ParamTooltipAttribute("The GameObject we want to assign our loaded Component to."));
}

template <class A>
void RegisterLoadObjectAction(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view typeName,
                              std::string description) {
  RegisterGenericAction<A, SaveKitLoadActionBase>(
      reg, "SaveKitLoadObjectAction", name, typeName, std::move(description), "data", &A::GenericBase::data,
      ParamEditorHintAttribute(10), ParamTooltipAttribute("Our loaded data, or the variable we want to load our data into."));
}

template <class A>
void RegisterSaveComponentAction(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view typeName,
                                 std::string description) {
  // Unlike the two load helpers, this one passes no editor hint.
  RegisterGenericAction<A, SaveKitSaveActionBase>(
      reg, "SaveKitSaveComponentAction", name, typeName, std::move(description), "gameObject", &A::GenericBase::gameObject,
      ParamTooltipAttribute("The GameObject containing the Component we want to save."));
}

template <class A>
void RegisterSaveObjectAction(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view typeName,
                              std::string description) {
  RegisterGenericAction<A, SaveKitSaveActionBase>(reg, "SaveKitSaveObjectAction", name, typeName, std::move(description),
                                                  "data", &A::GenericBase::data,
                                                  ParamTooltipAttribute("The data we want to save."));
}

}  // namespace ludomat::savekit
