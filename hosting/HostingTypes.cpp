// Registration of the hosting types in the kit module: the designer attributes (their
// stored fields, not public, and their public getters) and ActionCategory.

#include "engine/runtime/TypeBuilder.h"
#include "hosting/ActionCategory.h"
#include "hosting/ActionParamData.h"
#include "hosting/ActionRebuild.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "hosting/KitModule.h"

namespace ludomat {

namespace {

// Adds one named enum value per code, from 0 up to kActionCategoryCount - 1. Both the count and
// ActionCategoryName have to cover a new category before it shows up here.
void RegisterActionCategory(engine::rt::TypeRegistry& reg) {
  auto t = reg.type<ActionCategory>(texts::kKitNamespace, "ActionCategory");
  for (std::int32_t code = 0; code < kActionCategoryCount; ++code) {
    // The cast relies on the categories being numbered without gaps from 0: code 0 gives the first
    // category, code 1 the next, and a gap would register a value that the enum does not name.
    const auto category = static_cast<ActionCategory>(code);
    t.value(ActionCategoryName(category), category);
  }
}

// An attribute class: derived from System.Attribute.
template <class A>
engine::rt::TypeBuilder<A> Attribute(engine::rt::TypeRegistry& reg, std::string_view name) {
  // Starts the type in the kit namespace and hands the builder back by value, so each caller goes
  // on chaining its own fields and properties.
  auto t = reg.type<A>(texts::kKitNamespace, name);
  // The template keyword is required because the type of t depends on A; without it the compiler
  // would read the < as a comparison.
  t.template base<engine::rt::Attribute>();
  return t;
}

}  // namespace

// The enum goes in before the attribute classes, and the store and rebuild types come last. In the
// chains below, nonPublic() marks the field named just before it, so it must directly follow that
// field. The registered names are plain strings, separate from the C++ members: renaming category_
// in C++ leaves the name "category" as it is, while editing the string changes what lookups by
// name find.
void RegisterHostingTypes(engine::rt::TypeRegistry& reg) {
  using C = ActionCategoryAttribute;
  using T = ActionTargetAttribute;
  using E = ParamArrayElementAttribute;
  using G = ParamArrayGroupAttribute;
  using R = ParamRequiredComponentAttribute;

  // Done first so that the enum type is already in the registry when the attribute classes are
  // added.
  RegisterActionCategory(reg);

  // Attributes of action classes.
  Attribute<C>(reg, "ActionCategoryAttribute")
      .field("category", &C::category_).nonPublic()
      .property("Category", &C::Category);
  // Three stored values, each with its own getter. The type and the field list may both be absent,
  // in which case the attribute's text form falls back to kNoTargetType and kNoTargetFields.
  Attribute<T>(reg, "ActionTargetAttribute")
      .field("objectType", &T::objectType_).nonPublic()
      .field("fieldNames", &T::fieldNames_).nonPublic()
      .field("targetFlag", &T::targetFlag_).nonPublic()
      .property("ObjectType", &T::ObjectType)
      .property("FieldNames", &T::FieldNames)
      .property("TargetFlag", &T::TargetFlag);
  Attribute<ActionHelpLinkAttribute>(reg, "ActionHelpLinkAttribute")
      .field("link", &ActionHelpLinkAttribute::link_).nonPublic()
      .property("Link", &ActionHelpLinkAttribute::Link);
  Attribute<ActionNoteAttribute>(reg, "ActionNoteAttribute")
      .field("note", &ActionNoteAttribute::note_).nonPublic()
      .property("Note", &ActionNoteAttribute::Note);
  // Has no fields or properties: the presence of the attribute on a class is all the information
  // it carries. The other attributes registered without a chain work the same way.
  Attribute<ActionMarkerAttribute>(reg, "ActionMarkerAttribute");

  // Attributes of parameters.
  Attribute<ParamTooltipAttribute>(reg, "ParamTooltipAttribute")
      .field("text", &ParamTooltipAttribute::text_).nonPublic()
      .property("Text", &ParamTooltipAttribute::Text);
  Attribute<ParamRequiredAttribute>(reg, "ParamRequiredAttribute");
  Attribute<ParamEditorHintAttribute>(reg, "ParamEditorHintAttribute")
      .field("hint", &ParamEditorHintAttribute::hint_).nonPublic()
      .property("Hint", &ParamEditorHintAttribute::Hint);
  Attribute<ParamSectionAttribute>(reg, "ParamSectionAttribute")
      .field("title", &ParamSectionAttribute::title_).nonPublic()
      .property("Title", &ParamSectionAttribute::Title);
  // Holds up to three types in separate numbered fields rather than in a list, so a fourth would
  // need a new field, getter and pair of entries here.
  Attribute<R>(reg, "ParamRequiredComponentAttribute")
      .field("type1", &R::type1_).nonPublic()
      .field("type2", &R::type2_).nonPublic()
      .field("type3", &R::type3_).nonPublic()
      .property("Type1", &R::Type1)
      .property("Type2", &R::Type2)
      .property("Type3", &R::Type3);
  Attribute<ParamObjectTypeAttribute>(reg, "ParamObjectTypeAttribute")
      .field("objectType", &ParamObjectTypeAttribute::objectType_).nonPublic()
      .property("ObjectType", &ParamObjectTypeAttribute::ObjectType);
  Attribute<ParamFloatRangeAttribute>(reg, "ParamFloatRangeAttribute")
      .field("min", &ParamFloatRangeAttribute::min_).nonPublic()
      .field("max", &ParamFloatRangeAttribute::max_).nonPublic()
      .property("Min", &ParamFloatRangeAttribute::Min)
      .property("Max", &ParamFloatRangeAttribute::Max);
  Attribute<G>(reg, "ParamArrayGroupAttribute")
      .field("groupTitle", &G::groupTitle_).nonPublic()
      .field("elementLabel1", &G::elementLabel1_).nonPublic()
      .field("elementLabel2", &G::elementLabel2_).nonPublic()
      .property("GroupTitle", &G::GroupTitle)
      .property("ElementLabel1", &G::ElementLabel1)
      .property("ElementLabel2", &G::ElementLabel2);
  // Fields and properties do not pair up one to one here. fromObjectType is stored without a
  // public property, and Resizable is a property without a stored field of that name, so code that
  // walks only the fields or only the properties sees a different set.
  Attribute<E>(reg, "ParamArrayElementAttribute")
      .field("elementType", &E::elementType_).nonPublic()
      .field("fromObjectType", &E::fromObjectType_).nonPublic()
      .field("objectType", &E::objectType_).nonPublic()
      .field("objectTypeName", &E::objectTypeName_).nonPublic()
      .field("fixedSize", &E::fixedSize_).nonPublic()
      .field("maxSize", &E::maxSize_).nonPublic()
      .field("minSize", &E::minSize_).nonPublic()
      .property("ElementType", &E::ElementType)
      .property("ObjectType", &E::ObjectType)
      .property("ObjectTypeName", &E::ObjectTypeName)
      .property("FixedSize", &E::FixedSize)
      .property("MaxSize", &E::MaxSize)
      .property("MinSize", &E::MinSize)
      .property("Resizable", &E::Resizable);
  Attribute<ParamTitleAttribute>(reg, "ParamTitleAttribute")
      .field("title", &ParamTitleAttribute::title_).nonPublic()
      .property("Title", &ParamTitleAttribute::Title);
  Attribute<ParamMatchElementTypeAttribute>(reg, "ParamMatchElementTypeAttribute")
      .field("arrayField", &ParamMatchElementTypeAttribute::arrayField_).nonPublic()
      .property("ArrayField", &ParamMatchElementTypeAttribute::ArrayField);
  Attribute<ParamMatchTypeAttribute>(reg, "ParamMatchTypeAttribute")
      .field("field", &ParamMatchTypeAttribute::field_).nonPublic()
      .property("Field", &ParamMatchTypeAttribute::Field);
  Attribute<ParamVariableMarkerAttribute>(reg, "ParamVariableMarkerAttribute");
  // This class and ParamExtraValueAttribute both register a field called "value"; the names do not
  // clash because each belongs to its own type.
  Attribute<ParamEventTargetAttribute>(reg, "ParamEventTargetAttribute")
      .field("value", &ParamEventTargetAttribute::value_).nonPublic()
      .property("Value", &ParamEventTargetAttribute::Value);
  Attribute<ParamExtraValueAttribute>(reg, "ParamExtraValueAttribute")
      .field("value", &ParamExtraValueAttribute::value_).nonPublic()
      .property("Value", &ParamExtraValueAttribute::Value);
  Attribute<ParamExtraMarkerAttribute>(reg, "ParamExtraMarkerAttribute");

  // The action-parameter store and its kind codes.
  RegisterActionDataTypes(reg);
  // Comes after the store's registration, which also brings in FsmTemplate and TemplateControl.
  RegisterRebuildTypes(reg);
}

}  // namespace ludomat
