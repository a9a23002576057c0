#pragma once
// The engine's clock. The player advances it by one frame interval per step, so a run
// is deterministic: nothing here reads the wall clock.

namespace engine {

class Time {
 public:
  // Seconds since the last frame, scaled by timeScale (0 while timeScale is 0).
  // Inside FixedUpdate it is fixedDeltaTime, as in the engine.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime() { return deltaTime(); }
  // Scaled time at the start of this frame; inside FixedUpdate the fixed step's time.
  static float time();
  static float unscaledTime();
  // Scaled time since the last scene load.
  static float timeSinceLevelLoad();
  // Unscaled simulated seconds since start-up (the simulated clock, not the wall clock).
  static float realtimeSinceStartup();
  // Real seconds that pass outside the frames (a hitch, a blocking load): only
  // realtimeSinceStartup moves on. Negative values are ignored. For tests and the runner.
  static void AdvanceRealtime(double seconds);

  static float timeScale();
  // Negative values are stored as 0.
  static void setTimeScale(float value);

  static float fixedDeltaTime();
  // Values at or below 0 are ignored (the engine rejects them too).
  static void setFixedDeltaTime(float value);
  static float fixedTime();
  static bool inFixedTimeStep();

  // The cap on one frame's unscaled delta time (default 1/3 s).
  static float maximumDeltaTime();
  static void setMaximumDeltaTime(float value);

  // Above 0, every frame lasts exactly 1 / captureFramerate seconds whatever the frame rate.
  static int captureFramerate();
  static void setCaptureFramerate(int value);

  // Frames completed: 0 during the first frame.
  static int frameCount();

  static void Reset();

  // time() and realtimeSinceStartup() at full precision, for due times.
  static double timeAsDouble();
  static double realtimeAsDouble();

  // Driven by the player.
  static void BeginFrame(double unscaledInterval);
  // True while another fixed step is due; enters it (fixedTime advances).
  static bool BeginFixedStep();
  static void EndFixedSteps();
  static void EndFrame();
  static void MarkLevelLoaded();
};

}  // namespace engine
