// The engine module's input and device enumerations.

#include <string>

#include "engine/player/EngineTypes.h"
#include "engine/player/Handheld.h"
#include "engine/player/Input.h"
#include "engine/player/LocationService.h"
#include "engine/player/iOSDevice.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine::rt {

// Registers the enumerations with reg under their UnityEngine names. KeyCode and DeviceGeneration
// are filled by scanning numbers and asking for their names; the others are listed by hand, so a
// new enumerator there needs its own line here, and the compiler reports no omission.
void RegisterEngineInputTypes(TypeRegistry& reg) {
  auto keys = reg.type<KeyCode>("UnityEngine", "KeyCode");
  // The bound is inclusive, so the scan takes in twenty consecutive values from JoystickButton0
  // on.
  for (int value = 0; value <= static_cast<int>(KeyCode::JoystickButton0) + 19; ++value) {
    const auto name = KeyCodeName(static_cast<KeyCode>(value));
    // An empty name marks a number without a key, so gaps in the range add no entry.
    if (!name.empty()) keys.value(name, static_cast<KeyCode>(value));
  }
  reg.type<DeviceOrientation>("UnityEngine", "DeviceOrientation")
      .value("Unknown", DeviceOrientation::Unknown)
      .value("Portrait", DeviceOrientation::Portrait)
      .value("PortraitUpsideDown", DeviceOrientation::PortraitUpsideDown)
      .value("LandscapeLeft", DeviceOrientation::LandscapeLeft)
      .value("LandscapeRight", DeviceOrientation::LandscapeRight)
      .value("FaceUp", DeviceOrientation::FaceUp)
      .value("FaceDown", DeviceOrientation::FaceDown);
  reg.type<LocationServiceStatus>("UnityEngine", "LocationServiceStatus")
      .value("Stopped", LocationServiceStatus::Stopped)
      .value("Initializing", LocationServiceStatus::Initializing)
      .value("Running", LocationServiceStatus::Running)
      .value("Failed", LocationServiceStatus::Failed);
  reg.type<FullScreenMovieControlMode>("UnityEngine", "FullScreenMovieControlMode")
      .value("Full", FullScreenMovieControlMode::Full)
      .value("Minimal", FullScreenMovieControlMode::Minimal)
      .value("CancelOnInput", FullScreenMovieControlMode::CancelOnInput)
      .value("Hidden", FullScreenMovieControlMode::Hidden);
  reg.type<FullScreenMovieScalingMode>("UnityEngine", "FullScreenMovieScalingMode")
      .value("None", FullScreenMovieScalingMode::None)
      .value("AspectFit", FullScreenMovieScalingMode::AspectFit)
      .value("AspectFill", FullScreenMovieScalingMode::AspectFill)
      .value("Fill", FullScreenMovieScalingMode::Fill);
  auto generations = reg.type<iOS::DeviceGeneration>("UnityEngine.iOS", "DeviceGeneration");
  // Tries 10004 candidates, 0 to 10003; an enumerator above that would stay unregistered until the
  // bound is raised.
  for (int value = 0; value <= 10003; ++value) {
    const auto g = static_cast<iOS::DeviceGeneration>(value);
    // A number is added only if DeviceGenerationFromName finds the name it was given, which
    // filters the range without a separate list of valid values.
    if (iOS::DeviceGenerationFromName(iOS::DeviceGenerationName(g))) generations.value(iOS::DeviceGenerationName(g), g);
  }
}

}  // namespace engine::rt
