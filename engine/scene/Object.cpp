/*
 * Keeps engine objects alive through shared pointers in a slot vector and carries out their
 * destruction. Registering an object appends it to the slots, gives it a rising sequence number
 * and enters it in ObjectIndex. Destroy only queues an object; ProcessPendingDestroys later runs
 * DestroyObject, whose base version goes through MarkDestroyed to Remove. Remove parks the owning
 * pointer in a graveyard until ReleaseGraveyard drops it. The shared state sits in function-local
 * statics without locking, so calls must not overlap across threads.
 */
#include "engine/scene/Object.h"

#include <limits>
#include <utility>

#include "engine/player/Time.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/ClassName.h"
#include "engine/scene/ObjectRegistry.h"

namespace engine {
namespace {

int& InstanceCounter() {
  static int counter = 0;
  return counter;
}

int NextInstanceId() { return ++InstanceCounter(); }

struct PendingDestroy {
  std::shared_ptr<Object> object;
  double due;
};

std::vector<PendingDestroy>& Pending() {
  static std::vector<PendingDestroy> pending;
  return pending;
}

std::vector<std::shared_ptr<Object>>& Graveyard() {
  static std::vector<std::shared_ptr<Object>> graveyard;
  return graveyard;
}

// Number of empty slots. Count and Compact rely on it, so code that empties or drops slots must
// update it too.
std::size_t& Holes() {
  static std::size_t holes = 0;
  return holes;
}

}  // namespace

namespace detail {

// `assigned` separates a handle whose object was destroyed from one that never pointed at
// anything; each case throws its own exception type.
void ThrowMissingObject(const std::type_info& type, bool assigned) {
  if (assigned) {
    throw rt::MissingReferenceException("The object of type '" + ClassNameOf(type) +
                                        "' has been destroyed but you are still trying to access it.\n"
                                        "Your script should either check if it is null or you should not "
                                        "destroy the object.");
  }
  throw rt::NullReferenceException("Object reference not set to an instance of an object (a reference of type '" +
                                   ClassNameOf(type) + "' was never assigned).");
}

}  // namespace detail

// ---- registry ----

std::vector<std::shared_ptr<Object>>& ObjectRegistry::Slots() {
  static std::vector<std::shared_ptr<Object>> slots;
  return slots;
}

// Depth of nested ForEach calls. While it is above zero the slots must keep their positions,
// because the loops walk them by index.
int& ObjectRegistry::Iterating() {
  static int depth = 0;
  return depth;
}

void ObjectRegistry::Add(const std::shared_ptr<Object>& object) {
  if (!object || object->registered_) return;
  auto& slots = Slots();
  static std::uint64_t sequence = 0;
  object->registered_ = true;
  object->registryIndex_ = slots.size();
  // The sequence starts at 1 and is not reset by DestroyAll, so numbers are not reused after a
  // reset.
  object->registrySeq_ = ++sequence;
  slots.push_back(object);
  ObjectIndex::AddObject(*object, object->registrySeq_);
  object->OnRegistered();
}

void ObjectRegistry::Remove(Object& object) {
  if (!object.registered_) return;
  auto& slots = Slots();
  auto& slot = slots[object.registryIndex_];
  // The hook runs while the index entry, the sequence number and the registered flag are still in
  // place.
  object.OnUnregistered();
  ObjectIndex::RemoveObject(object, object.registrySeq_);
  object.registered_ = false;
  // Moving the owner instead of dropping it keeps the object valid for callers still inside its
  // methods.
  Graveyard().push_back(std::move(slot));
  slot.reset();
  ++Holes();
  Compact();
}

void ObjectRegistry::Compact() {
  auto& slots = Slots();
  // Compacts only when holes reach half the slots plus eight: with 100 slots, 58 holes are needed.
  // This spreads the cost of the full pass over many removals.
  if (Iterating() > 0 || Holes() * 2 < slots.size() + 16) return;
  std::size_t j = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]) continue;
    if (i != j) slots[j] = std::move(slots[i]);
    // Remove finds the slot through registryIndex_, so each survivor must learn its new position.
    slots[j]->registryIndex_ = j;
    ++j;
  }
  slots.resize(j);
  Holes() = 0;
}

std::size_t ObjectRegistry::Count() { return Slots().size() - Holes(); }

void ObjectRegistry::ReleaseGraveyard() {
  // Swap with a spare so a destructor that destroys another object does not touch the
  // vector being cleared; both keep their capacity for the next frame.
  static std::vector<std::shared_ptr<Object>> spare;
  // Objects that reach the graveyard while the spare is cleared wait for the next call.
  spare.swap(Graveyard());
  spare.clear();
}

void ObjectRegistry::QueueDestroy(const std::shared_ptr<Object>& object, double dueTime) {
  // A second request is ignored even if it is due sooner: after a 5 second delay, a plain Destroy
  // does not bring the end forward.
  if (!object || object->destroyPending_ || object->destroyed_) return;
  object->destroyPending_ = true;
  Pending().push_back({object, dueTime});
}

void ObjectRegistry::ProcessPendingDestroys(double now) {
  auto& pending = Pending();
  std::size_t i = 0;
  // Destroys queued by OnDestroy messages of this pass are served in the same pass. A
  // due time within a microsecond counts as reached (float delays are not exact).
  while (i < pending.size()) {
    if (pending[i].due > now + 1e-6) {
      ++i;
      continue;
    }
    // Taken out of the queue before DestroyObject runs, since that call may queue more and
    // reallocate the vector. `i` stays put because erase shifts the next entry into its place.
    std::shared_ptr<Object> object = std::move(pending[i].object);
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    object->destroyPending_ = false;
    // An object destroyed directly while it was queued is already marked, so its entry is simply
    // dropped.
    if (!object->destroyed_ && !object->destroying_) object->DestroyObject();
  }
}

void ObjectRegistry::DestroyAll() {
  auto& slots = Slots();
  // Unlink first, so no object reaches another that is already marked.
  for (auto& slot : slots)
    if (slot) slot->ReleaseForReset();
  for (auto& slot : slots) {
    if (!slot) continue;
    slot->destroyed_ = true;
    slot->registered_ = false;
  }
  // The index holds raw pointers, so it is emptied before the owners are released.
  ObjectIndex::Clear();
  std::vector<std::shared_ptr<Object>> dead;
  // Destructors run against an already empty slot vector, not one that is being cleared.
  dead.swap(slots);
  Holes() = 0;
  Pending().clear();
  dead.clear();
  ReleaseGraveyard();
}

// ---- Object ----

Object::Object() : instanceId_(NextInstanceId()) {}
Object::Object(std::string name) : name_(std::move(name)), instanceId_(NextInstanceId()) {}
// The cloner is carried over so that a copy can itself be cloned. The state flags and registry
// fields keep their defaults.
Object::Object(const Object& other)
    : rt::Object(other),
      name_(other.name_),
      instanceId_(NextInstanceId()),
      hideFlags_(other.hideFlags_),
      cloner_(other.cloner_) {}
Object::~Object() = default;

const std::string& Object::name() const { return name_; }
void Object::setName(std::string name) { name_ = std::move(name); }

std::shared_ptr<Object> Object::CloneInstance() const { return cloner_ ? cloner_(*this) : nullptr; }
void Object::RemapReferences(const ObjectRemap&) {}

void Object::DestroyObject() {
  destroying_ = true;
  MarkDestroyed();
}

// The flags are set before Remove, so OnUnregistered already sees the object as destroyed.
void Object::MarkDestroyed() {
  destroyed_ = true;
  destroying_ = false;
  ObjectRegistry::Remove(*this);
}

void Object::Destroy(const Ref<Object>& object, float delay) {
  if (!object.exists()) return;
  Object& o = *object.ptr();
  if (o.destroying_ || !o.AllowDestroy()) return;
  // At time 10, a delay of 2.5 gives 12.5. A zero or negative delay gives minus infinity, which is
  // due at the next pass whatever the clock says.
  double due = delay > 0 ? Time::timeAsDouble() + delay : -std::numeric_limits<double>::infinity();
  ObjectRegistry::QueueDestroy(object.shared(), due);
}

void Object::DestroyImmediate(const Ref<Object>& object) {
  if (!object.exists()) return;
  Object& o = *object.ptr();
  if (o.destroying_ || !o.AllowDestroy()) return;
  // Keep the object alive through its own destruction even when no handle is left.
  std::shared_ptr<Object> keep = object.shared();
  o.DestroyObject();
}

// Walks every live object, since an arbitrary predicate cannot use the class buckets.
// shared_from_this works here because the registry slot owns the object.
std::vector<Ref<Object>> Object::FindObjectsOfType(const std::function<bool(const Object&)>& match) {
  std::vector<Ref<Object>> out;
  ObjectRegistry::ForEach([&](Object& o) {
    if (!o.destroyed_ && o.IsFindable() && match(o))
      out.push_back(Ref<Object>(std::static_pointer_cast<Object>(o.shared_from_this())));
    return true;
  });
  return out;
}

Ref<Object> Object::FindObjectOfType(const std::function<bool(const Object&)>& match) {
  Ref<Object> found;
  ObjectRegistry::ForEach([&](Object& o) {
    if (!o.destroyed_ && o.IsFindable() && match(o)) {
      found = Ref<Object>(std::static_pointer_cast<Object>(o.shared_from_this()));
      // Returning false ends the walk at the first match, the earliest registered one.
      return false;
    }
    return true;
  });
  return found;
}

void Object::ResetStatics() {
  InstanceCounter() = 0;
  Pending().clear();
}

// An unset result means the object was not copied; Remap then leaves the reference as it was.
Ref<Object> ObjectRemap::Find(const Object* original) const {
  auto it = map_.find(original);
  return it == map_.end() ? Ref<Object>() : Ref<Object>(it->second);
}

}  // namespace engine
