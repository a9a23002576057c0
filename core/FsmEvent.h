#pragma once
// FsmEvent: a named event, and the process-wide event registry that holds one event
// object per name. Machines compare events by identity, so every event that can reach a
// transition is the registry's object for its name; names compare ordinally
// (case-sensitive). The registry is created on first use with the 39 built-in events,
// then one global event per name of the globals asset.
//
// Events are shared objects created through Create and Copy, which register them as the
// event constructors do: a new name is registered, a name already registered leaves the
// new object unregistered (and not identical to the registered one).

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Object.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {

void RegisterCoreTypes(engine::rt::TypeRegistry& registry);

// The built-in events in registry order: accessor, name constant in CoreTexts.h, and
// whether the event is one of the network group (which has its own menu category).
#define LUDOMAT_BUILTIN_EVENTS(X)                                    \
  X(Finished, kFinished, false)                                      \
  X(BecameInvisible, kBecameInvisible, false)                        \
  X(BecameVisible, kBecameVisible, false)                            \
  X(LevelLoaded, kLevelLoaded, false)                                \
  X(MouseDown, kMouseDown, false)                                    \
  X(MouseDrag, kMouseDrag, false)                                    \
  X(MouseEnter, kMouseEnter, false)                                  \
  X(MouseExit, kMouseExit, false)                                    \
  X(MouseOver, kMouseOver, false)                                    \
  X(MouseUp, kMouseUp, false)                                        \
  X(MouseUpAsButton, kMouseUpAsButton, false)                        \
  X(CollisionEnter, kCollisionEnter, false)                          \
  X(CollisionExit, kCollisionExit, false)                            \
  X(CollisionStay, kCollisionStay, false)                            \
  X(ControllerColliderHit, kControllerColliderHit, false)            \
  X(TriggerEnter, kTriggerEnter, false)                              \
  X(TriggerExit, kTriggerExit, false)                                \
  X(TriggerStay, kTriggerStay, false)                                \
  X(CollisionEnter2D, kCollisionEnter2D, false)                      \
  X(CollisionExit2D, kCollisionExit2D, false)                        \
  X(CollisionStay2D, kCollisionStay2D, false)                        \
  X(TriggerEnter2D, kTriggerEnter2D, false)                          \
  X(TriggerExit2D, kTriggerExit2D, false)                            \
  X(TriggerStay2D, kTriggerStay2D, false)                            \
  X(PlayerConnected, kPlayerConnected, true)                         \
  X(ServerInitialized, kServerInitialized, true)                     \
  X(ConnectedToServer, kConnectedToServer, true)                     \
  X(PlayerDisconnected, kPlayerDisconnected, true)                   \
  X(DisconnectedFromServer, kDisconnectedFromServer, true)           \
  X(FailedToConnect, kFailedToConnect, true)                         \
  X(FailedToConnectToMasterServer, kFailedToConnectToMasterServer, true) \
  X(MasterServerEvent, kMasterServerEvent, true)                     \
  X(NetworkInstantiate, kNetworkInstantiate, true)                   \
  X(ApplicationFocus, kApplicationFocus, false)                      \
  X(ApplicationPause, kApplicationPause, false)                      \
  X(ApplicationQuit, kApplicationQuit, false)                        \
  X(ParticleCollision, kParticleCollision, false)                    \
  X(JointBreak, kJointBreak, false)                                  \
  X(JointBreak2D, kJointBreak2D, false)

class FsmEvent final : public engine::rt::Object {
  struct PassKey {
    explicit PassKey() = default;
  };

 public:
  using EventPtr = std::shared_ptr<FsmEvent>;
  using List = std::vector<EventPtr>;

  // Use Create or Copy; a bare instance is not registered.
  FsmEvent(PassKey, std::string name) : name_(std::move(name)) {}

  // The event constructor: a new event of that name, registered unless the registry
  // already holds the name (or the name is empty: empty names are never found, so each
  // empty-named event is registered).
  static EventPtr Create(std::string_view name);
  // The copy constructor: name and the two flags (not the path). The copy is registered
  // when its name is not; otherwise the registered event's global flag takes the copy's
  // as well, and the copy stays unregistered.
  static EventPtr Copy(const FsmEvent& source);

  const std::string& Name() const noexcept { return name_; }
  // Does not touch the registry.
  void setName(std::string name) { name_ = std::move(name); }
  bool IsSystemEvent() const noexcept { return isSystemEvent_; }
  void setIsSystemEvent(bool value) noexcept { isSystemEvent_ = value; }
  bool IsGlobal() const noexcept { return isGlobal_; }
  // Adds the name to (or removes it from) the globals asset's event names, sets the
  // flag, then RefreshEventList.
  void setIsGlobal(bool value);
  // Menu path: a category and a separator, or empty.
  const std::string& Path() const noexcept { return path_; }
  void setPath(std::string path) { path_ = std::move(path); }

  // Identical to one of the seven mouse events / the application focus or pause event.
  bool IsMouseEvent() const noexcept;
  bool IsApplicationEvent() const noexcept;
  // Built-in events before all others, then ordinal order of names.
  int CompareTo(const FsmEvent& other) const;
  std::string ToString() const override { return name_; }

  // --- the registry ---
  // The registered events in the order they were added; created on first use.
  static List& EventList();
  // Creates the registry: loads the globals asset, then adds the built-in events and
  // the global events.
  static void InitEventList();
  // Find or create: the registered event of that name (a new registered one when there
  // is none). Outside play the caller gets a copy instead.
  static EventPtr GetFsmEvent(std::string_view name);
  // The registered counterpart of an event (a copy outside play); an event whose name is
  // not registered is registered itself (with an engine-log error when it is a built-in
  // event). None for none.
  static EventPtr GetFsmEvent(const EventPtr& event);
  static EventPtr FindEvent(std::string_view name);
  static bool EventExists(std::string_view name) { return FindEvent(name) != nullptr; }
  // Appends without any test for a name already present.
  static EventPtr AddFsmEvent(EventPtr event);
  // Removes the event's first occurrence (logging an engine error first for a built-in
  // event). The built-in accessor keeps returning a removed built-in event.
  static void RemoveEventFromEventList(const EventPtr& event);
  // The globals asset lists the name among its global events.
  static bool IsEventGlobal(std::string_view name);
  // Some event of the list has exactly that name; false for no list or an empty name.
  static bool EventListContains(const List* list, std::string_view name);
  static bool IsNullOrEmpty(const FsmEvent* event) noexcept { return event == nullptr || event->name_.empty(); }
  static bool IsNullOrEmpty(const EventPtr& event) noexcept { return IsNullOrEmpty(event.get()); }
  // Marks every event named in the globals asset global, adds the names of global
  // events the asset lacks, then drops later events of a name already held (unnamed
  // events are all kept).
  static void RefreshEventList();
  // The lock of the registry; re-entrant, since creating the registry on first use runs
  // event constructors, which take it, while it is held.
  static std::recursive_mutex& RegistryLock();

  // The built-in events; none before the registry is first used (they do not create it).
#define LUDOMAT_DECLARE_BUILTIN(Accessor, Text, Network) static const EventPtr& Accessor();
  LUDOMAT_BUILTIN_EVENTS(LUDOMAT_DECLARE_BUILTIN)
#undef LUDOMAT_DECLARE_BUILTIN
  static constexpr std::size_t kBuiltInCount = 39;

  // Throws the registry and the built-in events away (test fixtures, engine reset).
  static void ResetRegistry();

 private:
  friend void RegisterCoreTypes(engine::rt::TypeRegistry& registry);

  static EventPtr AddSystemEvent(std::string_view name, std::string_view category);
  static void AddSystemEvents();
  static void AddGlobalEvents();

  // Registered as Name, IsSystemEvent, IsGlobal, Path.
  std::string name_;
  bool isSystemEvent_ = false;
  bool isGlobal_ = false;
  std::string path_;
};

}  // namespace ludomat
