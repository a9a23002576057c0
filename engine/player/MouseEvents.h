#pragma once
// engine::MouseEvents: the engine's per-frame mouse messages. Once per frame, after the
// fixed steps and before Update, the player picks the object under the mouse: a ray from
// Camera.main through Input.mousePosition (when the position lies in the camera's pixel
// rect), cast with Physics.Raycast over the camera's far minus near clip distance against
// the camera's culling mask without the ignore-raycast layer. Then, for mouse button 0:
//   pressed this frame      OnMouseDown to the picked object, which becomes the pressed one
//   released this frame     OnMouseUp to the pressed object, then OnMouseUpAsButton when the
//                           button was released over that same object; nothing is pressed
//   held                    OnMouseDrag to the pressed object
// and for hovering: OnMouseExit to the object picked last frame when the pick changed,
// OnMouseEnter to the new one, and OnMouseOver to the picked object every frame.
// Messages go to every woken behaviour of the object, disabled ones included
// (ObjectMessages::SendToAll).
//
// The pass costs nothing while no receiver is announced: behaviours that handle mouse
// messages call AddReceiver when they wake and RemoveReceiver when they are destroyed.
// Every engine reset forgets the receivers and the picked and pressed objects.

#include "engine/scene/Ref.h"

namespace engine {

class GameObject;

enum class MouseMessage : int { Down, Drag, Enter, Exit, Over, Up, UpAsButton };

class MouseEvents {
 public:
  static void AddReceiver();
  static void RemoveReceiver();
  static int receiverCount();

  // The frame's pass (the player runs it).
  static void SendEvents();
  // One mouse message to the object's behaviours.
  static void Send(GameObject& target, MouseMessage message);

  // The object the mouse was over at the last pass, and the one pressed (none when none).
  static Ref<GameObject> hoveredObject();
  static Ref<GameObject> pressedObject();
  // The object under the mouse now, as the pass picks it.
  static Ref<GameObject> PickObject();

  static void Reset();
};

}  // namespace engine
