#pragma once
// The designer attributes: metadata that action classes and their parameters (fields)
// declare for the designer tool: categories, tooltips, section headings, required
// parameters, target and component types, value ranges and editor hints. They are pure
// data: each stores its constructor arguments and exposes them through getters; nothing
// changes them afterwards. At run time only ParamObjectTypeAttribute is read (its type
// is the enumeration of a stored enum parameter that became an FsmEnum).
//
// Attach them at registration:
//   reg.type<FloatAdd>("Ludomat.Actions", "FloatAdd")
//       .attributes(ActionCategoryAttribute(ActionCategory::Math), ParamTooltipAttribute("Adds..."))
//       .field("floatVariable", &FloatAdd::floatVariable, ParamRequiredAttribute(),
//              ParamEditorHintAttribute(ParamEditorHint::Variable));
// Types are given as engine::rt::TypeRef: a type record or TypeRef::Of<T>().

#include <cstdint>
#include <string>

#include "core/VariableType.h"
#include "engine/runtime/Attribute.h"
#include "engine/runtime/TypeRef.h"
#include "hosting/ActionCategory.h"
#include "hosting/ParamEditorHint.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {

using engine::rt::TypeRef;

// Registers these classes with their stored (not public) fields.
void RegisterHostingTypes(engine::rt::TypeRegistry& reg);

// --- attributes of action classes --------------------------------------------------------

// The action's category in the action browser: a category path ("Math", "Logic/Compare")
// or the name of an ActionCategory member.
class ActionCategoryAttribute final : public engine::rt::Attribute {
 public:
  explicit ActionCategoryAttribute(std::string category) : category_(std::move(category)) {}
  explicit ActionCategoryAttribute(ActionCategory category) : category_(ActionCategoryName(category)) {}
  const std::string& Category() const noexcept { return category_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  std::string category_;
};

// The kind of object the action works on and the comma-separated names of the parameters
// that designate it ("gameObject,fsmName"). TargetFlag marks the action that makes a game
// object from a prefab. Two are equal when they name the same type record and the same
// field names.
class ActionTargetAttribute final : public engine::rt::Attribute {
 public:
  ActionTargetAttribute(TypeRef objectType, std::string fieldNames, bool targetFlag = false)
      : objectType_(objectType), fieldNames_(std::move(fieldNames)), targetFlag_(targetFlag) {}
  const engine::rt::Type* ObjectType() const { return objectType_.Get(); }
  const std::string& FieldNames() const noexcept { return fieldNames_; }
  bool TargetFlag() const noexcept { return targetFlag_; }

  bool Equals(const engine::rt::Object& other) const override;
  std::int32_t GetHashCode() const override;
  // The type's name and the field names ("GameObject: gameObject,fsmName"), with fixed
  // texts for a missing type or empty field names.
  std::string ToString() const override;

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  TypeRef objectType_;
  std::string fieldNames_;
  bool targetFlag_;
};

// Address of a help page for the action.
class ActionHelpLinkAttribute final : public engine::rt::Attribute {
 public:
  explicit ActionHelpLinkAttribute(std::string link) : link_(std::move(link)) {}
  const std::string& Link() const noexcept { return link_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  std::string link_;
};

// A short note on the action.
class ActionNoteAttribute final : public engine::rt::Attribute {
 public:
  explicit ActionNoteAttribute(std::string note) : note_(std::move(note)) {}
  const std::string& Note() const noexcept { return note_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  std::string note_;
};

// Marks an action class; carries no data.
class ActionMarkerAttribute final : public engine::rt::Attribute {};

// --- attributes of parameters ------------------------------------------------------------

// Tooltip of a parameter, or of an action (its description) when on the class.
class ParamTooltipAttribute final : public engine::rt::Attribute {
 public:
  explicit ParamTooltipAttribute(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const noexcept { return text_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  std::string text_;
};

// The parameter must be given.
class ParamRequiredAttribute final : public engine::rt::Attribute {};

// How the designer tool edits the parameter.
class ParamEditorHintAttribute final : public engine::rt::Attribute {
 public:
  explicit ParamEditorHintAttribute(std::int32_t hint) : hint_(hint) {}
  explicit ParamEditorHintAttribute(ParamEditorHint hint) : hint_(static_cast<std::int32_t>(hint)) {}
  std::int32_t Hint() const noexcept { return hint_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  std::int32_t hint_;
};

// Heading of a group of parameters that starts at this parameter.
class ParamSectionAttribute final : public engine::rt::Attribute {
 public:
  explicit ParamSectionAttribute(std::string title) : title_(std::move(title)) {}
  const std::string& Title() const noexcept { return title_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  std::string title_;
};

// Components the target game object must carry (one to three).
class ParamRequiredComponentAttribute final : public engine::rt::Attribute {
 public:
  explicit ParamRequiredComponentAttribute(TypeRef type1, TypeRef type2 = {}, TypeRef type3 = {})
      : type1_(type1), type2_(type2), type3_(type3) {}
  const engine::rt::Type* Type1() const { return type1_.Get(); }
  const engine::rt::Type* Type2() const { return type2_.Get(); }
  const engine::rt::Type* Type3() const { return type3_.Get(); }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  TypeRef type1_, type2_, type3_;
};

// The engine-object class or the enumeration that an object or enum parameter holds.
// Read at run time when a stored enum parameter is converted to an FsmEnum.
class ParamObjectTypeAttribute final : public engine::rt::Attribute {
 public:
  explicit ParamObjectTypeAttribute(TypeRef objectType) : objectType_(objectType) {}
  const engine::rt::Type* ObjectType() const { return objectType_.Get(); }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  TypeRef objectType_;
};

// Slider range of a float parameter.
class ParamFloatRangeAttribute final : public engine::rt::Attribute {
 public:
  ParamFloatRangeAttribute(float min, float max) : min_(min), max_(max) {}
  float Min() const noexcept { return min_; }
  float Max() const noexcept { return max_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  float min_, max_;
};

// Groups two parallel array parameters: a heading and a label for each array's elements.
class ParamArrayGroupAttribute final : public engine::rt::Attribute {
 public:
  ParamArrayGroupAttribute(std::string groupTitle, std::string elementLabel1, std::string elementLabel2)
      : groupTitle_(std::move(groupTitle)),
        elementLabel1_(std::move(elementLabel1)),
        elementLabel2_(std::move(elementLabel2)) {}
  const std::string& GroupTitle() const noexcept { return groupTitle_; }
  const std::string& ElementLabel1() const noexcept { return elementLabel1_; }
  const std::string& ElementLabel2() const noexcept { return elementLabel2_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  std::string groupTitle_, elementLabel1_, elementLabel2_;
};

// Kind of the items of an array parameter and its size limits. Made from a kind, or from
// an object type (the kind is then Enum for an enumeration, else Object).
class ParamArrayElementAttribute final : public engine::rt::Attribute {
 public:
  ParamArrayElementAttribute(VariableType elementType, std::string objectTypeName, std::int32_t fixedSize,
                             std::int32_t minSize, std::int32_t maxSize)
      : elementType_(elementType),
        objectTypeName_(std::move(objectTypeName)),
        fixedSize_(fixedSize),
        maxSize_(maxSize),
        minSize_(minSize) {}
  ParamArrayElementAttribute(TypeRef objectType, std::string objectTypeName, std::int32_t fixedSize,
                             std::int32_t minSize, std::int32_t maxSize)
      : fromObjectType_(true),
        objectType_(objectType),
        objectTypeName_(std::move(objectTypeName)),
        fixedSize_(fixedSize),
        maxSize_(maxSize),
        minSize_(minSize) {}

  VariableType ElementType() const;
  const engine::rt::Type* ObjectType() const { return objectType_.Get(); }
  const std::string& ObjectTypeName() const noexcept { return objectTypeName_; }
  std::int32_t FixedSize() const noexcept { return fixedSize_; }
  std::int32_t MaxSize() const noexcept { return maxSize_; }
  std::int32_t MinSize() const noexcept { return minSize_; }
  bool Resizable() const noexcept { return fixedSize_ == 0; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  VariableType elementType_ = VariableType::Object;
  bool fromObjectType_ = false;
  TypeRef objectType_;
  std::string objectTypeName_;
  std::int32_t fixedSize_, maxSize_, minSize_;
};

// Display title of the parameter.
class ParamTitleAttribute final : public engine::rt::Attribute {
 public:
  explicit ParamTitleAttribute(std::string title) : title_(std::move(title)) {}
  const std::string& Title() const noexcept { return title_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  std::string title_;
};

// Names an array parameter of the same action whose items this parameter holds.
class ParamMatchElementTypeAttribute final : public engine::rt::Attribute {
 public:
  explicit ParamMatchElementTypeAttribute(std::string arrayField) : arrayField_(std::move(arrayField)) {}
  const std::string& ArrayField() const noexcept { return arrayField_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  std::string arrayField_;
};

// Names another parameter of the same action whose kind this parameter takes.
class ParamMatchTypeAttribute final : public engine::rt::Attribute {
 public:
  explicit ParamMatchTypeAttribute(std::string field) : field_(std::move(field)) {}
  const std::string& Field() const noexcept { return field_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  std::string field_;
};

// Marks a variable parameter of any kind; carries no data.
class ParamVariableMarkerAttribute final : public engine::rt::Attribute {};

// Designer data that no action declares; kept for completeness.
class ParamEventTargetAttribute final : public engine::rt::Attribute {
 public:
  explicit ParamEventTargetAttribute(std::string value) : value_(std::move(value)) {}
  const std::string& Value() const noexcept { return value_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  std::string value_;
};

class ParamExtraValueAttribute final : public engine::rt::Attribute {
 public:
  explicit ParamExtraValueAttribute(std::string value) : value_(std::move(value)) {}
  const std::string& Value() const noexcept { return value_; }

 private:
  friend void RegisterHostingTypes(engine::rt::TypeRegistry& reg);
  std::string value_;
};

class ParamExtraMarkerAttribute final : public engine::rt::Attribute {};

}  // namespace ludomat
