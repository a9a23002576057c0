#include "hosting/ActionRebuild.h"

#include <exception>
#include <functional>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "core/ActionIssueReport.h"
#include "core/CoreTexts.h"
#include "core/Fsm.h"
#include "core/FsmHost.h"
#include "core/FsmLabels.h"
#include "core/FsmState.h"
#include "core/LudomatGlobals.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionParamData.h"
#include "hosting/ActionRecovery.h"
#include "hosting/HostingTexts.h"
#include "hosting/RebuildTexts.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/SceneFile.h"
#include "hosting/SceneJson.h"
#include "hosting/StoredValueReader.h"

namespace ludomat {

namespace rt = engine::rt;
using labels::GetStateLabel;
using labels::StripNamespace;

namespace {

// Found action classes by stored name, for one registry generation.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};

// One field of an action class as the rebuild loads it: written in place when its form
// allows, else through the type service.
struct PlannedField {
  const rt::FieldInfo* field = nullptr;
  StoredValueReader::FieldForm form = StoredValueReader::FieldForm::Boxed;
  // The class that declares the field, and the field's offset in it.
  const rt::Type* declaring = nullptr;
  std::ptrdiff_t offset = 0;
};

// What the rebuild needs of an action class, worked out once per class.
struct ActionPlan {
  // The class can be made and is an action.
  bool creatable = false;
  bool anyBoxed = false;
  std::vector<PlannedField> fields;
};

struct ActionTypeCache {
  std::uint64_t generation = 0;
  std::unordered_map<std::string, const rt::Type*, NameHash, std::equal_to<>> types;
  const rt::Type* actionBase = nullptr;
  // Plans hold the classes' field lists: they are made again when the registry changes.
  std::uint64_t planVersion = 0;
  std::unordered_map<const rt::Type*, ActionPlan> plans;
};

ActionTypeCache& Cache() {
  static ActionTypeCache cache;
  if (cache.generation != rt::TypeRegistry::Generation()) {
    cache = ActionTypeCache{};
    cache.generation = rt::TypeRegistry::Generation();
    cache.actionBase = rt::TypeRegistry::Instance().FindByCppType(typeid(FsmStateAction));
    cache.planVersion = rt::TypeRegistry::Instance().Version();
  }
  return cache;
}

const ActionPlan& PlanFor(const rt::Type& type) {
  ActionTypeCache& cache = Cache();
  const std::uint64_t version = rt::TypeRegistry::Instance().Version();
  if (cache.planVersion != version) {
    cache.plans.clear();
    cache.planVersion = version;
  }
  if (const auto it = cache.plans.find(&type); it != cache.plans.end()) return it->second;
  ActionPlan plan;
  const rt::Type* base = cache.actionBase;
  plan.creatable = base != nullptr && (&type == base || type.IsSubclassOf(*base)) && !type.IsAbstract() &&
                   type.HasDefaultConstructor();
  const auto& fields = ActionParamData::GetFields(type);
  plan.fields.reserve(fields.size());
  for (const rt::FieldInfo* field : fields) {
    PlannedField planned{field, StoredValueReader::FormOf(*field), &field->DeclaringType(), field->Access().Offset()};
    plan.anyBoxed = plan.anyBoxed || planned.form == StoredValueReader::FieldForm::Boxed;
    plan.fields.push_back(planned);
  }
  // Resolving the field types may register array types, which leaves the plans valid.
  cache.planVersion = rt::TypeRegistry::Instance().Version();
  return cache.plans.emplace(&type, std::move(plan)).first->second;
}

// An error line of the rebuild: after the file being loaded (when one is), control
// characters shown escaped.
void LogLoadError(std::string text) {
  const std::string& file = FileBeingLoaded();
  if (!file.empty()) text = file + ": " + text;
  engine::Debug::LogError(EscapeControlCharacters(text));
}

std::shared_ptr<FsmStateAction> Placeholder(ActionParamContext& context, std::string_view name,
                                            std::string_view tail) {
  auto placeholder = std::make_shared<MissingAction>();
  placeholder->ActionName = StripNamespace(name);
  context.Action = placeholder;
  context.KeepStore = true;
  const std::string shortName = placeholder->ActionName;
  ActionRebuild::LogError(context, std::string(texts::kMissingActionLead) + shortName + std::string(tail));
  LogLoadError(std::string(texts::kMissingActionLead) + GetStateLabel(context.State) + shortName +
                          std::string(tail));
  return placeholder;
}

// The offered actions of the open scopes, by state, with the store they were written to.
struct OfferedActions {
  std::weak_ptr<ActionParamData> store;
  std::vector<std::shared_ptr<FsmStateAction>> actions;
};

struct Offers {
  int depth = 0;
  std::unordered_map<const FsmState*, OfferedActions> byState;
};

Offers& OpenOffers() {
  thread_local Offers offers;
  return offers;
}

// The actions offered for the state's current store (taken: a state uses them once).
std::vector<std::shared_ptr<FsmStateAction>> TakeOffered(const FsmState& state) {
  Offers& offers = OpenOffers();
  if (offers.byState.empty()) return {};
  const auto it = offers.byState.find(&state);
  if (it == offers.byState.end()) return {};
  OfferedActions offered = std::move(it->second);
  offers.byState.erase(it);
  const std::shared_ptr<ActionParamData> store = offered.store.lock();
  if (store == nullptr || store != state.ActionData ||
      offered.actions.size() != static_cast<std::size_t>(store->GetActionCount()))
    return {};
  return std::move(offered.actions);
}

// Where the stored values of action `i` start, when its lists agree.
bool StoredParamsConsistent(const ActionParamData& store, std::int32_t i) {
  const std::size_t params = store.ParamPositions.size();
  const auto at = static_cast<std::size_t>(i);
  const bool hasFirst = at < store.FirstParam.size() && store.FirstParam[at] >= 0 &&
                        static_cast<std::size_t>(store.FirstParam[at]) <= params;
  return store.ParamCodes.size() == params && store.ParamNames.size() == params && hasFirst;
}

// The stored values of action `i` assigned to `action`'s fields, field by field; an error
// is reported and the next field still loads. A field that fails keeps its Reset value:
// for an action that was not new (`adopted`), that value is taken from a new instance.
void LoadStoredFields(ActionParamContext& context, const ActionPlan& plan, const rt::Type& type,
                      const std::shared_ptr<FsmStateAction>& action, StoredValueReader& reader, std::int32_t i,
                      bool adopted) {
  ActionParamData& store = *context.State->ActionData;
  store.ParamCursor = store.FirstParam[static_cast<std::size_t>(i)];
  rt::Box target;
  if (plan.anyBoxed) target = rt::Box(std::static_pointer_cast<rt::Object>(action));
  // The C++ object of the class that declares the fields in hand (own fields come
  // first, then each base's).
  const rt::Type* declaring = nullptr;
  void* object = nullptr;
  for (const PlannedField& planned : plan.fields) {
    const rt::FieldInfo* field = planned.field;
    context.ParameterName = field->Name();
    const std::int32_t entry = store.ParamCursor;
    try {
      if (planned.form != StoredValueReader::FieldForm::Boxed && planned.declaring != declaring) {
        declaring = planned.declaring;
        object = declaring->CastFromObject(action.get());
      }
      if (planned.form != StoredValueReader::FieldForm::Boxed && object != nullptr) {
        reader.LoadFieldInPlace(static_cast<char*>(object) + planned.offset, planned.form, entry);
      } else {
        if (target.IsNone()) target = rt::Box(std::static_pointer_cast<rt::Object>(action));
        reader.LoadActionField(target, *field, entry);
      }
    } catch (const std::exception& error) {
      // The next field reads the entry after this one's nested entries, wherever the
      // failed read stopped.
      try {
        store.ParamCursor = StoredValueReader::EntryEnd(store, entry, store.GetParamCount()) - 1;
      } catch (const std::exception&) {
        store.ParamCursor = entry;
      }
      LogLoadError(std::string(texts::kFieldLoadLead) + GetStateLabel(context.State) +
                   std::string(texts::kActionIndexLead) + std::to_string(i) + " " + type.FullName() +
                   std::string(texts::kFieldSeparator) + field->Name() + std::string(texts::kFieldLoadText) +
                   error.what());
      if (adopted) {
        try {
          if (const auto fresh = ActionRebuild::NewAction(type)) {
            rt::Box into(std::static_pointer_cast<rt::Object>(action));
            field->SetValue(into, field->GetValue(rt::Box(std::static_pointer_cast<rt::Object>(fresh))));
          }
        } catch (const std::exception&) {
          // The field keeps what it has.
        }
      }
    }
    ++store.ParamCursor;
  }
}

// The stored display name and flags of action `i`.
void ApplyStoredFlags(const ActionParamData& store, std::int32_t i, FsmStateAction& action) {
  const auto at = static_cast<std::size_t>(i);
  if (at < store.DisplayNames.size()) {
    action.Name = store.DisplayNames[at];
    if (!LudomatGlobals::IsBuilding() && !FsmHost::Deserializing && action.Name == texts::kAutoNamePlaceholder) {
      action.Name = action.AutoName();
      action.IsAutoNamed = true;
    }
  }
  if (at < store.EnabledFlags.size()) action.Enabled = store.EnabledFlags[at];
  action.IsOpen = at < store.OpenFlags.size() ? static_cast<bool>(store.OpenFlags[at]) : true;
}

// The offered action for stored action `i`, given the stored values as a new one would
// be; none when the store's action is not one the rebuild loads in place from a class
// found under its stored name (then it is made anew, with the rebuild's reports).
std::shared_ptr<FsmStateAction> AdoptAction(ActionParamContext& context, std::int32_t i,
                                            std::shared_ptr<FsmStateAction> offered) {
  ActionParamData& store = *context.State->ActionData;
  if (offered == nullptr || context.State->Fsm == nullptr) return nullptr;
  const rt::Type* type = ActionRebuild::GetActionType(store.TypeNames[static_cast<std::size_t>(i)]);
  if (type == nullptr || type != &offered->GetType()) return nullptr;
  const ActionPlan& plan = PlanFor(*type);
  if (!plan.creatable || plan.anyBoxed || !StoredParamsConsistent(store, i)) return nullptr;
  if (static_cast<std::size_t>(i) >= store.LayoutHashes.size() ||
      store.LayoutHashes[static_cast<std::size_t>(i)] != ActionParamData::GetActionTypeHashCode(*type))
    return nullptr;
  context.ActionIndex = i;
  context.ParameterName = {};
  context.Action = offered;
  StoredValueReader reader(store, context.Machine);
  LoadStoredFields(context, plan, *type, offered, reader, i, true);
  ApplyStoredFlags(store, i, *offered);
  return offered;
}

std::vector<std::shared_ptr<FsmStateAction>> Rebuild(FsmState& state, bool mayRewrite) {
  ActionParamData& store = *state.ActionData;
  ActionParamContext context;
  context.State = &state;
  context.Machine = state.GetFsm();
  std::vector<std::shared_ptr<FsmStateAction>> actions;
  actions.reserve(static_cast<std::size_t>(store.GetActionCount()));
  store.BytesCache = store.Bytes;
  ActionParamData::ResaveNeeded = false;
  std::vector<std::shared_ptr<FsmStateAction>> offered = TakeOffered(state);
  for (std::int32_t i = 0; i < store.GetActionCount(); ++i) {
    std::shared_ptr<FsmStateAction> action;
    if (static_cast<std::size_t>(i) < offered.size()) action = AdoptAction(context, i, std::move(offered[i]));
    if (action == nullptr) action = ActionRebuild::CreateAction(context, i);
    if (action != nullptr) actions.push_back(std::move(action));
  }
  if (ActionParamData::ResaveNeeded && mayRewrite && !context.KeepStore && !LudomatGlobals::IsBuilding()) {
    try {
      store.SaveActions(state, actions);
      actions = Rebuild(state, false);
      if (context.Machine != nullptr) context.Machine->DataUpdatePending = true;
    } catch (const std::exception& error) {
      LogLoadError(std::string(texts::kResaveFailed) + GetStateLabel(&state) +
                              std::string(texts::kFieldLoadText) + error.what());
    }
  }
  // The readers are done with the copy of the bytes: a loaded scene does not keep it.
  store.BytesCache.reset();
  return actions;
}

}  // namespace

std::vector<std::shared_ptr<FsmStateAction>> ActionRebuild::LoadActions(FsmState& state) {
  if (state.ActionData == nullptr) return state.Actions;
  return Rebuild(state, true);
}

std::shared_ptr<FsmStateAction> ActionRebuild::NewAction(const rt::Type& type) {
  const rt::Box instance = type.CreateInstance();
  if (instance.Kind() != rt::BoxKind::Object) return nullptr;
  auto action = std::dynamic_pointer_cast<FsmStateAction>(instance.AsObject());
  if (action) action->Reset();
  return action;
}

const rt::Type* ActionRebuild::GetActionType(std::string_view name) {
  ActionTypeCache& cache = Cache();
  if (const auto it = cache.types.find(name); it != cache.types.end()) return it->second;
  const rt::Type* type = ReflectionUtil::GetGlobalType(name);
  if (type != nullptr) cache.types.emplace(std::string(name), type);
  return type;
}

std::string ActionRebuild::FixActionName(std::string_view name) {
  if (name == texts::kRenamedActionOldName) return std::string(texts::kRenamedActionNewName);
  return std::string(texts::kActionNamePrefix) + std::string(name);
}

std::shared_ptr<FsmStateAction> ActionRebuild::CreateAction(ActionParamContext& context, std::int32_t i) {
  ActionParamData& store = *context.State->ActionData;
  context.ActionIndex = i;
  context.ParameterName = {};
  if (context.State->Fsm == nullptr) LogLoadError(std::string(texts::kStateWithoutMachine));

  std::string corrected;
  std::string_view name = store.TypeNames[static_cast<std::size_t>(i)];
  const rt::Type* type = GetActionType(name);
  if (type == nullptr) {
    corrected = FixActionName(name);
    type = GetActionType(corrected);
    if (type == nullptr) return Placeholder(context, name, texts::kMissingActionTail);
    LogInfo(context, std::string(texts::kActionRenamed) + std::string(name) + std::string(texts::kActionRenamedTo) +
                         corrected);
    ActionParamData::ResaveNeeded = true;
    name = corrected;
  }

  // Only classes derived from the action base are made from scene data.
  const ActionPlan& plan = PlanFor(*type);
  if (!plan.creatable) return Placeholder(context, name, texts::kMissingActionTail);
  std::shared_ptr<FsmStateAction> action;
  try {
    action = NewAction(*type);
  } catch (const std::exception& error) {
    return Placeholder(context, name, std::string(texts::kActionCreateFailed) + error.what() + ")");
  }
  if (action == nullptr) return Placeholder(context, name, texts::kMissingActionTail);
  context.Action = action;

  const std::size_t params = store.ParamPositions.size();
  // The action's first entry is a position in the lists (or their end, for an action
  // without fields): the cursor counts on from it.
  const bool hasFirst = static_cast<std::size_t>(i) < store.FirstParam.size() &&
                        store.FirstParam[static_cast<std::size_t>(i)] >= 0 &&
                        static_cast<std::size_t>(store.FirstParam[static_cast<std::size_t>(i)]) <= params;
  bool consistent = StoredParamsConsistent(store, i);
  const bool hashKnown = static_cast<std::size_t>(i) < store.LayoutHashes.size();
  const bool hashMatches = hashKnown && store.LayoutHashes[static_cast<std::size_t>(i)] ==
                                            ActionParamData::GetActionTypeHashCode(*type);
  if (!consistent) {
    // The stored values cannot be placed: the action keeps its defaults, and the store is
    // never rewritten with them, so the state's data is not lost.
    ActionParamData::ResaveNeeded = true;
    context.KeepStore = true;
    // Under a changed class, unequal code lists are reported with the lost parameters below.
    if (hashMatches || (store.ParamCodes.size() == params && hasFirst))
      LogLoadError(std::string(texts::kInconsistentParams) + GetStateLabel(context.State) +
                              StripNamespace(name));
  }

  StoredValueReader reader(store, context.Machine);
  if (!hashMatches) {
    ActionParamData::ResaveNeeded = true;
    if (store.ParamCodes.size() == params && hasFirst) {
      try {
        ActionRecovery::TryRecoverActionParams(context, reader, *type, *action, i);
      } catch (const std::exception& error) {
        // The action starts over from its defaults; the store keeps what it has.
        LogError(context, texts::kParamsNotRecovered);
        LogLoadError(std::string(texts::kParamsNotRecoveredLead) + GetStateLabel(context.State) +
                                StripNamespace(name) + std::string(texts::kFieldLoadText) + error.what());
        context.KeepStore = true;
        try {
          if (auto fresh = NewAction(*type)) {
            action = fresh;
            context.Action = action;
          }
        } catch (const std::exception&) {
          // Keep the partly recovered instance.
        }
      }
    } else {
      LogError(context, texts::kParamsNotRecovered);
      LogLoadError(std::string(texts::kParamsNotRecoveredLead) + GetStateLabel(context.State) +
                              StripNamespace(name) + std::string(texts::kParamsNotRecoveredTail));
    }
    consistent = false;
  }

  if (consistent) LoadStoredFields(context, plan, *type, action, reader, i, false);
  ApplyStoredFlags(store, i, *action);
  return action;
}

void ActionRebuild::LogError(const ActionParamContext& context, std::string_view text) {
  if (context.State == nullptr || context.Action == nullptr || context.Machine == nullptr) return;
  FsmHost* owner = context.Machine->Owner.existing();
  if (owner == nullptr) return;
  ActionIssueReport::LogError(context.Machine->Owner.lock(), context.State, context.Action.get(), context.ActionIndex,
                              context.ParameterName, text);
}

void ActionRebuild::LogInfo(const ActionParamContext& context, std::string_view text) {
  if (context.State == nullptr || context.Action == nullptr) return;
  engine::Ref<engine::Object> owner;
  if (context.Machine != nullptr) owner = context.Machine->Owner.lock();
  ActionIssueReport::Log(owner, context.State, context.Action.get(), context.ActionIndex, context.ParameterName, text);
}

void RegisterRebuildTypes(rt::TypeRegistry& reg) {
  reg.type<MissingAction>(texts::kKitNamespace, texts::kMissingActionTypeName)
      .base<FsmStateAction>()
      .field("ActionName", &MissingAction::ActionName);
}

namespace {
std::vector<std::shared_ptr<FsmStateAction>> LoadStateActions(FsmState& state) {
  return ActionRebuild::LoadActions(state);
}
}  // namespace

void InstallActionRebuild() { FsmState::ActionLoader = &LoadStateActions; }

BuiltActionOffer::BuiltActionOffer() { ++OpenOffers().depth; }

BuiltActionOffer::~BuiltActionOffer() {
  Offers& offers = OpenOffers();
  if (--offers.depth == 0) offers.byState.clear();
}

bool BuiltActionOffer::Open() noexcept { return OpenOffers().depth > 0; }

void BuiltActionOffer::Offer(const FsmState& state, std::vector<std::shared_ptr<FsmStateAction>> actions) {
  Offers& offers = OpenOffers();
  if (offers.depth == 0) return;
  offers.byState[&state] = OfferedActions{state.ActionData, std::move(actions)};
}

}  // namespace ludomat
