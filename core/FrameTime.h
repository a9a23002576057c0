#pragma once
// The frame-time rule: frame times are floats (1/60 s is not exact), so a sum of them
// never lands exactly on a time written in the scene. A sum counts as having reached its
// target when it is short of it by at most kFrameTimeTolerance, and a count-down within
// the tolerance of zero counts as exactly zero. A 1 s wait at 60 fps thus ends on its
// 60th frame.

namespace ludomat {

inline constexpr double kFrameTimeTolerance = 1e-5;

// The summed time has reached the target.
inline bool FrameSumReached(double sum, double target) noexcept { return sum + kFrameTimeTolerance >= target; }

// The remaining time of a count-down is below zero (zero within the tolerance is not).
inline bool CountdownBelowZero(double remaining) noexcept { return remaining < -kFrameTimeTolerance; }

}  // namespace ludomat
