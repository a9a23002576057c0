/*
 * Lets plain components send events to machines and find machines or their variables by name. A
 * sender or state behaviour hands a target to LudomatEventRef::Send, which picks the route from
 * the target's kind and falls back on one shared hidden sender when no sender is given. Machine
 * and variable targets resolve lazily and remember the result behind an initialized flag; a
 * variable reference must be initialized against such a target before its typed reads work. The
 * shared sender and the current settings live in process-wide slots that an engine reset empties.
 */
#include "hosting/KitHelpers.h"

#include <string>

#include "core/Fsm.h"
#include "core/FsmEventData.h"
#include "core/FsmVariableSet.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "hosting/HostingTexts.h"
#include "hosting/KitUtilTexts.h"
#include "hosting/LudomatFSM.h"
#include "hosting/LudomatUtils.h"

namespace ludomat {

namespace rt = engine::rt;

// ---- LudomatEventTarget, LudomatEventRef ------------------------------------------------

std::string LudomatEventTarget::ToString() const {
  // Kinds 0 to 3 index the name table; any other value is printed as a number, so kind 7 gives "7"
  // instead of reading past the names.
  std::string out = kind >= 0 && kind < 4 ? std::string(texts::kEventTargetKindNames[kind]) : rt::FormatInt32(kind);
  // A missing object adds an empty name after the lead text, so the description can still be
  // built.
  if (kind == GivenObject) out += std::string(texts::kEventTargetObject) + (gameObject ? gameObject->name() : std::string());
  // Only the two object kinds use includeChildren when sending, so only they print it.
  if (kind == OwnerObject || kind == GivenObject)
    out += includeChildren ? texts::kEventTargetWithChildren : texts::kEventTargetWithoutChildren;
  return out;
}

// The slot is allocated on first use and not deleted, so the pointer captured by the reset hook
// stays valid. The hook empties the slot, and the next Send that needs a shared sender builds a
// new one.
engine::Ref<LudomatFSM>& LudomatEventRef::SharedSender() {
  static engine::Ref<LudomatFSM>* sender = [] {
    auto* slot = new engine::Ref<LudomatFSM>();
    engine::Engine::AddResetHook([slot] { slot->reset(); });
    return slot;
  }();
  return *sender;
}

// Returns true on every path, including those that deliver nothing, so the result does not tell
// whether a machine received the event.
bool LudomatEventRef::Send(const engine::Ref<LudomatFSM>& sender, const LudomatEventTarget* target) const {
  engine::Ref<LudomatFSM> from = sender;
  if (!from) {
    engine::Ref<LudomatFSM>& shared = SharedSender();
    // Created only when first needed, then reused by later calls without a sender. With three such
    // calls in a row, the first makes the game object and the other two take it from the slot.
    if (!shared) {
      const auto go = engine::GameObject::Create(std::string(texts::kEventSenderObjectName));
      shared = go->AddComponent<LudomatFSM>();
      shared->setFsmName(std::string(texts::kEventSenderFsmName));
      shared->setFsmDescription(std::string(texts::kEventSenderFsmDescription));
    }
    from = shared;
  }
  // Comes after the sender has been settled, so a call without a target may still create the
  // shared sender although it sends nothing.
  if (target == nullptr) return true;
  switch (target->kind) {
    case LudomatEventTarget::OwnerObject:
    case LudomatEventTarget::GivenObject:
      // Both object kinds read target->gameObject; for OwnerObject the caller has to fill it in
      // beforehand, as LudomatStateEventBehaviour::Relay does. This is the only route that passes
      // the sender on.
      LudomatUtils::SendEventToGameObject(from, target->gameObject, eventName, target->includeChildren, nullptr);
      break;
    case LudomatEventTarget::AllMachines: LudomatFSM::BroadcastEventByName(eventName); break;
    case LudomatEventTarget::GivenHost:
      // A target without a host component is skipped quietly.
      if (target->fsmComponent) target->fsmComponent->SendEventByNameC(eventName);
      break;
    // An unknown kind number, which stored data can hold, sends nothing.
    default: break;
  }
  return true;
}

std::string LudomatEventRef::ToString() const {
  // An empty name prints the "none" text without quotes, which keeps it apart from an event that
  // really has that name.
  if (eventName.empty()) return std::string(texts::kEventRefLead) + std::string(texts::kEventRefNone);
  return std::string(texts::kEventRefLead) + std::string(texts::kEventRefQuote) + eventName +
         std::string(texts::kEventRefQuote);
}

// ---- LudomatEventSender -----------------------------------------------------------------

void LudomatEventSender::Send() {
  // Outside play mode this only logs: first what would be sent and where, then that the player is
  // not running. In play mode the first line appears only with debug on.
  const bool playing = engine::Application::isPlaying();
  const engine::Ref<engine::Object> self = engine::Ref<engine::Object>::From(shared_from_this());
  if (debug || !playing)
    engine::Debug::Log(std::string(texts::kEventSenderSending) + (event ? event->ToString() : std::string()) +
                           std::string(texts::kEventSenderTo) + (eventTarget ? eventTarget->ToString() : std::string()),
                       self);
  if (!playing) {
    engine::Debug::Log(texts::kEventSenderNotPlaying, self);
    return;
  }
  // The empty sender makes LudomatEventRef::Send use its shared one. A null eventTarget is passed
  // on as a null pointer, which Send accepts.
  if (event) event->Send({}, eventTarget.get());
}

// ---- LudomatFsmTarget, LudomatFsmVariableTarget ------------------------------------------

void LudomatFsmTarget::Init() {
  // Outside play mode the flag stays false, so a call made too early does not use up the single
  // lookup.
  if (!engine::Application::isPlaying() || initialized) return;
  // Set before the lookup, so a failed search is logged once and not repeated on each
  // FsmComponent() call.
  initialized = true;
  // Kind 2 takes fsmComponent as stored: no search by name and no error when it is empty.
  if (kind == 2) return;
  // Without a game object the stored component is left alone, and the error below appears only if
  // that is empty too.
  if (gameObject) fsmComponent = LudomatUtils::FindFsmByName(gameObject, fsmName);
  if (!fsmComponent) engine::Debug::LogError(texts::kFsmTargetNotFound);
}

engine::Ref<LudomatFSM> LudomatFsmTarget::FsmComponent() {
  Init();
  return fsmComponent;
}

// Resolves the variable set once; force repeats it, for instance after kind or fsmName has
// changed. Kind 2 takes the global variables, kind 3 those of the stored component, and any other
// kind searches the game object for a machine by name.
void LudomatFsmVariableTarget::Initialize(bool force) {
  if (initialized && !force) return;
  // Cleared first, so that a branch which finds nothing leaves null and not the set of an earlier
  // target.
  variables = nullptr;
  initialized = true;
  switch (kind) {
    case 2: variables = FsmVariableSet::GetGlobalVariables(); break;
    case 3:
      if (fsmComponent) {
        variables = fsmComponent->FsmVariables();
        engine::Debug::LogWarning(std::string(texts::kVariableTargetComponentLead) + rt::FormatInt32(kind) +
                                  std::string(texts::kVariableTargetComponentEnd) + fsmComponent->FsmName());
      }
      break;
    default:
      if (gameObject) {
        // Overwrites fsmComponent even when nothing is found, so component and variables always
        // come from the same search.
        fsmComponent = LudomatUtils::FindFsmByName(gameObject, fsmName);
        variables = fsmComponent ? fsmComponent->FsmVariables() : nullptr;
      }
      break;
  }
}

FsmVariableSet* LudomatFsmVariableTarget::Variables() {
  if (variables == nullptr || !initialized) Initialize();
  return variables;
}

engine::Ref<LudomatFSM> LudomatFsmVariableTarget::FsmComponent() {
  Initialize();
  return fsmComponent;
}

bool LudomatFsmVariableTarget::IsValid() {
  // Resolves first, so the answer reflects a lookup and not merely the initial null.
  Initialize();
  return variables != nullptr;
}

// ---- LudomatFsmVariableRef --------------------------------------------------------------

bool LudomatFsmVariableRef::Initialize(LudomatFsmVariableTarget& target) {
  // There are two ways to fail. If the target has no variable set, unresolved stays true; if the
  // set exists but lacks the name, unresolved is false. Both return false with the kind Unknown,
  // so unresolved is what tells them apart.
  initialized = true;
  unresolved = true;
  target.Initialize();
  if (target.variables == nullptr) {
    resolvedKind = VariableType::Unknown;
    return false;
  }
  unresolved = false;
  // The chosen name wins and the fallback counts only when it is empty: variableName "" with
  // fallbackName "speed" looks up "speed".
  effectiveName = variableName.empty() ? fallbackName : variableName;
  variables = target.variables;
  variableFound = variables->FindOwnVariable(effectiveName);
  if (!variableFound) {
    resolvedKind = VariableType::Unknown;
    return false;
  }
  resolvedKind = variableFound->VariableType();
  return true;
}

// Returns the variable as V when the filter admits the kind and Initialize has resolved exactly
// that kind; otherwise it logs an error and returns null. The caller has to pass the kind that
// belongs to V, since the template does not check the pairing beforehand.
template <class V>
std::shared_ptr<V> LudomatFsmVariableRef::Typed(VariableType kind) {
  const int code = static_cast<int>(kind);
  // The filter is the kind code plus one, with 0 letting any kind through. For the kind with code
  // 4, filters 0 and 5 pass and filter 4 does not.
  if ((kindFilter == 0 || kindFilter == code + 1) && resolvedKind == kind) {
    auto& cached = cache_[static_cast<std::size_t>(code)];
    // Each kind has its own cache slot, indexed by its code. A null result is not remembered, so
    // the next call searches again.
    if (!cached && variables != nullptr) cached = LudomatUtils::GetVariableOfKind(variables, kind, effectiveName);
    // Gives null, not a wrongly typed pointer, when the cached object is not a V.
    return std::dynamic_pointer_cast<V>(cached);
  }
  engine::Debug::LogError(std::string(texts::kVariableRefWrongKind) + LudomatUtils::KindName(resolvedKind));
  return nullptr;
}

// The body of Typed is in this source file, so other files can link only against the instances
// listed here. A new variable class needs its own line, or its callers fail at link time.
template std::shared_ptr<FsmFloat> LudomatFsmVariableRef::Typed<FsmFloat>(VariableType);
template std::shared_ptr<FsmInt> LudomatFsmVariableRef::Typed<FsmInt>(VariableType);
template std::shared_ptr<FsmBool> LudomatFsmVariableRef::Typed<FsmBool>(VariableType);
template std::shared_ptr<FsmGameObject> LudomatFsmVariableRef::Typed<FsmGameObject>(VariableType);
template std::shared_ptr<FsmColor> LudomatFsmVariableRef::Typed<FsmColor>(VariableType);
template std::shared_ptr<FsmMaterial> LudomatFsmVariableRef::Typed<FsmMaterial>(VariableType);
template std::shared_ptr<FsmObject> LudomatFsmVariableRef::Typed<FsmObject>(VariableType);
template std::shared_ptr<FsmQuaternion> LudomatFsmVariableRef::Typed<FsmQuaternion>(VariableType);
template std::shared_ptr<FsmRect> LudomatFsmVariableRef::Typed<FsmRect>(VariableType);
template std::shared_ptr<FsmString> LudomatFsmVariableRef::Typed<FsmString>(VariableType);
template std::shared_ptr<FsmTexture> LudomatFsmVariableRef::Typed<FsmTexture>(VariableType);
template std::shared_ptr<FsmVector2> LudomatFsmVariableRef::Typed<FsmVector2>(VariableType);
template std::shared_ptr<FsmVector3> LudomatFsmVariableRef::Typed<FsmVector3>(VariableType);
template std::shared_ptr<FsmArray> LudomatFsmVariableRef::Typed<FsmArray>(VariableType);
template std::shared_ptr<FsmEnum> LudomatFsmVariableRef::Typed<FsmEnum>(VariableType);

VariableType LudomatFsmVariableRef::KindOfFilter(int filter) {
  // Undoes the plus-one coding of the filter: 1 becomes code 0, 15 becomes code 14 and 0 becomes
  // code -1. Values outside 0 to 15 are turned into Unknown before the cast.
  return filter >= 0 && filter <= 15 ? static_cast<VariableType>(filter - 1) : VariableType::Unknown;
}

// ---- LudomatHelperSettings --------------------------------------------------------------

namespace {

// Holds the current settings in the same kind of undeleted slot as the shared sender, emptied by a
// reset hook so that settings do not carry over.
engine::Ref<LudomatHelperSettings>& CurrentSettings() {
  static engine::Ref<LudomatHelperSettings>* current = [] {
    auto* slot = new engine::Ref<LudomatHelperSettings>();
    engine::Engine::AddResetHook([slot] { slot->reset(); });
    return slot;
  }();
  return *current;
}

// The text before the first character of the component separator.
std::string CutAtSeparator(std::string_view text) {
  // When the character is absent, find returns npos and substr keeps the whole text. If the
  // separator began with a comma, "A, B" would give "A".
  const std::size_t at = text.find(texts::kComponentSeparator.front());
  return std::string(text.substr(0, at));
}

}  // namespace

// The settings object enabled last becomes the current one, replacing any earlier one.
void LudomatHelperSettings::OnEnable() {
  const auto self = engine::Ref<LudomatHelperSettings>::From(shared_from_this());
  CurrentSettings() = self;
  selfReference_ = self.shared();
}

engine::Ref<LudomatHelperSettings> LudomatHelperSettings::Instance() {
  const engine::Ref<LudomatHelperSettings>& current = CurrentSettings();
  if (!current) return {};
  // Goes through selfReference_, which OnEnable fills, so the current object must have been
  // enabled for this to return it.
  return engine::Ref<LudomatHelperSettings>(current->selfReference_.lock());
}

void LudomatHelperSettings::setInstance(const engine::Ref<LudomatHelperSettings>& instance) {
  CurrentSettings() = instance;
}

bool LudomatHelperSettings::Enabled() {
  const engine::Ref<LudomatHelperSettings>& current = CurrentSettings();
  // Having no settings object counts as enabled; only an existing one with its flag off disables
  // the helpers.
  return !current || current->enabled;
}

// Needs a current settings object and two non-empty texts; otherwise it logs the first problem it
// meets and changes nothing.
void LudomatHelperSettings::RegisterName(std::string_view key, std::string_view name) {
  const engine::Ref<LudomatHelperSettings>& current = CurrentSettings();
  if (!current) {
    engine::Debug::LogWarning(texts::kHelperSettingsMissing);
    return;
  }
  if (key.empty()) {
    engine::Debug::LogError(texts::kHelperSettingsEmptyKey);
    return;
  }
  if (name.empty()) {
    engine::Debug::LogError(texts::kHelperSettingsEmptyName);
    return;
  }
  // A key collects a list of names in order of registration. Registering the same pair twice adds
  // the name twice.
  current->nameTable[CutAtSeparator(key)].push_back(CutAtSeparator(name));
}

void LudomatHelperSettings::RegisterType(const rt::Type* type, std::string_view text) {
  if (type == nullptr) {
    engine::Debug::LogWarning(texts::kHelperSettingsNoType);
    return;
  }
  // Checked here as well as in RegisterName, so that missing settings give one warning and not one
  // for each matching base type.
  if (!CurrentSettings()) {
    engine::Debug::LogWarning(texts::kHelperSettingsMissing);
    return;
  }
  // Files the type's name under each listed base it derives from, then the text under the type's
  // own name. If T derives from the listed base B, B's list gains "T" and T's list gains the text.
  for (std::string_view baseName : texts::kHelperSettingsBaseTypes) {
    const rt::Type* base = rt::TypeRegistry::Instance().GetType(baseName);
    // A base name that the registry does not know is skipped.
    if (base != nullptr && type->IsSubclassOf(*base)) RegisterName(base->FullName(), type->FullName());
  }
  // An empty text is refused only at this point, when the entries under the base types have
  // already been added.
  RegisterName(type->FullName(), text);
}

// ---- relay components -------------------------------------------------------------------

void LudomatFsmBroadcaster::Awake() { fsmComponents = gameObject()->GetComponents<LudomatFSM>(); }

// Reaches the hosts gathered in Awake, so one added to the object later gets nothing. Entries that
// have become empty are skipped.
void LudomatFsmBroadcaster::Send(const std::string& eventName) {
  for (const auto& host : fsmComponents)
    if (host) host->SendEventByNameC(eventName);
}

void LudomatStateEventBehaviour::OnStateEnter(const engine::Ref<engine::Component>& animator,
                                              const engine::AnimatorStateInfo* /*stateInfo*/, int /*layerIndex*/) {
  // enterEvent is dereferenced without a check, so it must be set by the time the animator enters
  // the state; the same holds for exitEvent on leaving it.
  Relay(animator, *enterEvent, texts::kStateBehaviourEnter);
}

void LudomatStateEventBehaviour::OnStateExit(const engine::Ref<engine::Component>& animator,
                                             const engine::AnimatorStateInfo* /*stateInfo*/, int /*layerIndex*/) {
  Relay(animator, *exitEvent, texts::kStateBehaviourExit);
}

// Shared by enter and exit. The animator is needed for logging and for owner targets, and
// eventTarget must not be null.
void LudomatStateEventBehaviour::Relay(const engine::Ref<engine::Component>& animator, const LudomatEventRef& fsmEvent,
                                       std::string_view what) {
  if (debug) engine::Debug::Log(animator->gameObject()->name() + std::string(what) + text);
  // Has to precede the send, which reads the object from the target. It is written again on every
  // relay, so the target follows whichever animator is running the state.
  if (eventTarget->kind == LudomatEventTarget::OwnerObject) eventTarget->gameObject = animator->gameObject();
  // The text travels in the event data shared by all machines, so it must be stored before the
  // event goes out for receivers to read it.
  Fsm::EventData->StringValue = text;
  fsmEvent.Send({}, eventTarget.get());
}

// ---- registration -----------------------------------------------------------------------

void RegisterKitHelperTypes(rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kKitNamespace;
  reg.type<LudomatEventRef>(ns, "LudomatEventRef")
      .field("eventName", &LudomatEventRef::eventName)
      .field("defaultName", &LudomatEventRef::defaultName);
  reg.type<LudomatEventTarget>(ns, "LudomatEventTarget")
      .field("kind", &LudomatEventTarget::kind)
      .field("gameObject", &LudomatEventTarget::gameObject)
      .field("includeChildren", &LudomatEventTarget::includeChildren)
      .field("fsmComponent", &LudomatEventTarget::fsmComponent);
  // The attribute on event names the sibling field "eventTarget" by string, so the two names have
  // to be changed together.
  reg.type<LudomatEventSender>(ns, "LudomatEventSender")
      .base<engine::MonoBehaviour>()
      .field("eventTarget", &LudomatEventSender::eventTarget)
      .field("event", &LudomatEventSender::event, EventTargetFieldAttribute("eventTarget"))
      .field("debug", &LudomatEventSender::debug)
      .method("Send", &LudomatEventSender::Send);
  reg.type<LudomatFsmTarget>(ns, "LudomatFsmTarget")
      .field("kind", &LudomatFsmTarget::kind)
      .field("gameObject", &LudomatFsmTarget::gameObject)
      .field("fsmName", &LudomatFsmTarget::fsmName)
      .field("fsmComponent", &LudomatFsmTarget::fsmComponent)
      .field("initialized", &LudomatFsmTarget::initialized).nonPublic();
  // The resolved variables pointer is not registered: it is found again at run time from the
  // fields listed here.
  reg.type<LudomatFsmVariableTarget>(ns, "LudomatFsmVariableTarget")
      .field("kind", &LudomatFsmVariableTarget::kind)
      .field("gameObject", &LudomatFsmVariableTarget::gameObject)
      .field("fsmName", &LudomatFsmVariableTarget::fsmName)
      .field("fsmComponent", &LudomatFsmVariableTarget::fsmComponent)
      .field("initialized", &LudomatFsmVariableTarget::initialized).nonPublic();
  // Only the inputs of the lookup are registered. The resolved kind, the found variable and the
  // cache come from Initialize and Typed.
  reg.type<LudomatFsmVariableRef>(ns, "LudomatFsmVariableRef")
      .field("kindFilter", &LudomatFsmVariableRef::kindFilter)
      .field("variableName", &LudomatFsmVariableRef::variableName)
      .field("fallbackName", &LudomatFsmVariableRef::fallbackName);
  // The name table is not registered, so it has to be filled again through RegisterName and
  // RegisterType.
  reg.type<LudomatHelperSettings>(ns, "LudomatHelperSettings")
      .base<engine::ScriptableObject>()
      .field("enabled", &LudomatHelperSettings::enabled);
  // fsmComponents is left out because Awake collects it.
  reg.type<LudomatFsmBroadcaster>(ns, "LudomatFsmBroadcaster")
      .base<engine::MonoBehaviour>()
      .method("Send", &LudomatFsmBroadcaster::Send);
  reg.type<LudomatStateEventBehaviour>(ns, "LudomatStateEventBehaviour")
      .base<engine::StateMachineBehaviour>()
      .field("debug", &LudomatStateEventBehaviour::debug)
      .field("eventTarget", &LudomatStateEventBehaviour::eventTarget)
      .field("enterEvent", &LudomatStateEventBehaviour::enterEvent)
      .field("exitEvent", &LudomatStateEventBehaviour::exitEvent)
      .field("text", &LudomatStateEventBehaviour::text);
  reg.type<LudomatMarkerComponent>(ns, "LudomatMarkerComponent").base<engine::MonoBehaviour>();
  reg.type<LudomatPlainClassA>(ns, "LudomatPlainClassA");
  reg.type<LudomatPlainClassB>(ns, "LudomatPlainClassB");
  reg.type<LudomatPlainClassC>(ns, "LudomatPlainClassC");
}

}  // namespace ludomat
