#pragma once
// engine::MonoBehaviour: the base of script components. The engine's messages are
// virtual methods with empty defaults; the player calls them (each call contained: an
// exception is logged with the component as context and the frame goes on).
//
// Life of a behaviour: Awake when its object first becomes active (also when the
// behaviour itself is disabled); OnEnable each time it becomes enabled on an active
// object and OnDisable when that ends; Start once, before its first Update, in the
// frame after it first became enabled; then every frame FixedUpdate (per fixed step),
// Update, LateUpdate and OnGUI while it is enabled; OnDestroy when it goes away, if it
// ever woke.

#include <memory>
#include <string_view>

#include "engine/player/IEnumerator.h"
#include "engine/player/YieldInstruction.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Collider;
class Collider2D;
class Collision;
class Collision2D;
class ControllerColliderHit;
class Joint2D;

class MonoBehaviour : public Behaviour {
 public:
  ~MonoBehaviour() override;

  // ---- lifecycle and frame messages ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // ---- application and scene messages ----
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*pauseStatus*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnLevelWasLoaded(int /*level*/) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  // ---- physics, mouse and animator messages ----
  // Sent to one object's behaviours through ObjectMessages (engine/player/
  // ObjectMessages.h): the contact, joint-break, controller-hit and mouse messages reach
  // disabled behaviours as well, the animator messages only enabled ones.
  virtual void OnCollisionEnter(const std::shared_ptr<Collision>& /*collision*/) {}
  virtual void OnCollisionStay(const std::shared_ptr<Collision>& /*collision*/) {}
  virtual void OnCollisionExit(const std::shared_ptr<Collision>& /*collision*/) {}
  virtual void OnTriggerEnter(const Ref<Collider>& /*other*/) {}
  virtual void OnTriggerStay(const Ref<Collider>& /*other*/) {}
  virtual void OnTriggerExit(const Ref<Collider>& /*other*/) {}
  virtual void OnCollisionEnter2D(const std::shared_ptr<Collision2D>& /*collision*/) {}
  virtual void OnCollisionStay2D(const std::shared_ptr<Collision2D>& /*collision*/) {}
  virtual void OnCollisionExit2D(const std::shared_ptr<Collision2D>& /*collision*/) {}
  virtual void OnTriggerEnter2D(const Ref<Collider2D>& /*other*/) {}
  virtual void OnTriggerStay2D(const Ref<Collider2D>& /*other*/) {}
  virtual void OnTriggerExit2D(const Ref<Collider2D>& /*other*/) {}
  virtual void OnParticleCollision(const Ref<GameObject>& /*other*/) {}
  virtual void OnJointBreak(float /*breakForce*/) {}
  virtual void OnJointBreak2D(const Ref<Joint2D>& /*brokenJoint*/) {}
  virtual void OnControllerColliderHit(const std::shared_ptr<ControllerColliderHit>& /*hit*/) {}
  // The player's mouse pass (MouseEvents) sends these to the object under the mouse.
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}
  virtual void OnMouseOver() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
  // A behaviour that overrides it handles root motion itself: the Animator of its object
  // then leaves the transform alone. This base version only notes that it was not handled.
  virtual void OnAnimatorMove();
  // Set by the base OnAnimatorMove; the Animator clears it before each call.
  static bool& animatorMoveUnhandled();
  virtual void OnAnimatorIK(int /*layerIndex*/) {}

  // ---- editor messages: the player never sends them ----
  virtual void OnDrawGizmos() {}
  virtual void OnDrawGizmosSelected() {}

  // ---- coroutines ----
  // Starts the routine and runs its first step inside this call. Refused with an error
  // (null) when the object is inactive. Coroutines stop when the object is deactivated
  // or the behaviour destroyed; disabling the behaviour does not stop them.
  std::shared_ptr<Coroutine> StartCoroutine(std::shared_ptr<IEnumerator> routine);
  std::shared_ptr<Coroutine> StartCoroutine(IEnumeratorTask routine) {
    return StartCoroutine(std::move(routine).enumerator());
  }
  // Only coroutines this behaviour runs are stopped.
  void StopCoroutine(const std::shared_ptr<Coroutine>& coroutine);
  // Stops the coroutine started with exactly this enumerator.
  void StopCoroutine(const std::shared_ptr<IEnumerator>& routine);
  void StopAllCoroutines();

  static void print(std::string_view message);

  // Start has run (or is running).
  bool hasStarted() const noexcept { return started_; }

  // False: the GUI loop skips this behaviour's OnGUI in Layout events (its GUI cannot
  // use automatic layout then).
  bool useGUILayout() const noexcept { return useGUILayout_; }
  void setUseGUILayout(bool value) noexcept { useGUILayout_ = value; }

 protected:
  MonoBehaviour() = default;
  // A copy has not woken or started and runs no coroutines.
  MonoBehaviour(const MonoBehaviour& other) : Behaviour(other), useGUILayout_(other.useGUILayout_) {}

  void EngineAwake() override;
  void EngineEnable() override;
  void EngineDisable() override;
  void EngineDestroy() override;
  void EngineDeactivated() override;

 private:
  friend class Player;

  bool started_ = false;
  bool startQueued_ = false;
  bool useGUILayout_ = true;
  // Place in the player's list of live behaviours.
  std::size_t slot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
