/*
 * Builds the type-registry entries of the collection actions, so that each registration spells out
 * just what is special to it. ActionType registers the class, names its base and attaches category
 * and tooltip; the array-list and hash-table variants call it and then add the two leading fields.
 * Each helper returns the builder, so the caller goes on chaining its own fields after these.
 */
#pragma once
// Registration of the collection actions: the class with its base, category and one-line
// description, then the two leading parameters with their tooltips and section.

#include <string>
#include <string_view>

#include "addons/collections/CollectionTexts.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::collections {

// The attribute gets its own std::string, built from the view passed in.
inline ParamTooltipAttribute Tip(std::string_view text) { return ParamTooltipAttribute(std::string(text)); }
inline ParamSectionAttribute Section(std::string_view title) { return ParamSectionAttribute(std::string(title)); }

// An action class without its leading parameters.
template <class T, class Base>
engine::rt::TypeBuilder<T> ActionType(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view category,
                                      std::string_view tooltip) {
  // The C++ base given here has to be named by the caller; nothing in this helper derives it from
  // T.
  engine::rt::TypeBuilder<T> builder = reg.type<T>(texts::kActionsNamespace, name);
  builder.template base<Base>().attributes(ActionCategoryAttribute(std::string(category)), Tip(tooltip));
  return builder;
}

// An array-list action with `gameObject` and `reference` first.
template <class T, class Base>
engine::rt::TypeBuilder<T> ArrayListActionType(engine::rt::TypeRegistry& reg, std::string_view name,
                                               std::string_view tooltip,
                                               std::string_view gameObjectTip = texts::kArrayListGameObjectTip,
                                               std::string_view referenceTip = texts::kArrayListReferenceTip) {
  engine::rt::TypeBuilder<T> builder = ActionType<T, Base>(reg, name, texts::kArrayListCategory, tooltip);
  // Both member pointers are taken from T, so an action without `gameObject` or `reference` does
  // not compile here and has to use ActionType directly.
  builder.field("gameObject", &T::gameObject, Tip(gameObjectTip), Section(texts::kSetUpSection))
      .field("reference", &T::reference, Tip(referenceTip));
  return builder;
}

// The hash-table counterpart: same field names and section, but the hash-table category and
// default tooltips.
template <class T, class Base>
engine::rt::TypeBuilder<T> HashTableActionType(engine::rt::TypeRegistry& reg, std::string_view name,
                                               std::string_view tooltip,
                                               std::string_view gameObjectTip = texts::kHashTableGameObjectTip,
                                               std::string_view referenceTip = texts::kHashTableReferenceTip) {
  // The category follows the helper, not Base: HashTableExists derives from ArrayListActions and
  // still lands under the hash-table category.
  engine::rt::TypeBuilder<T> builder = ActionType<T, Base>(reg, name, texts::kHashTableCategory, tooltip);
  builder.field("gameObject", &T::gameObject, Tip(gameObjectTip), Section(texts::kSetUpSection))
      .field("reference", &T::reference, Tip(referenceTip));
  return builder;
}

}  // namespace ludomat::collections
