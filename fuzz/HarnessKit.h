#pragma once
// What the harnesses share: the kit with its host installed and the engine log recorded
// rather than printed (the readers' errors are expected here), and the clean-up after each
// input. The clean-up puts the global state back as it was before the input (the events
// an input registered, the objects it made, the recorded log), so that no input leaves
// anything behind for the next one: libFuzzer then sees as many frees as allocations and
// has no reason to scan the heap for leaks after each input.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/FsmEvent.h"
#include "engine/player/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Transform.h"
#include "hosting/LudomatFSM.h"
#include "savekit/SK7Api.h"
#include "savekit/actions/SK7Initializer.h"

namespace fuzzing {

inline const std::shared_ptr<engine::RecordingLogSink>& HarnessLog() {
  static const std::shared_ptr<engine::RecordingLogSink> sink = engine::Debug::Record();
  return sink;
}

// The events registered before the first input (the built-in and global events).
inline std::size_t& BaseEventCount() {
  static std::size_t count = 0;
  return count;
}

// Marks the registry as it stands as the state every input starts from.
inline void MarkBaseEvents() { BaseEventCount() = ludomat::FsmEvent::EventList().size(); }

// Drops the events registered since MarkBaseEvents; the registry only appends, so they
// are the ones past the mark.
inline void ForgetNewEvents() {
  auto& list = ludomat::FsmEvent::EventList();
  if (list.size() > BaseEventCount()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(BaseEventCount()), list.end());
}

// Destroys every live engine object after the first `keep` (in creation order: the ones
// an input made) and frees their memory. Game objects go first, each with its children
// and components; what is left after them (assets, components added to kept objects) goes
// next. A transform is never destroyed on its own: it goes with its game object. Objects
// already taken along with a parent are skipped (`exists`, not member access, which
// throws for a destroyed object).
inline void DestroyObjectsAfter(std::size_t keep) {
  std::vector<engine::Ref<engine::Object>> made;
  std::size_t seen = 0;
  engine::ObjectRegistry::ForEach([&](engine::Object& object) {
    if (seen++ >= keep) made.emplace_back(std::static_pointer_cast<engine::Object>(object.shared_from_this()));
    return true;
  });
  for (const auto& object : made)
    if (object.exists() && dynamic_cast<engine::GameObject*>(object.ptr()) != nullptr)
      engine::Object::DestroyImmediate(object);
  for (const auto& object : made)
    if (object.exists() && dynamic_cast<engine::Transform*>(object.ptr()) == nullptr)
      engine::Object::DestroyImmediate(object);
  made.clear();
  engine::ObjectRegistry::ReleaseGraveyard();
}

inline void InstallHarnessKit() {
  ludomat::InstallKitModulesWithHost();
  HarnessLog();
  MarkBaseEvents();
}

// The save kit as its initializer leaves it (every handler registered, the kit marked
// started), without an engine frame; once per process. Only the save_* harnesses call it.
inline void StartSaveKit() {
  static const bool started = [] {
    HarnessLog();
    MarkBaseEvents();
    ludomat::savekit::SK7Initializer::RegisterHandlers();
    ludomat::savekit::SK7Api::SetInitialized();
    return true;
  }();
  (void)started;
}

// After each input: the memory of the objects it destroyed (a failed load destroys what
// it staged), the events it registered and the log it wrote go.
inline void EndInput() {
  engine::ObjectRegistry::ReleaseGraveyard();
  ForgetNewEvents();
  HarnessLog()->Clear();
}

}  // namespace fuzzing
