/*
 * Delivers one message to a game object's behaviours in two steps: it copies the receivers into a
 * scratch list, then checks each again just before calling it. The lists are pooled by nesting
 * depth in one static shared by all passes and guarded by no lock, so passes must stay on one
 * thread.
 */
#include "engine/player/ObjectMessages.h"

#include <vector>

#include "engine/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"

namespace engine {
namespace {

bool Reachable(const GameObject& target) {
  return !target.isDestroyed() && !target.isDestroying() && target.activeInHierarchy();
}

// One receiver list per nesting depth, kept for reuse.
struct Scratch {
  std::vector<std::vector<Ref<MonoBehaviour>>> lists;
  std::size_t depth = 0;
};

Scratch& S() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

void ObjectMessages::Deliver(GameObject& target, bool includeDisabled, Thunk thunk, void* message) {
  if (!Reachable(target)) return;
  auto& scratch = S();
  // One new list is enough, as depth never exceeds the pool's size here: an outer pass uses
  // lists[0], one sent by its receiver lists[1].
  if (scratch.lists.size() <= scratch.depth) scratch.lists.emplace_back();
  // Taken out of the pool for the pass, so that a nested pass cannot disturb it.
  std::vector<Ref<MonoBehaviour>> receivers = std::move(scratch.lists[scratch.depth]);
  ++scratch.depth;
  struct Restore {
    std::vector<Ref<MonoBehaviour>>& list;
    // Runs on exceptions too, so depth stays balanced. clear() keeps the capacity for reuse, and
    // the pool is indexed anew because nested passes may have grown it.
    ~Restore() {
      auto& s = S();
      --s.depth;
      list.clear();
      s.lists[s.depth] = std::move(list);
    }
  } restore{receivers};

  receivers.clear();
  const std::size_t count = target.componentCount();
  for (std::size_t i = 0; i < count; ++i) {
    Ref<Component> component = target.GetComponentAtIndex(i);
    if (auto* behaviour = dynamic_cast<MonoBehaviour*>(component.ptr()))
      receivers.push_back(RefTo(behaviour));
  }
  for (const Ref<MonoBehaviour>& receiver : receivers) {
    if (!Reachable(target)) break;
    MonoBehaviour* b = receiver.ptr();
    if (!receiver.exists() || b->isDestroying() || b->owner() != &target || !b->hasAwoken()) continue;
    if (!includeDisabled && !b->isLive()) continue;
    Player::Call(b, [&] { thunk(message, *b); });
  }
}

}  // namespace engine
