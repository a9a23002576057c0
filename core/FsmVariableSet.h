#pragma once
// FsmVariableSet: the variables of one machine, or the global variables, as fifteen
// arrays, one per kind. Lookups match names exactly (ordinal, case-sensitive) and take
// the first match in array order.
//
// The typed getters (GetFsmFloat ...) look in this set, then in the global variables,
// and otherwise hand back a new variable of that name that belongs to no set, so that a
// misnamed variable never stops a machine; the miss is reported through
// detail::VariableWarningHook (see VariableWarning.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/SimpleVariables.h"
#include "engine/runtime/Object.h"

namespace ludomat {

class LudomatGlobals;

class FsmVariableSet : public engine::rt::Object {
 public:
  template <class T>
  using List = std::vector<std::shared_ptr<T>>;

  // Registered fields, in this order. An absent array is an empty one.
  List<FsmFloat> FloatVariables;
  List<FsmInt> IntVariables;
  List<FsmBool> BoolVariables;
  List<FsmString> StringVariables;
  List<FsmVector2> Vector2Variables;
  List<FsmVector3> Vector3Variables;
  List<FsmColor> ColorVariables;
  List<FsmRect> RectVariables;
  List<FsmQuaternion> QuaternionVariables;
  List<FsmGameObject> GameObjectVariables;
  List<FsmObject> ObjectVariables;
  List<FsmMaterial> MaterialVariables;
  List<FsmTexture> TextureVariables;
  List<FsmArray> ArrayVariables;
  List<FsmEnum> EnumVariables;
  // The designer's variable categories; stored and copied, never interpreted.
  std::vector<std::string> Categories{std::string()};
  std::vector<std::int32_t> CategoryIDs;

  FsmVariableSet() = default;
  // A deep copy: new variables of the same names, flags and values.
  explicit FsmVariableSet(const FsmVariableSet* source);
  FsmVariableSet(const FsmVariableSet& source) : FsmVariableSet(&source) {}
  FsmVariableSet& operator=(const FsmVariableSet&) = delete;
  ~FsmVariableSet() override;

  // The global variables were written to the legacy network stream in this frame.
  static bool GlobalsSyncedThisFrame;
  // The globals asset instance (loaded on first use) and its variables; none when the
  // resource of that name is of another class.
  static engine::Ref<LudomatGlobals> GetGlobalsComponent();
  static FsmVariableSet* GetGlobalVariables();

  // --- typed getters: this set, the globals, else a new unattached variable ---
  std::shared_ptr<FsmFloat> GetFsmFloat(std::string_view name) const;
  std::shared_ptr<FsmInt> GetFsmInt(std::string_view name) const;
  std::shared_ptr<FsmBool> GetFsmBool(std::string_view name) const;
  std::shared_ptr<FsmString> GetFsmString(std::string_view name) const;
  std::shared_ptr<FsmVector2> GetFsmVector2(std::string_view name) const;
  std::shared_ptr<FsmVector3> GetFsmVector3(std::string_view name) const;
  std::shared_ptr<FsmColor> GetFsmColor(std::string_view name) const;
  std::shared_ptr<FsmRect> GetFsmRect(std::string_view name) const;
  std::shared_ptr<FsmQuaternion> GetFsmQuaternion(std::string_view name) const;
  std::shared_ptr<FsmGameObject> GetFsmGameObject(std::string_view name) const;
  std::shared_ptr<FsmObject> GetFsmObject(std::string_view name) const;
  std::shared_ptr<FsmMaterial> GetFsmMaterial(std::string_view name) const;
  std::shared_ptr<FsmTexture> GetFsmTexture(std::string_view name) const;
  std::shared_ptr<FsmArray> GetFsmArray(std::string_view name) const;
  std::shared_ptr<FsmEnum> GetFsmEnum(std::string_view name) const;

  // --- finds: this set only, none when missing ---
  std::shared_ptr<FsmFloat> FindFsmFloat(std::string_view name) const;
  std::shared_ptr<FsmInt> FindFsmInt(std::string_view name) const;
  std::shared_ptr<FsmBool> FindFsmBool(std::string_view name) const;
  std::shared_ptr<FsmString> FindFsmString(std::string_view name) const;
  std::shared_ptr<FsmVector2> FindFsmVector2(std::string_view name) const;
  std::shared_ptr<FsmVector3> FindFsmVector3(std::string_view name) const;
  std::shared_ptr<FsmColor> FindFsmColor(std::string_view name) const;
  std::shared_ptr<FsmRect> FindFsmRect(std::string_view name) const;
  std::shared_ptr<FsmQuaternion> FindFsmQuaternion(std::string_view name) const;
  std::shared_ptr<FsmGameObject> FindFsmGameObject(std::string_view name) const;
  std::shared_ptr<FsmObject> FindFsmObject(std::string_view name) const;
  std::shared_ptr<FsmMaterial> FindFsmMaterial(std::string_view name) const;
  std::shared_ptr<FsmTexture> FindFsmTexture(std::string_view name) const;
  std::shared_ptr<FsmArray> FindFsmArray(std::string_view name) const;
  std::shared_ptr<FsmEnum> FindFsmEnum(std::string_view name) const;

  // Any kind, in the order Float, Int, Bool, Vector2, Vector3, String, Rect, Color,
  // Material, Texture, Object, GameObject, Quaternion, Enum, Array: this set, then the
  // global variables (FindOwnVariable: this set only).
  std::shared_ptr<NamedVariable> FindVariable(std::string_view name) const;
  std::shared_ptr<NamedVariable> FindOwnVariable(std::string_view name) const;
  // The first variable of that kind and name; none for Unknown;
  // ArgumentOutOfRangeException for a code outside -1..14.
  std::shared_ptr<NamedVariable> FindVariableOfType(ludomat::VariableType type, std::string_view name) const;
  // Every variable, kind by kind: Float, Int, Bool, String, Vector2, Vector3, Rect,
  // Quaternion, GameObject, Object, Material, Texture, Color, Array, Enum.
  std::vector<std::shared_ptr<NamedVariable>> GetAllNamedVariables() const;
  // The variables of one kind (Unknown: all of them); ArgumentOutOfRangeException for a
  // code outside -1..14.
  std::vector<std::shared_ptr<NamedVariable>> GetVariables(ludomat::VariableType type) const;
  // The variables of exactly that variable class; empty for any other type.
  std::vector<std::shared_ptr<NamedVariable>> GetVariablesOfClass(const engine::rt::Type* variableClass) const;
  bool ContainsName(std::string_view name) const;
  // That very object is one of this set's variables.
  bool ContainsVariable(const NamedVariable* variable) const;

  // Copies the values of the source's variables into every same-named variable of this
  // set that is shown in the inspector (machine copies with overrides).
  void OverrideVariableValues(const FsmVariableSet* source);
  // Copies values by position, kind by kind. This set must hold at least as many
  // variables of every kind as the source (sets of one layout).
  void ApplyVariableValues(const FsmVariableSet* source);
  // Copies values into the first same-named variable of the same kind; names this set
  // lacks are skipped.
  void ApplyVariableValuesByName(const FsmVariableSet* source);

 private:
  friend struct VariableNameLookup;
  // Positions by name for the kinds' long lists, made on a lookup in one and made again
  // when its storage or length has changed (see VariableNameLookup in the source).
  struct NameIndex;
  struct NameIndexDelete {
    void operator()(NameIndex* index) const noexcept;
  };
  mutable std::unique_ptr<NameIndex, NameIndexDelete> nameIndex_;
};

}  // namespace ludomat
