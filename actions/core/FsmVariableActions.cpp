/*
 * Lets a state machine read and write the variables of a machine on another game object, which is
 * found by object and machine name. The typed templates, the array actions and the by-name actions
 * share one path: resolve the object, get the host through a cache, find the variable by name,
 * then copy the value one way. OnEnter does the first pass and hands the everyFrame flag to the
 * EveryFrame helpers, and OnUpdate repeats the pass. The whole-array actions have no update step
 * and finish on entry. The cached host and variables must follow a change of object, so lookups
 * come before copies. The last part registers the actions and their fields by name.
 */
#include "actions/core/FsmVariableActions.h"

#include <string>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "core/Fsm.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatFSM.h"
#include "hosting/LudomatUtils.h"

namespace ludomat::actions {

namespace rt = engine::rt;

namespace {

// Copies a typed variable's value (an enum variable's boxed member).
template <class V>
void CopyValue(const V& from, V& to) {
  // The test has to be if constexpr: FsmEnum reaches its value through Value() and setValue, so
  // the plain assignment below would not compile for it.
  if constexpr (std::is_same_v<V, FsmEnum>) to.setValue(from.Value());
  else to.Value = from.Value;
}

}  // namespace

// ---- typed get and set ------------------------------------------------------------------

template <class V>
void GetFsmVariableOfKind<V>::Reset() {
  // A new reference replaces the old one, so another holder of the old pointer sees no change.
  gameObject = std::make_shared<FsmOwnerRef>();
  fsmName = std::string();
  storeValue = NoneVar<V>();
  // One flag of the kind decides for both fields. Where it is off, variableName and everyFrame
  // keep the values they had before the reset.
  if constexpr (FsmKind<V>::resetClearsName) {
    variableName = std::string();
    everyFrame = false;
  }
}

template <class V>
void GetFsmVariableOfKind<V>::OnEnter() {
  // DoGet is passed in as the step to run on entry, together with the flag that asks for repeated
  // runs.
  EveryFrame::Enter(*this, everyFrame, [this] { DoGet(); });
}

template <class V>
void GetFsmVariableOfKind<V>::OnUpdate() {
  DoGet();
}

template <class V>
void GetFsmVariableOfKind<V>::DoGet() {
  // The object is resolved again at every pass, so an owner reference that comes to point
  // elsewhere is followed. A missing object, host, variable set or store parameter ends the pass
  // without a message, and the store keeps its value.
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (!go) return;
  LudomatFSM* host = cache_.Find(go, TextOf(fsmName));
  if (host == nullptr || host->FsmVariables() == nullptr || !Given(storeValue)) return;
  // FsmKind supplies a pointer to the member function that looks up this kind. Its result is
  // dereferenced directly, so the getter has to return an object for whatever name it is given.
  const auto variable = (host->FsmVariables()->*FsmKind<V>::Get)(TextOf(variableName));
  CopyValue(*variable, *storeValue);
}

template <class V>
void SetFsmVariableOfKind<V>::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  fsmName = std::string();
  setValue = NoneVar<V>();
  if constexpr (FsmKind<V>::resetClearsName) variableName = std::string();
  // Setting has its own flag for everyFrame, apart from the one for the name, so a kind can clear
  // one field and keep the other.
  if constexpr (FsmKind<V>::setResetClearsEveryFrame) everyFrame = false;
}

template <class V>
void SetFsmVariableOfKind<V>::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSet(); });
}

template <class V>
void SetFsmVariableOfKind<V>::OnUpdate() {
  DoSet();
}

template <class V>
void SetFsmVariableOfKind<V>::DoSet() {
  // An unresolved object ends the pass without a message; the optional warning further down is
  // about an object that has no matching machine.
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (!go) return;
  const std::string machine = TextOf(fsmName);
  LudomatFSM* host = cache_.Find(go, machine);
  if (host == nullptr || host->FsmVariables() == nullptr) {
    // Only the kinds that ask for it log the missing machine. The others leave the pass quietly,
    // with nothing written.
    if constexpr (FsmKind<V>::warnNoMachine) LogWarning(std::string(texts::kFsmVariableNoMachine) + machine);
    return;
  }
  const std::string name = TextOf(variableName);
  std::shared_ptr<V> variable;
  // The kind picks one of two lookups. The typed getter's result is used as it comes, while Find
  // may return null, which logs the variable's name and writes nothing.
  if constexpr (FsmKind<V>::setLookup == SetLookup::TypedGetter) {
    variable = (host->FsmVariables()->*FsmKind<V>::Get)(name);
  } else {
    variable = (host->FsmVariables()->*FsmKind<V>::Find)(name);
    if (!variable) {
      LogWarning(std::string(texts::kFsmVariableMissing) + name);
      return;
    }
  }
  // Game objects differ from the other kinds here: with no parameter at all the target keeps its
  // object. For the other kinds the same case goes on to the default value below.
  if constexpr (std::is_same_v<V, FsmGameObject>) {
    if (!setValue) return;  // no parameter: no object written
  }
  if (Given(setValue)) {
    CopyValue(*setValue, *variable);
  } else {
    // A value that is not given still writes: the target takes what a default-constructed V holds,
    // so its former value is lost.
    const V empty;
    CopyValue(empty, *variable);
  }
}

#define LUDOMAT_FSM_KIND_INSTANCES(Name, Class, ...) \
  template class GetFsmVariableOfKind<Class>;        \
  template class SetFsmVariableOfKind<Class>;
// The member bodies are in this source file, so other files can link only against the kinds
// instantiated here. The expansion must stay below the definitions, because an explicit
// instantiation covers only members already defined at that point.
LUDOMAT_FSM_KINDS(LUDOMAT_FSM_KIND_INSTANCES)
#undef LUDOMAT_FSM_KIND_INSTANCES

// ---- array bases ------------------------------------------------------------------------

namespace {

// The shared update-cache step of the array bases.
bool UpdateHostCache(FsmStateAction& action, HostLookupCache& cache, const std::shared_ptr<FsmEvent>& fsmNotFound,
                     const engine::Ref<engine::GameObject>& gameObject, const std::string& fsmName) {
  // The two failures differ: no object returns false in silence, while an object without the
  // machine logs a warning and sends fsmNotFound if that event is set.
  if (!gameObject) return false;
  if (cache.Find(gameObject, fsmName) != nullptr) return true;
  action.LogWarning(std::string(texts::kFsmVariableNoMachine) + fsmName);
  SendIfSet(action, fsmNotFound);
  return false;
}

// With copyValues a separate array is built from the source's element type and items. Without it
// the caller gets the source's own array object, so a change made through that pointer reaches the
// source too.
std::shared_ptr<rt::Array> ItemsToGive(const FsmArray& source, bool copyValues) {
  const std::shared_ptr<rt::Array>& items = source.Values();
  return copyValues ? rt::Array::FromItems(items->GetElementType(), items->Items()) : items;
}

// The whole-array step shared by GetFsmArray and SetFsmArray: `to` is emptied and takes
// the items of `from` when their element kinds agree.
void GiveItems(FsmStateAction& action, const FsmArray& from, FsmArray& to, bool copyValues,
               const FsmArray& first, const FsmArray& second) {
  // The kinds are compared before anything is changed, so a mismatch leaves `to` with its items.
  // `first` and `second` serve only the message: both callers pass the other machine's array
  // first, whichever way the items travel.
  if (from.ElementType() != to.ElementType()) {
    action.LogError(std::string(texts::kFsmArrayTypeLead) + LudomatUtils::KindName(first.ElementType()) +
                    std::string(texts::kFsmArrayTypeAnd) + LudomatUtils::KindName(second.ElementType()) +
                    std::string(texts::kFsmArrayTypeEnd));
    return;
  }
  to.Resize(0);
  to.setValues(ItemsToGive(from, copyValues));
}

}  // namespace

void BaseFsmVariableAction::Reset() {
  fsmNotFound.reset();
  variableNotFound.reset();
}

// A true result means the cache now has a host, which is why the callers go on to use it without
// testing it.
bool BaseFsmVariableAction::UpdateCache(const engine::Ref<engine::GameObject>& gameObject, const std::string& fsmName) {
  return UpdateHostCache(*this, cache_, fsmNotFound, gameObject, fsmName);
}

void BaseFsmVariableIndexAction::Reset() {
  fsmNotFound.reset();
  variableNotFound.reset();
}

// This base does not derive from BaseFsmVariableAction, so it forwards its own cache and event to
// the same helper, and both families react alike to a missing machine.
bool BaseFsmVariableIndexAction::UpdateCache(const engine::Ref<engine::GameObject>& gameObject,
                                             const std::string& fsmName) {
  return UpdateHostCache(*this, cache_, fsmNotFound, gameObject, fsmName);
}

// Runs every check an item access needs and returns the array only when all have passed. `at` is
// filled as soon as the array is looked up, so it means something to the caller only with a
// non-null result.
std::shared_ptr<FsmArray> BaseFsmVariableIndexAction::ItemArray(const FsmOwnerRef* gameObject,
                                                                const Var<FsmString>& fsmName,
                                                                const Var<FsmString>& variableName,
                                                                const Var<FsmInt>& index, const FsmVariable* holder,
                                                                std::int32_t& at) {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject);
  if (!UpdateCache(go, TextOf(fsmName))) return nullptr;
  auto array = cache_.Host()->FsmVariables()->GetFsmArray(TextOf(variableName));
  at = ValueOf(index);
  // For an array of length 3 the indexes 0 to 2 pass, while -1 and 3 are refused; an empty array
  // refuses every index. A refusal finishes the action even with everyFrame on, so the entry
  // methods must look at Finished afterwards.
  if (at < 0 || at >= array->Length()) {
    SendIfSet(*this, indexOutOfRange);
    Finish();
    return nullptr;
  }
  // A missing holder, a holder without a variable and a variable of another kind all end here with
  // one warning. The action is not finished, so with everyFrame on the next update checks again.
  const std::shared_ptr<NamedVariable> named = holder != nullptr ? holder->NamedVar() : nullptr;
  if (!named || named->VariableType() != array->ElementType()) {
    LogWarning(std::string(texts::kFsmArrayItemType) + TextOf(variableName));
    return nullptr;
  }
  return array;
}

// ---- whole arrays -----------------------------------------------------------------------

void GetFsmArray::Reset() {
  BaseFsmVariableAction::Reset();
  gameObject = std::make_shared<FsmOwnerRef>();
  fsmName = std::string();
  variableName.reset();
  storeValue.reset();
  // Copying is the default, so after a reset the two machines do not share one array object unless
  // the user asks for it.
  copyValues = true;
}

void GetFsmArray::OnEnter() {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  // UpdateCache stands first in the condition, so a missing machine is reported even when there is
  // no storeValue to fill.
  if (UpdateCache(go, TextOf(fsmName)) && storeValue) {
    const auto source = CachedHost()->FsmVariables()->GetFsmArray(TextOf(variableName));
    GiveItems(*this, *source, *storeValue, copyValues, *source, *storeValue);
  }
  // Reached on success and on failure alike: the transfer is tried once per entry.
  Finish();
}

void SetFsmArray::Reset() {
  BaseFsmVariableAction::Reset();
  gameObject = std::make_shared<FsmOwnerRef>();
  fsmName = std::string();
  variableName.reset();
  setValue.reset();
  copyValues = true;
}

void SetFsmArray::OnEnter() {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (UpdateCache(go, TextOf(fsmName)) && setValue) {
    const auto target = CachedHost()->FsmVariables()->GetFsmArray(TextOf(variableName));
    // The setting direction: setValue is the source and the other machine's array is emptied and
    // filled. The last two arguments are swapped to keep that machine's array first in the error
    // text.
    GiveItems(*this, *setValue, *target, copyValues, *target, *setValue);
  }
  Finish();
}

// ---- array items ------------------------------------------------------------------------

void GetFsmArrayItem::Reset() {
  BaseFsmVariableIndexAction::Reset();
  gameObject = std::make_shared<FsmOwnerRef>();
  fsmName = std::string();
  storeValue.reset();
}

void GetFsmArrayItem::OnEnter() {
  DoGetItem();
  // ItemArray may already have finished the action over a bad index; the test keeps it from being
  // finished a second time.
  if (!Finished) EveryFrame::FinishUnless(*this, everyFrame);
}

// Each update goes through all of ItemArray again, so a changed object, name or index takes
// effect, and an index that has left the range finishes the action then.
void GetFsmArrayItem::OnUpdate() { DoGetItem(); }

void SetFsmArrayItem::Reset() {
  BaseFsmVariableIndexAction::Reset();
  gameObject = std::make_shared<FsmOwnerRef>();
  fsmName = std::string();
  value.reset();
}

void SetFsmArrayItem::OnEnter() {
  DoSetItem();
  // As in GetFsmArrayItem, a bad index has already finished the action by this point.
  if (!Finished) EveryFrame::FinishUnless(*this, everyFrame);
}

void SetFsmArrayItem::OnUpdate() { DoSetItem(); }

void GetFsmArrayItem::DoGetItem() {
  std::int32_t at = 0;
  // A non-null array also proves that storeValue exists, because ItemArray refuses a null holder.
  // That is why the holder is used without a test of its own.
  if (const auto array = ItemArray(gameObject.get(), fsmName, variableName, index, storeValue.get(), at))
    storeValue->SetValue(array->Get(at));
}

void SetFsmArrayItem::DoSetItem() {
  std::int32_t at = 0;
  if (const auto array = ItemArray(gameObject.get(), fsmName, variableName, index, value.get(), at)) {
    // The holder is refreshed before it is read, and this order must stay, since the item written
    // is whatever GetValue returns afterwards. ItemArray has already ruled out a null `value`.
    value->UpdateValue();
    array->Set(at, value->GetValue());
  }
}

// ---- any kind by name -------------------------------------------------------------------

namespace {

// The other machine's own variable of that name, when its kind is the holder's (a
// variable of another kind cannot be copied into the holder).
std::shared_ptr<NamedVariable> SourceFor(const LudomatFSM& host, const FsmVariable& holder) {
  const FsmVariableSet* variables = host.FsmVariables();
  std::shared_ptr<NamedVariable> source = variables ? variables->FindOwnVariable(holder.VariableName) : nullptr;
  // A variable of the right name but another kind counts as missing, so callers report both cases
  // with the same warning.
  if (source && source->VariableType() != holder.Type()) return nullptr;
  return source;
}

}  // namespace

void GetFsmVariable::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  fsmName = std::string();
  storeValue = std::make_shared<FsmVariable>();
}

void GetFsmVariable::OnEnter() {
  // This call cannot be left to DoGet, which returns before its own Prepare while targetVariable_
  // is null, and only Prepare fills that field.
  Prepare();
  DoGet();
  EveryFrame::FinishUnless(*this, everyFrame);
}

void GetFsmVariable::OnUpdate() { DoGet(); }

void GetFsmVariable::Prepare() {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  // The cache is asked with an empty machine name and is later told the same, so the object alone
  // is the key. fsmName is read only when a lookup runs; changing it on the same object does not
  // start one.
  if (!go || !cache_.Stale(go, {}) || !storeValue) return;
  const engine::Ref<LudomatFSM> host = cache_.Lookup(go, TextOf(fsmName));
  if (!host) {
    // Both variables go, so none from the previously found machine stays in use. Later updates
    // then stop at DoGet's first test, and the next OnEnter is the next try.
    sourceVariable_.reset();
    targetVariable_.reset();
    return;
  }
  const std::string& name = storeValue->VariableName;
  // One name serves both machines: the holder's VariableName picks the variable to fill here and
  // the variable to read in the other machine.
  targetVariable_ = Fsm->Variables ? Fsm->Variables->FindOwnVariable(name) : nullptr;
  if (!targetVariable_) return;
  // The holder must take the target's kind first, because SourceFor compares the source with the
  // holder's kind. In the reverse order a stale kind could reject a matching source.
  storeValue->setType(targetVariable_->VariableType());
  sourceVariable_ = SourceFor(*host, *storeValue);
  if (!name.empty() && !sourceVariable_) LogWarning(std::string(texts::kFsmVariableMissing) + name);
  // Remembered only once a target exists, but also when the source is missing, so that warning
  // does not come back at every update for the same object.
  cache_.Remember(go, {}, host);
}

void GetFsmVariable::DoGet() {
  if (!storeValue || storeValue->IsNone() || !targetVariable_) return;
  // Repeated here so that an update notices when the owner reference has moved to another object.
  Prepare();
  // Without a source the holder keeps its own value, and the next line still applies that to the
  // target.
  if (sourceVariable_) storeValue->GetValueFrom(sourceVariable_.get());
  storeValue->ApplyValueTo(targetVariable_.get());
}

void GetFsmVariables::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  fsmName = std::string();
  getVariables.clear();
}

void GetFsmVariables::OnEnter() {
  Prepare();
  DoGet();
  EveryFrame::FinishUnless(*this, everyFrame);
}

void GetFsmVariables::OnUpdate() { DoGet(); }

void GetFsmVariables::Prepare() {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (!go || !cache_.Stale(go, {})) return;
  // Both lists run parallel to getVariables: slot i belongs to entry i, and null marks no match.
  // With three entries of which the second is null, the lists still have three slots, so the third
  // entry stays at index 2.
  sourceVariables_.assign(getVariables.size(), nullptr);
  targetVariables_.assign(getVariables.size(), nullptr);
  const engine::Ref<LudomatFSM> host = cache_.Lookup(go, TextOf(fsmName));
  if (!host) {
    // Empty lists make DoGet's loop run zero times, and since nothing is remembered, the next
    // update looks for the machine again.
    sourceVariables_.clear();
    targetVariables_.clear();
    return;
  }
  for (std::size_t i = 0; i < getVariables.size(); ++i) {
    FsmVariable* entry = getVariables[i].get();
    if (entry == nullptr) continue;
    const std::string& name = entry->VariableName;
    targetVariables_[i] = Fsm->Variables ? Fsm->Variables->FindOwnVariable(name) : nullptr;
    // A missing target skips just this entry; the rest are still matched. GetFsmVariable, with its
    // single entry, gives up at this point instead.
    if (!targetVariables_[i]) continue;
    // Set before SourceFor for the same reason as in GetFsmVariable: the kinds are compared there.
    entry->setType(targetVariables_[i]->VariableType());
    sourceVariables_[i] = SourceFor(*host, *entry);
    if (!name.empty() && !sourceVariables_[i]) LogWarning(std::string(texts::kFsmVariableMissing) + name);
  }
  // Runs after the whole list even if some entries found no match, so their warnings are not
  // logged anew at each update.
  cache_.Remember(go, {}, host);
}

void GetFsmVariables::DoGet() {
  Prepare();
  // The second bound matters when the lists were cleared for want of a machine, or when
  // getVariables has grown since the last lookup: three entries against empty lists give no pass
  // at all.
  for (std::size_t i = 0; i < getVariables.size() && i < targetVariables_.size(); ++i) {
    FsmVariable* entry = getVariables[i].get();
    if (entry == nullptr || !targetVariables_[i]) continue;
    if (sourceVariables_[i]) entry->GetValueFrom(sourceVariables_[i].get());
    entry->ApplyValueTo(targetVariables_[i].get());
  }
}

void SetFsmVariable::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  fsmName = std::string();
  setValue = std::make_shared<FsmVariable>();
}

void SetFsmVariable::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSet(); });
}

void SetFsmVariable::OnUpdate() { DoSet(); }

void SetFsmVariable::DoSet() {
  // The name is read at each pass, so it can change while the action runs. An empty one does
  // nothing and logs nothing.
  const std::string name = TextOf(variableName);
  if (!setValue || setValue->IsNone() || name.empty()) return;
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (!go) return;
  const std::string machine = TextOf(fsmName);
  // Here the machine name is part of the key, unlike in the get actions, so a new fsmName on the
  // same object leads to a new lookup.
  if (cache_.Stale(go, machine)) {
    const engine::Ref<LudomatFSM> host = cache_.Lookup(go, machine);
    if (!host) return;  // the cache stays as it was: the next call looks again
    cache_.Remember(go, machine, host);
    // The kept variable belongs to the former machine. If both machines had a variable "score",
    // the name test below would see no change and the value would go to the old machine.
    targetVariable_.reset();
  }
  LudomatFSM* host = cache_.Host();
  if (host == nullptr || host->FsmVariables() == nullptr) return;
  // A second cache, for the variable within the host. A null result is never kept as an answer, so
  // a variable that appears later is found, and until then each pass logs the warning.
  if (name != cachedVariableName_ || !targetVariable_) {
    targetVariable_ = host->FsmVariables()->FindVariableOfType(setValue->Type(), name);
    cachedVariableName_ = name;
  }
  if (targetVariable_) setValue->ApplyValueTo(targetVariable_.get());
  else LogWarning(std::string(texts::kFsmVariableMissing) + name);
}

void SetAllFsmGameObject::OnEnter() { EveryFrame::FinishUnless(*this, everyFrame); }

// ---- registration -----------------------------------------------------------------------

namespace {

// Registers one typed action, get or set. Both have the same fields except for the value, whose
// registered name comes from the caller and should agree with the member chosen below.
template <class A>
void RegisterTyped(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view valueField) {
  const auto fsmNameHint = ParamEditorHintAttribute(ParamEditorHint::FsmName);
  reg.type<A>(texts::kActionsNamespace, name)
      .template base<FsmStateAction>()
      .attributes(ActionCategoryAttribute(ActionCategory::StateMachine))
      .field("gameObject", &A::gameObject, ParamRequiredAttribute())
      .field("fsmName", &A::fsmName, fsmNameHint)
      .field("variableName", &A::variableName, ParamRequiredAttribute())
      .field(valueField, [] {
        // The requires test finds out which of the two members A has. Since the untaken branch is
        // discarded, the lambda can return a differently typed member pointer for each class.
        if constexpr (requires { &A::storeValue; }) return &A::storeValue;
        else return &A::setValue;
      }())
      .field("everyFrame", &A::everyFrame);
}

}  // namespace

// The two abstract bases are registered ahead of the four array actions that name them, and those
// actions do not list the inherited events again.
void RegisterFsmVariableActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  // Both lambdas build a new attribute at each call, so no two registrations share one object.
  const auto category = [] { return ActionCategoryAttribute(ActionCategory::StateMachine); };
  const auto fsmNameHint = [] { return ParamEditorHintAttribute(ParamEditorHint::FsmName); };

#define LUDOMAT_FSM_KIND_REGISTER(Name, ...)                           \
  RegisterTyped<GetFsm##Name>(reg, "GetFsm" #Name, "storeValue");      \
  RegisterTyped<SetFsm##Name>(reg, "SetFsm" #Name, "setValue");
  // Uses the same list as the instantiations above, so a kind added to it gets its code and its
  // registration together. An entry named Foo would give GetFsmFoo and SetFsmFoo.
  LUDOMAT_FSM_KINDS(LUDOMAT_FSM_KIND_REGISTER)
#undef LUDOMAT_FSM_KIND_REGISTER

  reg.type<BaseFsmVariableAction>(ns, "BaseFsmVariableAction")
      .base<FsmStateAction>()
      .abstract()
      .field("fsmNotFound", &BaseFsmVariableAction::fsmNotFound)
      .field("variableNotFound", &BaseFsmVariableAction::variableNotFound);
  // Lists the two not-found events again because its base is FsmStateAction, so it inherits
  // nothing from the registration before it.
  reg.type<BaseFsmVariableIndexAction>(ns, "BaseFsmVariableIndexAction")
      .base<FsmStateAction>()
      .abstract()
      .field("indexOutOfRange", &BaseFsmVariableIndexAction::indexOutOfRange)
      .field("fsmNotFound", &BaseFsmVariableIndexAction::fsmNotFound)
      .field("variableNotFound", &BaseFsmVariableIndexAction::variableNotFound);

  reg.type<GetFsmArray>(ns, "GetFsmArray")
      .base<BaseFsmVariableAction>()
      .attributes(category())
      .field("gameObject", &GetFsmArray::gameObject, ParamRequiredAttribute())
      .field("fsmName", &GetFsmArray::fsmName, fsmNameHint())
      .field("variableName", &GetFsmArray::variableName, ParamRequiredAttribute())
      .field("storeValue", &GetFsmArray::storeValue, ParamEditorHintAttribute(ParamEditorHint::Variable))
      .field("copyValues", &GetFsmArray::copyValues);
  // setValue carries no Variable hint, unlike storeValue in GetFsmArray: it is an input, not a
  // place for a result.
  reg.type<SetFsmArray>(ns, "SetFsmArray")
      .base<BaseFsmVariableAction>()
      .attributes(category())
      .field("gameObject", &SetFsmArray::gameObject, ParamRequiredAttribute())
      .field("fsmName", &SetFsmArray::fsmName, fsmNameHint())
      .field("variableName", &SetFsmArray::variableName, ParamRequiredAttribute())
      .field("setValue", &SetFsmArray::setValue)
      .field("copyValues", &SetFsmArray::copyValues);
  reg.type<GetFsmArrayItem>(ns, "GetFsmArrayItem")
      .base<BaseFsmVariableIndexAction>()
      .attributes(category())
      .field("gameObject", &GetFsmArrayItem::gameObject, ParamRequiredAttribute())
      .field("fsmName", &GetFsmArrayItem::fsmName, fsmNameHint())
      .field("variableName", &GetFsmArrayItem::variableName, ParamRequiredAttribute())
      .field("index", &GetFsmArrayItem::index)
      .field("storeValue", &GetFsmArrayItem::storeValue, ParamEditorHintAttribute(ParamEditorHint::Variable))
      .field("everyFrame", &GetFsmArrayItem::everyFrame);
  reg.type<SetFsmArrayItem>(ns, "SetFsmArrayItem")
      .base<BaseFsmVariableIndexAction>()
      .attributes(category())
      .field("gameObject", &SetFsmArrayItem::gameObject, ParamRequiredAttribute())
      .field("fsmName", &SetFsmArrayItem::fsmName, fsmNameHint())
      .field("variableName", &SetFsmArrayItem::variableName, ParamRequiredAttribute())
      .field("index", &SetFsmArrayItem::index)
      .field("value", &SetFsmArrayItem::value)
      .field("everyFrame", &SetFsmArrayItem::everyFrame);
  // There is no variableName field, as the name is carried by storeValue and applies to both
  // machines.
  reg.type<GetFsmVariable>(ns, "GetFsmVariable")
      .base<FsmStateAction>()
      .attributes(category())
      .field("gameObject", &GetFsmVariable::gameObject, ParamRequiredAttribute())
      .field("fsmName", &GetFsmVariable::fsmName, fsmNameHint())
      .field("storeValue", &GetFsmVariable::storeValue, ParamEditorHintAttribute(ParamEditorHint::Variable))
      .field("everyFrame", &GetFsmVariable::everyFrame);
  reg.type<GetFsmVariables>(ns, "GetFsmVariables")
      .base<FsmStateAction>()
      .attributes(category())
      .field("gameObject", &GetFsmVariables::gameObject, ParamRequiredAttribute())
      .field("fsmName", &GetFsmVariables::fsmName, fsmNameHint())
      .field("getVariables", &GetFsmVariables::getVariables, ParamEditorHintAttribute(ParamEditorHint::Variable))
      .field("everyFrame", &GetFsmVariables::everyFrame);
  // variableName is separate here, so the written variable needs no namesake in this machine. It
  // is not marked as required, and DoSet does nothing while it is empty.
  reg.type<SetFsmVariable>(ns, "SetFsmVariable")
      .base<FsmStateAction>()
      .attributes(category())
      .field("gameObject", &SetFsmVariable::gameObject, ParamRequiredAttribute())
      .field("fsmName", &SetFsmVariable::fsmName, fsmNameHint())
      .field("variableName", &SetFsmVariable::variableName)
      .field("setValue", &SetFsmVariable::setValue)
      .field("everyFrame", &SetFsmVariable::everyFrame);
  reg.type<SetAllFsmGameObject>(ns, "SetAllFsmGameObject")
      .base<FsmStateAction>()
      .attributes(category())
      .field("gameObjectVariable", &SetAllFsmGameObject::gameObjectVariable)
      .field("everyFrame", &SetAllFsmGameObject::everyFrame);
}

}  // namespace ludomat::actions
