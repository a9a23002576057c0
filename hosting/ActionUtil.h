#pragma once
// ActionUtil: small services that many actions share so that they behave alike: finding
// a machine's host component by machine name, weighted random picks, layer masks, a
// mouse pick made at most once per frame, a one-pixel white texture, visibility and
// animation questions, positions from an optional object and vector, the texts actions
// report about their setup, and log entries for the executing machine.
//
// Its only state is the white texture and the mouse-pick cache; both go with an engine
// reset. Main thread only.

#include <concepts>
#include <span>
#include <string>
#include <string_view>

#include "core/Var.h"
#include "engine/math/Vector3.h"
#include "engine/math/WrapMode.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Ref.h"

namespace engine {
class AnimationClip;
class AnimationState;
class GameObject;
class Texture2D;
}  // namespace engine

namespace ludomat {

class Fsm;
class FsmFloat;
class FsmGameObject;
class FsmInt;
class FsmOwnerRef;
class FsmState;
class FsmStateAction;
class FsmVector3;
class LudomatFSM;
class NamedVariable;

class ActionUtil {
 public:
  ActionUtil() = delete;

  // ---- the mouse-pick cache ----
  // The last pick's hit (no collider after a miss).
  static inline engine::RaycastHit mousePickInfo;
  // Time.frameCount of the last pick, kept as the integer count: a float stamp stops
  // telling frames apart after 2^24 frames (about 78 hours at 60 frames a second) and
  // would then serve one frame's pick to the next.
  static inline int mousePickRaycastTime = 0;
  static inline float mousePickDistanceUsed = 0.0f;
  static inline int mousePickLayerMaskUsed = 0;
  // Rays the mouse pick cast since the last reset (how often the cache had to cast).
  static inline int mousePickCasts = 0;

  // The cached 1 x 1 white texture, made again when it is none or was destroyed.
  static engine::Ref<engine::Texture2D> WhiteTexture();

  // False for a missing object or one without a Renderer; else the renderer's isVisible.
  static bool IsVisible(const engine::Ref<engine::GameObject>& gameObject);

  // The first host component on the object whose machine has exactly that name; an empty
  // name gives the first host component. A name that none has writes an engine-log
  // warning naming it and also gives the first host component (none when there is none).
  // Disabled hosts count. The object is required.
  static engine::Ref<LudomatFSM> FindFsmOnGameObject(const engine::Ref<engine::GameObject>& gameObject,
                                                     std::string_view fsmName);

  // An index drawn with Random.Range(0, sum of weights), each index taking a share equal
  // to its weight; -1 for no weights, all-zero weights or a draw of exactly the sum.
  // Items are required.
  static int GetRandomWeightedIndex(std::span<const Var<FsmFloat>> weights);

  // Whether the state ran out between two times: never for looping modes; for Default
  // and Once also when the time went from above 0 back to 0; else when the time passed
  // the state's length.
  static bool IsAnimationFinished(const engine::AnimationState& state, float previousTime, float currentTime);

  // With an existing object: its position when the vector is none, else the vector taken
  // in the object's local space. Without one: the vector's stored value.
  static engine::Vector3 GetPosition(const FsmGameObject& gameObject, const FsmVector3& vector);

  // ---- mouse pick: a ray from the main camera through the mouse position ----
  // False for a missing object; else whether the pick for that distance and mask is it.
  static bool IsMouseOver(const engine::Ref<engine::GameObject>& gameObject, float distance, int layerMask);
  // Picks again unless this frame already picked with the same mask and a ray at least
  // as long; then the hit's object when it is nearer than `distance`, else none.
  static engine::Ref<engine::GameObject> MousePickObject(float distance, int layerMask);
  // Refreshes the cache as MousePickObject does and returns the cached hit as it is.
  static engine::RaycastHit MousePickHit(float distance, int layerMask);
  // The raycast itself; without a main camera nothing happens and the cache stays.
  static void DoMousePick(float distance, int layerMask);

  // The OR of 1 << (layer & 31), complemented with `invert`; a result of 0 gives the
  // engine's default raycast layers (-5). Items are required.
  static int LayerArrayToLayerMask(std::span<const Var<FsmInt>> layers, bool invert);
  // Loop and PingPong.
  static bool IsLoopingWrapMode(engine::WrapMode wrapMode);

  // ---- setup checks: an error text, or the empty text when all is well ----
  // Error for a distance of 0 or less (NaN passes).
  static std::string CheckRayDistance(float distance);
  // Error for no state; fine for no event name or one a global transition of the
  // state's machine or a transition of the state uses; else an error naming the event.
  static std::string CheckForValidEvent(const FsmState* state, std::string_view eventName);
  // Fine for no reference; else the owner check (owner option 0) or the game-object
  // check of the reference's game-object variable (required).
  static std::string CheckPhysicsSetup(const FsmOwnerRef* ownerRef);
  // Fine for a missing object or one with a Collider or a Rigidbody; the two differ only
  // in their text (the machine's owner / a given object).
  static std::string CheckOwnerPhysicsSetup(const engine::Ref<engine::GameObject>& gameObject);
  static std::string CheckPhysicsSetup(const engine::Ref<engine::GameObject>& gameObject);
  // Fine for a missing object or one with a Collider2D or a Rigidbody2D.
  static std::string CheckOwnerPhysics2dSetup(const engine::Ref<engine::GameObject>& gameObject);

  // ---- logging ----
  // While machine logging is on: an info (0), warning (1) or error (2) entry in the
  // machine's log, `sendToEngineLog` passed on; nothing for no machine or another level.
  static void DebugLog(Fsm* fsm, int level, std::string_view text, bool sendToEngineLog);
  // An error / warning entry of the executing machine, also written to the engine log.
  static void LogError(std::string_view text);
  static void LogWarning(std::string_view text);
  // The action's error output: the action's text form, the machine log's separator
  // between an action's label and its message, then the text.
  static void RuntimeError(FsmStateAction& action, std::string_view text);

  // ---- labels ----
  // A short label of a parameter: fixed texts for no parameter and a none one, the
  // variable's name when it names one, else its value: a fixed text for a null value,
  // a string in quotes, a fixed text for an array, the value's text form otherwise.
  static std::string GetValueLabel(const NamedVariable* variable);
  template <class P>
    requires requires(const P& p) {
      { p.get() } -> std::convertible_to<const NamedVariable*>;
    }
  static std::string GetValueLabel(const P& variable) {
    return GetValueLabel(static_cast<const NamedVariable*>(variable.get()));
  }
  // The owner text for owner option 0, else the label of the game-object variable; a
  // fixed text for no reference.
  static std::string GetValueLabel(const FsmOwnerRef* ownerRef);

  // Adds the clip to the object's legacy Animation under the clip's own name; nothing
  // for a missing clip or an object without Animation. The object is required.
  static void AddAnimationClip(const engine::Ref<engine::GameObject>& gameObject,
                               const engine::Ref<engine::AnimationClip>& clip);

  // Forgets the white texture and empties the mouse-pick cache (also on every engine
  // reset, once the helpers were used).
  static void ResetStatics();
};

}  // namespace ludomat
