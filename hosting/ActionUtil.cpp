/*
 * Gives actions shared helpers for picking, checking, logging and labelling, as static functions.
 * IsMouseOver and MousePickHit both go through MousePickObject, which decides whether the cached
 * pick still serves or DoMousePick must cast again. The setup checks hand back a text, where empty
 * means passed, so a caller can return the result directly. LogError and LogWarning look up the
 * executing machine and pass it to DebugLog, while RuntimeError goes through the action itself.
 * Functions that fill the texture or pick cache first register ResetStatics with the engine, so a
 * reset clears what they leave behind.
 */
#include "hosting/ActionUtil.h"

#include <cstdint>
#include <string>

#include "core/CoreTexts.h"
#include "core/Fsm.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmLog.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmTransition.h"
#include "core/NamedVariable.h"
#include "core/SimpleVariables.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/player/Input.h"
#include "engine/player/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatFSM.h"

namespace ludomat {

namespace {

// The white texture lives here rather than in the header: only WhiteTexture touches it.
engine::Ref<engine::Texture2D>& CachedWhiteTexture() {
  // Handed out by reference, so WhiteTexture and ResetStatics replace or drop the one shared entry
  // in place.
  static engine::Ref<engine::Texture2D> texture;
  return texture;
}

// The helpers' state goes with every engine reset from their first use on, so a new run
// (or test) never sees a texture or pick of the previous one: frame numbers start at 0
// again after a reset and would make an old pick look current.
void InstallResetHook() {
  // A function-local static is initialised once, so repeated calls register a single hook; the
  // value is kept only to make that happen.
  static const int hook = engine::Engine::AddResetHook(&ActionUtil::ResetStatics);
  static_cast<void>(hook);
}

// A required argument: none is the caller's error and ends the running engine message,
// as any use of a missing object does.
template <class P>
auto& Required(const P& pointer) {
  // The result refers to the caller's own pointee, so it must not outlive the pointer passed in.
  if (pointer == nullptr) throw engine::rt::NullReferenceException(std::string(texts::kRequiredArgumentNone));
  return *pointer;
}

bool HasPhysics3d(const engine::GameObject& gameObject) {
  return gameObject.GetComponent<engine::Collider>().exists() || gameObject.GetComponent<engine::Rigidbody>().exists();
}

bool HasPhysics2d(const engine::GameObject& gameObject) {
  return gameObject.GetComponent<engine::Collider2D>().exists() ||
         gameObject.GetComponent<engine::Rigidbody2D>().exists();
}

// The empty text for a missing object or one that passes the test, else the error.
template <class Test>
std::string PhysicsCheck(const engine::Ref<engine::GameObject>& gameObject, Test passes, std::string_view error) {
  // The existence test must come first, since the second half dereferences the object.
  if (!gameObject.exists() || passes(*gameObject.ptr())) return std::string();
  return std::string(error);
}

bool HasTransitionOn(const std::vector<std::shared_ptr<FsmTransition>>& transitions, std::string_view eventName) {
  // Empty entries in the list are skipped rather than treated as errors.
  for (const auto& transition : transitions)
    if (transition && transition->EventName() == eventName) return true;
  return false;
}

}  // namespace

// ---- texture and object questions ------------------------------------------------------

engine::Ref<engine::Texture2D> ActionUtil::WhiteTexture() {
  // Registered before the cache is filled, so a texture made here is known to the next reset.
  InstallResetHook();
  auto& texture = CachedWhiteTexture();
  if (!texture.exists()) {
    texture = engine::Texture2D::Create(1, 1);
    texture->SetPixel(0, 0, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    texture->Apply();
  }
  return texture;
}

bool ActionUtil::IsVisible(const engine::Ref<engine::GameObject>& gameObject) {
  if (!gameObject.exists()) return false;
  const auto renderer = gameObject->GetComponent<engine::Renderer>();
  return renderer.exists() && renderer->isVisible();
}

engine::Ref<LudomatFSM> ActionUtil::FindFsmOnGameObject(const engine::Ref<engine::GameObject>& gameObject,
                                                        std::string_view fsmName) {
  // Dereferenced ahead of the name test, so the object is needed even when the name is empty.
  const engine::GameObject& target = *gameObject;
  if (!fsmName.empty()) {
    for (const auto& host : target.GetComponents<LudomatFSM>()) {
      // A host that has not made its machine yet has no name to match.
      const Fsm* fsm = host.exists() ? host->FsmPtr() : nullptr;
      if (fsm != nullptr && fsm->Name == fsmName) return host;
    }
    // After the warning, control falls through to the same return that serves an empty name.
    std::string warning(texts::kFsmNameNotFound);
    warning += fsmName;
    engine::Debug::LogWarning(warning);
  }
  return target.GetComponent<LudomatFSM>();
}

// Walks the weights, taking each one off the draw until the rest fits. With weights 1, 3, 2 the
// sum is 6; a draw of 3.5 is not below 1, becomes 2.5, is below 3, and gives index 1. A draw of 6
// becomes 5, then 2, and 2 < 2 fails, so callers must be ready for -1.
int ActionUtil::GetRandomWeightedIndex(std::span<const Var<FsmFloat>> weights) {
  float sum = 0.0f;
  // This pass also checks each item, which is why the second loop can dereference without asking
  // again.
  for (const auto& weight : weights) sum += Required(weight).Value;
  float draw = engine::Random::Range(0.0f, sum);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const float weight = weights[i]->Value;
    // The strict comparison keeps an index of weight 0 from being picked by a draw of 0.
    if (draw < weight) return static_cast<int>(i);
    draw -= weight;
  }
  return -1;
}

bool ActionUtil::IsAnimationFinished(const engine::AnimationState& state, float previousTime, float currentTime) {
  const engine::WrapMode mode = state.wrapMode();
  if (IsLoopingWrapMode(mode)) return false;
  // Catches a clip rewound at its end: with length 1, going from 0.95 to 0 does not satisfy the
  // length test below, yet the clip has run out.
  if ((mode == engine::WrapMode::Default || mode == engine::WrapMode::Once) && previousTime > 0.0f &&
      currentTime == 0.0f)
    return true;
  const float length = state.length();
  // True only for the step that crosses the end: with length 1, 0.9 to 1.1 counts, and the
  // following 1.1 to 1.2 does not.
  return previousTime < length && currentTime >= length;
}

engine::Vector3 ActionUtil::GetPosition(const FsmGameObject& gameObject, const FsmVector3& vector) {
  const engine::Ref<engine::GameObject>& target = gameObject.Value;
  // A none vector is not singled out here; that distinction matters only when there is an object
  // to fall back on.
  if (!target.exists()) return vector.Value;
  const auto transform = target->transform();
  return vector.IsNone() ? transform->position() : transform->TransformPoint(vector.Value);
}

// ---- mouse pick ----------------------------------------------------------------------------

bool ActionUtil::IsMouseOver(const engine::Ref<engine::GameObject>& gameObject, float distance, int layerMask) {
  // A pick that hits nothing returns an empty reference, which could otherwise compare equal to a
  // missing object.
  if (!gameObject.exists()) return false;
  return MousePickObject(distance, layerMask) == gameObject;
}

engine::Ref<engine::GameObject> ActionUtil::MousePickObject(float distance, int layerMask) {
  InstallResetHook();
  // A longer ray also answers shorter questions: after a pick at 100 that hit at 40, asking for 10
  // casts nothing and gives none, while asking for 200 casts again. Masks must match exactly, so
  // alternating two masks in one frame casts each time. Right after a reset the stamp 0 equals
  // frame 0, and the used distance of 0 is what still makes a positive distance cast.
  const bool stale = mousePickRaycastTime != engine::Time::frameCount() || mousePickDistanceUsed < distance ||
                     layerMask != mousePickLayerMaskUsed;
  if (stale) DoMousePick(distance, layerMask);
  const auto& collider = mousePickInfo.collider();
  // Needed even after a fresh check, because the cached hit may come from a longer ray than this
  // call asked for.
  if (collider.exists() && mousePickInfo.distance() < distance) return collider->gameObject();
  return {};
}

engine::RaycastHit ActionUtil::MousePickHit(float distance, int layerMask) {
  // Called only to refresh the cache. The distance filter applies to its discarded result, so the
  // hit returned below can lie beyond `distance` if a longer ray was cast this frame.
  MousePickObject(distance, layerMask);
  return mousePickInfo;
}

void ActionUtil::DoMousePick(float distance, int layerMask) {
  // Repeated here because this method is public and can fill the cache without passing through
  // MousePickObject.
  InstallResetHook();
  const auto camera = engine::Camera::main();
  // The frame stamp is left alone too, so a later call in the same frame tries again if the cache
  // was stale.
  if (!camera.exists()) return;
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  // Starts empty and replaces the cached hit as a whole, so a miss does not keep the previous
  // collider; the collider, not the raycast's result, tells hit from miss.
  engine::RaycastHit hit;
  engine::Physics::Raycast(ray, hit, distance, layerMask);
  ++mousePickCasts;
  mousePickInfo = hit;
  mousePickDistanceUsed = distance;
  mousePickLayerMaskUsed = layerMask;
  mousePickRaycastTime = engine::Time::frameCount();
}

// ---- layers and wrap modes ---------------------------------------------------------------

int ActionUtil::LayerArrayToLayerMask(std::span<const Var<FsmInt>> layers, bool invert) {
  // Built unsigned so that layer 31 and the complement are plain bit operations. Layers 0 and 8
  // give 1 | 256 = 257, and inverted -258 as an int.
  std::uint32_t mask = 0;
  for (const auto& layer : layers)
    mask |= std::uint32_t{1} << (static_cast<std::uint32_t>(Required(layer).Value) & 31u);
  if (invert) mask = ~mask;
  // Tested after the inversion: an empty list gives the default layers, but an empty list with
  // `invert` gives all bits set, which is -1.
  if (mask == 0) return engine::Physics::DefaultRaycastLayers;
  return static_cast<int>(mask);
}

bool ActionUtil::IsLoopingWrapMode(engine::WrapMode wrapMode) {
  return wrapMode == engine::WrapMode::Loop || wrapMode == engine::WrapMode::PingPong;
}

// ---- setup checks -------------------------------------------------------------------------

std::string ActionUtil::CheckRayDistance(float distance) {
  return distance <= 0.0f ? std::string(texts::kRayDistanceError) : std::string();
}

std::string ActionUtil::CheckForValidEvent(const FsmState* state, std::string_view eventName) {
  // Comes before the empty-name test, so a missing state is an error even when no event is named.
  if (state == nullptr) return std::string(texts::kEventCheckWithoutState);
  if (eventName.empty()) return std::string();
  // A state without a machine is judged by its own transitions alone.
  if (state->Fsm != nullptr && HasTransitionOn(state->Fsm->GlobalTransitions, eventName)) return std::string();
  if (HasTransitionOn(state->Transitions, eventName)) return std::string();
  std::string error(texts::kEventNotUsed);
  error += eventName;
  return error;
}

std::string ActionUtil::CheckPhysicsSetup(const FsmOwnerRef* ownerRef) {
  if (ownerRef == nullptr) return std::string();
  // Read before the option is looked at, so a missing variable raises the error for owner option 0
  // as well.
  const engine::Ref<engine::GameObject>& gameObject = Required(ownerRef->GameObject).Value;
  return ownerRef->OwnerOption == 0 ? CheckOwnerPhysicsSetup(gameObject) : CheckPhysicsSetup(gameObject);
}

std::string ActionUtil::CheckOwnerPhysicsSetup(const engine::Ref<engine::GameObject>& gameObject) {
  return PhysicsCheck(gameObject, HasPhysics3d, texts::kOwnerPhysicsSetupError);
}

std::string ActionUtil::CheckPhysicsSetup(const engine::Ref<engine::GameObject>& gameObject) {
  return PhysicsCheck(gameObject, HasPhysics3d, texts::kGameObjectPhysicsSetupError);
}

std::string ActionUtil::CheckOwnerPhysics2dSetup(const engine::Ref<engine::GameObject>& gameObject) {
  return PhysicsCheck(gameObject, HasPhysics2d, texts::kPhysics2dSetupError);
}

// ---- logging ------------------------------------------------------------------------------

void ActionUtil::DebugLog(Fsm* fsm, int level, std::string_view text, bool sendToEngineLog) {
  if (!FsmLog::LoggingEnabled() || fsm == nullptr) return;
  FsmLogType kind;
  switch (level) {
    case 0: kind = FsmLogType::Info; break;
    case 1: kind = FsmLogType::Warning; break;
    case 2: kind = FsmLogType::Error; break;
    // Leaving here means `kind` has been set whenever the log call below is reached.
    default: return;
  }
  fsm->GetMyLog()->Log(kind, text, sendToEngineLog);
}

// DebugLog's conditions apply in full: with logging off or no executing machine, the text does not
// reach the engine log either.
void ActionUtil::LogError(std::string_view text) { DebugLog(FsmCallStack::GetExecutingFsm(), 2, text, true); }

void ActionUtil::LogWarning(std::string_view text) { DebugLog(FsmCallStack::GetExecutingFsm(), 1, text, true); }

// Reports through the action rather than DebugLog, so this function consults neither the logging
// switch nor the executing machine.
void ActionUtil::RuntimeError(FsmStateAction& action, std::string_view text) {
  std::string message = action.ToString();
  message += texts::kLogActionSeparator;
  message += text;
  action.LogError(message);
}

// ---- labels -------------------------------------------------------------------------------

std::string ActionUtil::GetValueLabel(const NamedVariable* variable) {
  if (variable == nullptr) return std::string(texts::kLabelNoParameter);
  if (variable->IsNone()) return std::string(texts::kLabelNoneParameter);
  // Comes before the value is read, so a named variable is labelled by name whatever it holds.
  if (variable->UsesVariable()) return variable->Name;
  const engine::rt::Box value = variable->RawValue();
  // Null values leave here, so the kind and type questions below deal with an actual value.
  if (value.IsNone()) return std::string(texts::kLabelNullValue);
  if (value.Kind() == engine::rt::BoxKind::String) {
    std::string label(texts::kLabelQuote);
    label += value.AsString();
    label += texts::kLabelQuote;
    return label;
  }
  const engine::rt::Type* type = value.GetType();
  if (type != nullptr && type->IsArray()) return std::string(texts::kLabelArray);
  return value.ToString();
}

std::string ActionUtil::GetValueLabel(const FsmOwnerRef* ownerRef) {
  if (ownerRef == nullptr) return std::string(texts::kLabelNoOwnerRef);
  if (ownerRef->OwnerOption == 0) return std::string(texts::kLabelOwner);
  // A missing variable gets the no-parameter label here, unlike CheckPhysicsSetup, which raises an
  // error for it.
  return GetValueLabel(ownerRef->GameObject);
}

// ---- animation ----------------------------------------------------------------------------

void ActionUtil::AddAnimationClip(const engine::Ref<engine::GameObject>& gameObject,
                                  const engine::Ref<engine::AnimationClip>& clip) {
  // Dereferenced before the clip test, so the object is required even when there is no clip to
  // add.
  const engine::GameObject& target = *gameObject;
  if (!clip.exists()) return;
  const auto animation = target.GetComponent<engine::Animation>();
  if (!animation.exists()) return;
  animation->AddClip(clip, clip->name());
}

// ---- statics ------------------------------------------------------------------------------

void ActionUtil::ResetStatics() {
  CachedWhiteTexture().reset();
  mousePickInfo = engine::RaycastHit();
  mousePickRaycastTime = 0;
  mousePickDistanceUsed = 0.0f;
  mousePickLayerMaskUsed = 0;
  mousePickCasts = 0;
}

}  // namespace ludomat
