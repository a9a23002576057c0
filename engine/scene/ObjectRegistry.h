#pragma once
// The engine's ownership of its objects: every live object in creation order, the
// deferred destroys and the memory of objects destroyed during the current frame.
// Engine-internal.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Object;

class ObjectRegistry {
 public:
  // Takes ownership; the object becomes findable.
  static void Add(const std::shared_ptr<Object>& object);
  // Drops ownership. The memory is kept until ReleaseGraveyard, so an object that
  // destroys itself inside one of its own messages stays valid until that call returns.
  static void Remove(Object& object);
  static void ReleaseGraveyard();

  // Visits live objects in creation order. Objects added during the visit are not
  // visited; objects removed during it are skipped.
  template <class F>
  static void ForEach(F&& visit) {
    auto& slots = Slots();
    ++Iterating();
    const std::size_t n = slots.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (Object* o = slots[i].get()) {
        if (!visit(*o)) break;
      }
    }
    --Iterating();
    Compact();
  }
  static std::size_t Count();

  // Destroy(object, delay): queued until the end of a frame whose scaled time has reached
  // the due time.
  static void QueueDestroy(const std::shared_ptr<Object>& object, double dueTime);
  static void ProcessPendingDestroys(double now);

  // Every object destroyed at once, links broken, no messages (Engine::Reset).
  static void DestroyAll();

 private:
  static std::vector<std::shared_ptr<Object>>& Slots();
  static int& Iterating();
  static void Compact();
};

}  // namespace engine
