#pragma once
// LudomatGlobals: the asset holding what all machines share: the global variables and
// the names of the global events. The runtime loads it once for the run from the engine's
// resources (texts::kGlobalsResourceName, a JSON asset) and keeps it as a process-wide
// instance; a game without the asset gets an empty one. The class also keeps the
// process-wide flags that say whether the runtime runs in the editor and whether the game
// is playing, read once from the engine when the asset is loaded.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FsmVariableSet.h"
#include "engine/scene/ScriptableObject.h"

namespace ludomat {

class FsmEvent;

class LudomatGlobals : public engine::ScriptableObject {
 public:
  // Registered fields, in this order.
  std::shared_ptr<FsmVariableSet> Variables = std::make_shared<FsmVariableSet>();
  // Names of the global events in the designer's order; duplicates are possible.
  std::vector<std::string> Events;

  LudomatGlobals() = default;
  LudomatGlobals(const LudomatGlobals& other);

  // Loads the asset once (later calls return at once): reads the flags from the engine,
  // then loads the asset; in the editor's play mode the instance is a copy, so play-time
  // changes never reach the stored asset. A resource of that name of another class gives
  // no instance outside the editor; in the editor it raises InvalidCastException and the
  // next call tries again.
  static void Initialize();
  static void InitFlags();
  // Initialize, then the instance (unset only when the resource was of another class).
  static engine::Ref<LudomatGlobals> Instance();
  // Drops the instance; Initialized keeps its value.
  static void ClearInstance();
  // Drops the instance and the mark, so that the next use loads the asset again.
  static void ResetInitialization();

  static bool Initialized() noexcept;
  static bool IsPlayingInEditor() noexcept;
  static void setIsPlayingInEditor(bool value) noexcept;
  static bool IsPlaying() noexcept;
  static void setIsPlaying(bool value) noexcept;
  static bool IsEditor() noexcept;
  static void setIsEditor(bool value) noexcept;
  static bool IsBuilding() noexcept;
  static void setIsBuilding(bool value) noexcept;

  // Appends the name to Events (no test for a name already there) and marks the
  // registry's event of that name global, which also adds the name to the instance's
  // list when it lacks it.
  std::shared_ptr<FsmEvent> AddEvent(std::string_view name);

  // Forgets the instance and every flag (test fixtures, engine reset).
  static void ResetStatics();
};

}  // namespace ludomat
