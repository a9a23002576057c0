#pragma once
// How animation curves and clips behave beyond their first and last keys, with the
// engine's numeric values (Once and Clamp are the same mode).

namespace engine {

enum class WrapMode : int {
  Default = 0,       // the curve's or clip's own setting; clamps in a curve
  Once = 1,          // holds the end value (in a curve)
  Clamp = 1,
  Loop = 2,          // starts again from the beginning
  PingPong = 4,      // runs back and forth
  ClampForever = 8,  // holds the end value
};

}  // namespace engine
