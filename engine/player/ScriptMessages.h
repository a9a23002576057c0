#pragma once
// engine::ScriptMessages: the engine's messages by name (GameObject.SendMessage,
// SendMessageUpwards, BroadcastMessage). A message calls, on every behaviour of each
// object it reaches (disabled behaviours too), the registered public instance method of
// that name that takes the argument (one parameter the argument fits), or else one that
// takes no parameters. Only registered methods of registered script classes are
// reachable; an unregistered name calls nothing.
//
// - SendMessage reaches the object, SendMessageUpwards the object and then its parents,
//   BroadcastMessage the object and then its children, depth first; inactive objects are
//   passed over (their children too).
// - With SendMessageOptions::RequireReceiver, a message that no method received logs the
//   engine error "SendMessage <name> has no receiver!"; DontRequireReceiver says nothing.
// - A receiver that raises an error is logged with the behaviour as context, and the
//   message goes on to the next receiver.

#include <cstdint>
#include <string_view>

#include "engine/runtime/Box.h"

namespace engine {

class GameObject;

enum class SendMessageOptions : std::int32_t { RequireReceiver = 0, DontRequireReceiver = 1 };

class ScriptMessages {
 public:
  // Each returns how many methods received the message.
  static int SendMessage(GameObject& target, std::string_view methodName, const rt::Box& value = {},
                         SendMessageOptions options = SendMessageOptions::RequireReceiver);
  static int SendMessageUpwards(GameObject& target, std::string_view methodName, const rt::Box& value = {},
                                SendMessageOptions options = SendMessageOptions::RequireReceiver);
  static int BroadcastMessage(GameObject& target, std::string_view methodName, const rt::Box& value = {},
                              SendMessageOptions options = SendMessageOptions::RequireReceiver);
};

}  // namespace engine
