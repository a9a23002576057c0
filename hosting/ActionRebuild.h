#pragma once
// The rebuild of a state's actions from its action store: each stored action's class is
// found by its stored name (cached for the run), an instance is made and its public fields
// are assigned, position by position, from the stored parameters. A class that is not
// found (or is not an action) becomes a MissingAction placeholder; a class whose layout
// changed since it was stored is reset and its values are recovered by field name. When a
// class was found under a corrected name, its layout changed or the stored lists disagree,
// the store is written again in the current layout and read once more.
//
// Errors go to the engine log: an error while one field is read names the state, the class
// and the field, and the next field still loads. No store ends a rebuild: a class that
// cannot be made and a recovery that fails are reported, and the action is left at its
// defaults (or replaced by the placeholder).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FsmStateAction.h"

namespace engine::rt {
class Type;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat {

class ActionParamData;
class Fsm;
class FsmState;

// The action put where a stored class could not be made. No behaviour of its own.
class MissingAction final : public FsmStateAction {
 public:
  // The short class name (after the last '.') of the action that was not made.
  std::string ActionName;
};

// What one rebuild is working on, for its reports.
struct ActionParamContext {
  Fsm* Machine = nullptr;
  FsmState* State = nullptr;
  // The action most recently made for this state.
  std::shared_ptr<FsmStateAction> Action;
  std::int32_t ActionIndex = 0;
  // The field being loaded (a name held by the type registry).
  std::string_view ParameterName;
  // Set when the store must not be rewritten from this rebuild: it holds a placeholder, an
  // action whose stored values could not be recovered, or per-parameter lists that do not
  // agree, and rewriting would lose them.
  bool KeepStore = false;
};

class ActionRebuild {
 public:
  ActionRebuild() = delete;

  // The state's actions rebuilt from its store; the actions placed in the state when it
  // has no store.
  static std::vector<std::shared_ptr<FsmStateAction>> LoadActions(FsmState& state);
  // A new action of the class for a machine, at its Reset values (what every loader starts
  // an action from: member initialisers alone need not match the reset); null when the
  // class makes no action. Raises what the class's constructor raises.
  static std::shared_ptr<FsmStateAction> NewAction(const engine::rt::Type& type);
  // The action (or a placeholder) for stored action `index` of the context's state.
  static std::shared_ptr<FsmStateAction> CreateAction(ActionParamContext& context, std::int32_t index);
  // The action class stored under `name`; none when there is none. Found classes are
  // cached for the run.
  static const engine::rt::Type* GetActionType(std::string_view name);
  // The name a renamed action class is stored under now.
  static std::string FixActionName(std::string_view name);

  // Issue reports about the context's action (nothing without state, action and machine;
  // an error also needs the machine's owner).
  static void LogError(const ActionParamContext& context, std::string_view text);
  static void LogInfo(const ActionParamContext& context, std::string_view text);
};

// Actions a scene loader built from a state's readable data, handed to the state's first
// rebuild instead of being made a second time from the store it wrote for them. While a
// scope is open (scopes nest; the offers go when the outermost closes), the rebuild takes
// the offered action for each stored action that it could load in place (its class found
// under the stored name, the stored layout current, every field of a form written in
// place) and gives it the stored values exactly as it gives a new action: the machine's
// variables for named ones, the store's own entries, the stored name and flags. Any other
// stored action is made anew, as without an offer.
class BuiltActionOffer {
 public:
  BuiltActionOffer();
  ~BuiltActionOffer();
  BuiltActionOffer(const BuiltActionOffer&) = delete;
  BuiltActionOffer& operator=(const BuiltActionOffer&) = delete;

  // True inside a scope.
  static bool Open() noexcept;
  // The actions that `state`'s store was just written from, in its order (nothing outside
  // a scope).
  static void Offer(const FsmState& state, std::vector<std::shared_ptr<FsmStateAction>> actions);
};

// Registers MissingAction in the current module (the kit's).
void RegisterRebuildTypes(engine::rt::TypeRegistry& registry);
// Makes states rebuild their actions from their stores (FsmState::ActionLoader).
void InstallActionRebuild();

}  // namespace ludomat
