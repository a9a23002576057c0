#pragma once
// engine::ObjectMessages: sends one of the engine's object messages (contacts, triggers,
// particle collisions, joint breaks, controller hits, mouse and animator messages) to the
// behaviours of one game object, the way the engine does:
// - nothing reaches an object that is not active in the hierarchy, and a pass stops when
//   a receiver deactivates the object;
// - the receivers are the object's behaviours that have woken, in component order, as
//   they were when the pass began (behaviours added meanwhile wait for the next message;
//   removed or destroyed ones are skipped);
// - SendToAll reaches disabled behaviours too (the physics and mouse messages: a script
//   may enable itself in response), SendToEnabled only enabled ones (animator messages);
// - each call is contained: an exception is logged with the behaviour as context and the
//   pass goes on with the next receiver.
//
//   ObjectMessages::SendToAll(*go, [&](MonoBehaviour& b) { b.OnTriggerEnter(other); });
//
// Passes may nest (a receiver may send further messages); they allocate nothing once
// their scratch lists have grown.

#include <type_traits>

namespace engine {

class GameObject;
class MonoBehaviour;

class ObjectMessages {
 public:
  template <class F>
  static void SendToAll(GameObject& target, F&& message) {
    Deliver(target, true, &Invoke<std::remove_reference_t<F>>, const_cast<void*>(static_cast<const void*>(&message)));
  }
  template <class F>
  static void SendToEnabled(GameObject& target, F&& message) {
    Deliver(target, false, &Invoke<std::remove_reference_t<F>>, const_cast<void*>(static_cast<const void*>(&message)));
  }

 private:
  using Thunk = void (*)(void* message, MonoBehaviour& receiver);
  template <class F>
  static void Invoke(void* message, MonoBehaviour& receiver) {
    (*static_cast<F*>(message))(receiver);
  }
  static void Deliver(GameObject& target, bool includeDisabled, Thunk thunk, void* message);
};

}  // namespace engine
