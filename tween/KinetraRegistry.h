#pragma once
// The process-wide registry of live tween argument tables, newest first. Launching puts a
// table at the front; a tween's disposal removes the newest table with its id; the
// control operations read, count and clear it.
//
// Besides the ordered list it keeps an index by id and by table, so removing a table
// costs no walk of the registry however many tweens are live.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tween/KinetraArgs.h"

namespace engine {
class GameObject;
}

namespace ludomat::tween {

class KinetraRegistry {
 public:
  // Puts the table at the front (newest). Its id is taken as it is now (the text under
  // `id`, empty when that is not a text).
  static void PushFront(ArgsPtr table);
  // Removes the newest table registered with that id; false when none has it.
  static bool RemoveById(std::string_view id);
  // Removes this table; false when it is not registered.
  static bool Remove(const KinetraArgs& table);
  // The newest table whose `target` is the object (a destroyed target matches nothing).
  static ArgsPtr NewestFor(const engine::GameObject& object);
  static std::int32_t Count();
  // The tables, newest first (a copy: stopping tweens while walking it is safe).
  static std::vector<ArgsPtr> Snapshot();
  static void Clear();
};

}  // namespace ludomat::tween
