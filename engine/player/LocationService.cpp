/*
 * Advances the scripted location service lazily, with no update of its own per frame. Start only
 * records the frame to settle at; status, lastData, Start and Stop first call Settle, which moves
 * a due Initializing status on to the outcome. That is why status_ is mutable: a const reader may
 * complete the change.
 */
#include "engine/player/LocationService.h"

#include <algorithm>

#include "engine/player/Input.h"
#include "engine/player/Time.h"

namespace engine {

bool LocationService::isEnabledByUser() const { return enabledByUser_; }

void LocationService::Settle() const {
  Input::Sync();
  if (status_ == LocationServiceStatus::Initializing && Time::frameCount() >= settleFrame_) status_ = outcome_;
}

LocationServiceStatus LocationService::status() const {
  Settle();
  return status_;
}

LocationInfo LocationService::lastData() const {
  Settle();
  return lastData_;
}

void LocationService::Start(float desiredAccuracyInMeters, float updateDistanceInMeters) {
  // Settling first matters for a retry: a start already due to fail becomes Failed here, so this
  // call begins a new one instead of returning at the Initializing test.
  Settle();
  desiredAccuracy_ = desiredAccuracyInMeters;
  updateDistance_ = updateDistanceInMeters;
  if (!enabledByUser_) {
    status_ = LocationServiceStatus::Failed;
    return;
  }
  if (status_ == LocationServiceStatus::Initializing || status_ == LocationServiceStatus::Running) return;
  status_ = LocationServiceStatus::Initializing;
  // Started in frame 10 with startFrames_ at 3, the service settles in frame 13.
  settleFrame_ = Time::frameCount() + startFrames_;
}

void LocationService::Stop() {
  Settle();
  status_ = LocationServiceStatus::Stopped;
}

void LocationService::Configure(bool enabledByUser, int startFrames, LocationServiceStatus outcome) {
  enabledByUser_ = enabledByUser;
  startFrames_ = std::max(startFrames, 1);
  outcome_ = outcome == LocationServiceStatus::Failed ? LocationServiceStatus::Failed : LocationServiceStatus::Running;
}

void LocationService::ForceStatus(LocationServiceStatus value) { status_ = value; }

}  // namespace engine
