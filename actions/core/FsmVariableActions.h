#pragma once
// Cross-machine variable actions: read and write the variables of another machine, the
// machine of a host component on a game object chosen by machine name (the object's first
// host for an empty name or a name that matches none, after a warning).
//
// One get and one set action per typed kind (GetFsmFloat, SetFsmFloat, ...), made from one
// kind-traits table (FsmKinds below): the get actions read through the other machine's
// typed getter (its variable, else the global one, else a detached one: the kind's empty
// value); the set actions write through the typed getter or, for bool, game-object and
// texture variables, only into the machine's own variable. GetFsmVariable(s) and
// SetFsmVariable move variables of any kind by name; four actions move arrays, whole or
// by item, and report a missing machine by event.
//
// Every action keeps the host it found (HostLookupCache) and looks again only as its
// policy says: the typed get actions and GetFsmVariable(s) when the object changes; the
// typed set actions, SetFsmVariable and the array actions also when the machine name
// changes (the array actions also while none was found).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actions/foundation/HostLookupCache.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// How a set action finds the variable it writes.
enum class SetLookup {
  TypedGetter,  // the machine's, else the global one, else a detached one
  OwnSet,       // the machine's own only; a missing one is warned about
};

// The kind-traits table: one row per typed kind. Columns: the row's name, the variable
// class, how the set action finds its variable, whether the set action warns about a
// missing machine, whether reset also clears the variable name and every frame (both
// directions), and whether reset of the set action clears every frame.
#define LUDOMAT_FSM_KINDS(X)                                                   \
  X(Bool, FsmBool, OwnSet, true, false, false)                                 \
  X(Color, FsmColor, TypedGetter, true, false, false)                          \
  X(Enum, FsmEnum, TypedGetter, true, false, false)                            \
  X(Float, FsmFloat, TypedGetter, true, false, false)                          \
  X(GameObject, FsmGameObject, OwnSet, false, false, true)                     \
  X(Int, FsmInt, TypedGetter, true, false, false)                              \
  X(Material, FsmMaterial, TypedGetter, true, true, true)                      \
  X(Object, FsmObject, TypedGetter, true, true, true)                          \
  X(Quaternion, FsmQuaternion, TypedGetter, true, true, true)                  \
  X(Rect, FsmRect, TypedGetter, true, true, true)                              \
  X(String, FsmString, TypedGetter, true, false, false)                        \
  X(Texture, FsmTexture, OwnSet, true, true, true)                             \
  X(Vector2, FsmVector2, TypedGetter, true, false, false)                      \
  X(Vector3, FsmVector3, TypedGetter, true, false, false)

template <class V>
struct FsmKind;

#define LUDOMAT_FSM_KIND_TRAITS(Name, Class, Lookup, WarnNoMachine, ResetClearsName, SetResetClearsEveryFrame) \
  template <>                                                                                               \
  struct FsmKind<Class> {                                                                                   \
    static constexpr auto Get = &FsmVariableSet::GetFsm##Name;                                              \
    static constexpr auto Find = &FsmVariableSet::FindFsm##Name;                                            \
    static constexpr SetLookup setLookup = SetLookup::Lookup;                                               \
    static constexpr bool warnNoMachine = WarnNoMachine;                                                    \
    static constexpr bool resetClearsName = ResetClearsName;                                                \
    static constexpr bool setResetClearsEveryFrame = SetResetClearsEveryFrame;                              \
  };
LUDOMAT_FSM_KINDS(LUDOMAT_FSM_KIND_TRAITS)
#undef LUDOMAT_FSM_KIND_TRAITS

// Reads the other machine's variable of kind V by name into storeValue.
template <class V>
class GetFsmVariableOfKind : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName = std::string();
  Var<FsmString> variableName = std::string();
  Var<V> storeValue;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGet();
  HostLookupCache cache_{HostLookupCache::Policy::Object};
};

// Writes setValue into the other machine's variable of kind V by name.
template <class V>
class SetFsmVariableOfKind : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName = std::string();
  Var<FsmString> variableName = std::string();
  Var<V> setValue;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSet();
  HostLookupCache cache_{HostLookupCache::Policy::ObjectAndName};
};

#define LUDOMAT_FSM_KIND_ACTIONS(Name, Class, ...)                             \
  class GetFsm##Name final : public GetFsmVariableOfKind<Class> {};            \
  class SetFsm##Name final : public SetFsmVariableOfKind<Class> {};
LUDOMAT_FSM_KINDS(LUDOMAT_FSM_KIND_ACTIONS)
#undef LUDOMAT_FSM_KIND_ACTIONS

// ---- arrays -----------------------------------------------------------------------------

// Base of the whole-array actions: the host found by object and machine name, and the
// machine-not-found event sent when there is none. (The variable-not-found event is a
// parameter only: arrays are found through the typed getter, which never fails.)
class BaseFsmVariableAction : public FsmStateAction {
 public:
  std::shared_ptr<FsmEvent> fsmNotFound;
  std::shared_ptr<FsmEvent> variableNotFound;

  void Reset() override;

 protected:
  // True with a host for the object and name; otherwise (an object is given) a warning
  // and the machine-not-found event.
  bool UpdateCache(const engine::Ref<engine::GameObject>& gameObject, const std::string& fsmName);
  LudomatFSM* CachedHost() const { return cache_.Host(); }

 private:
  HostLookupCache cache_{HostLookupCache::Policy::ObjectAndNameUntilFound};
};

// Base of the item actions: as BaseFsmVariableAction, with an index-out-of-range event.
class BaseFsmVariableIndexAction : public FsmStateAction {
 public:
  std::shared_ptr<FsmEvent> indexOutOfRange;
  std::shared_ptr<FsmEvent> fsmNotFound;
  std::shared_ptr<FsmEvent> variableNotFound;

  void Reset() override;

 protected:
  bool UpdateCache(const engine::Ref<engine::GameObject>& gameObject, const std::string& fsmName);
  // The work of the item actions before the item is moved: the other machine's array when
  // the index is inside it and its element kind is that of the holder's variable (the
  // index in `at`); otherwise none, after the index-out-of-range event and the end of
  // the action, or after a warning about the kinds.
  std::shared_ptr<FsmArray> ItemArray(const FsmOwnerRef* gameObject, const Var<FsmString>& fsmName,
                                      const Var<FsmString>& variableName, const Var<FsmInt>& index,
                                      const FsmVariable* holder, std::int32_t& at);

 private:
  HostLookupCache cache_{HostLookupCache::Policy::ObjectAndNameUntilFound};
};

// Gives storeValue the other machine's array items: a copy of them with copyValues, else
// the very same item array (the two variables then share their items). Element kinds
// that differ are an error. Runs once.
class GetFsmArray final : public BaseFsmVariableAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName = std::string();
  Var<FsmString> variableName;
  Var<FsmArray> storeValue;
  bool copyValues = true;

  void Reset() override;
  void OnEnter() override;
};

// The reverse of GetFsmArray: the other machine's array takes setValue's items.
class SetFsmArray final : public BaseFsmVariableAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName = std::string();
  Var<FsmString> variableName;
  Var<FsmArray> setValue;
  bool copyValues = true;

  void Reset() override;
  void OnEnter() override;
};

// Reads one item of the other machine's array into the variable storeValue names (of the
// array's element kind); an index outside the array sends index-out-of-range and
// finishes, also with every frame.
class GetFsmArrayItem final : public BaseFsmVariableIndexAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName = std::string();
  Var<FsmString> variableName;
  Var<FsmInt> index;
  std::shared_ptr<FsmVariable> storeValue;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetItem();
};

// Writes the current value of the variable `value` names into one item of the other
// machine's array.
class SetFsmArrayItem final : public BaseFsmVariableIndexAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName = std::string();
  Var<FsmString> variableName;
  Var<FsmInt> index;
  std::shared_ptr<FsmVariable> value;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSetItem();
};

// ---- any kind by name -------------------------------------------------------------------

// Copies the other machine's variable that has the name of the variable storeValue names
// (any kind) into that variable of the own machine.
class GetFsmVariable final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName = std::string();
  std::shared_ptr<FsmVariable> storeValue = std::make_shared<FsmVariable>();
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void Prepare();
  void DoGet();
  HostLookupCache cache_{HostLookupCache::Policy::Object};
  std::shared_ptr<NamedVariable> sourceVariable_;
  std::shared_ptr<NamedVariable> targetVariable_;
};

// GetFsmVariable for a list of variables.
class GetFsmVariables final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName = std::string();
  std::vector<std::shared_ptr<FsmVariable>> getVariables;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void Prepare();
  void DoGet();
  HostLookupCache cache_{HostLookupCache::Policy::Object};
  std::vector<std::shared_ptr<NamedVariable>> sourceVariables_;
  std::vector<std::shared_ptr<NamedVariable>> targetVariables_;
};

// Writes setValue into the other machine's own variable of setValue's kind and the given
// name.
class SetFsmVariable final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName = std::string();
  Var<FsmString> variableName;
  std::shared_ptr<FsmVariable> setValue = std::make_shared<FsmVariable>();
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSet();
  HostLookupCache cache_{HostLookupCache::Policy::ObjectAndName};
  std::shared_ptr<NamedVariable> targetVariable_;
  std::string cachedVariableName_;
};

// Finishes at once unless every frame is on; changes no variable.
class SetAllFsmGameObject final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObjectVariable;
  bool everyFrame = false;

  void OnEnter() override;
};

// Registers the family's actions (Ludomat.Actions.GetFsmFloat ...).
void RegisterFsmVariableActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
