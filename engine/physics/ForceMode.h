#pragma once
// The engine's enumerations of rigid bodies, numbered as the engine numbers them.

namespace engine {

// How a force is applied: Force (a force over the step, scaled by mass), Impulse (at once,
// scaled by mass), VelocityChange (at once, ignoring mass), Acceleration (over the step,
// ignoring mass).
enum class ForceMode : int { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Axes a body may not move along or turn about (a bit set).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

// How the transform is smoothed between fixed steps (kept as data: the headless player
// shows no frames in between).
enum class RigidbodyInterpolation : int { None = 0, Interpolate = 1, Extrapolate = 2 };

}  // namespace engine
