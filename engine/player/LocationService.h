#pragma once
// engine::LocationService (Input.location): the device's location service on a scripted
// timeline. The stand-in has no receiver: what the service does is set by the input queue
// (tests, or the runner's input script), frame by frame.
//
// Start moves a stopped or failed service to Initializing; it settles `startFrames`
// frames after the frame of the Start call (at least one) on the scripted outcome,
// Running or Failed. A user who has not enabled the service makes Start fail at once.
// Stop stops it at once. `lastData` is the latest scripted fix (zeros before any); a
// scripted status change (the signal is lost, the service stops) applies at its frame.

namespace engine {

enum class LocationServiceStatus : int { Stopped = 0, Initializing = 1, Running = 2, Failed = 3 };

struct LocationInfo {
  float latitude = 0.0f;
  float longitude = 0.0f;
  float altitude = 0.0f;
  float horizontalAccuracy = 0.0f;
  float verticalAccuracy = 0.0f;
  // Time.realtimeSinceStartup of the frame the fix arrived in.
  double timestamp = 0.0;
};

class LocationService {
 public:
  bool isEnabledByUser() const;
  LocationServiceStatus status() const;
  LocationInfo lastData() const;
  void Start(float desiredAccuracyInMeters = 10.0f, float updateDistanceInMeters = 10.0f);
  void Stop();
  // The settings of the last Start.
  float desiredAccuracyInMeters() const { return desiredAccuracy_; }
  float updateDistanceInMeters() const { return updateDistance_; }

  // ---- the scripted device (the input queue calls these at their frames) ----
  // How the next Start goes: the user's permission, the frames to settle and the outcome
  // (Running or Failed).
  void Configure(bool enabledByUser, int startFrames, LocationServiceStatus outcome);
  void SetLastData(const LocationInfo& fix) { lastData_ = fix; }
  void ForceStatus(LocationServiceStatus value);
  void Reset() { *this = LocationService(); }

 private:
  void Settle() const;

  bool enabledByUser_ = true;
  int startFrames_ = 1;
  LocationServiceStatus outcome_ = LocationServiceStatus::Running;
  mutable LocationServiceStatus status_ = LocationServiceStatus::Stopped;
  int settleFrame_ = 0;
  LocationInfo lastData_;
  float desiredAccuracy_ = 10.0f;
  float updateDistance_ = 10.0f;
};

}  // namespace engine
