#pragma once
// Device, touch and location actions: touches (count, details, phase events, swipes,
// touches on GUI elements and on 3D objects), the accelerometer (acceleration, roll,
// shake), the device orientation, vibration and full-screen movies, device information,
// and the location service (start, stop, read, project onto a map). Screen positions
// are in pixels, y up, as the engine gives them.

#include <memory>

#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/gui/GUIElement.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/player/Handheld.h"
#include "engine/player/Input.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

using EventPtr = std::shared_ptr<FsmEvent>;
using OwnerRefPtr = std::shared_ptr<FsmOwnerRef>;

// The device posture GetDeviceRoll measures the roll from.
enum class RollBaseOrientation : int { Portrait = 0, LandscapeLeft = 1, LandscapeRight = 2 };
// What TouchGUIEvent's offset is measured from.
enum class TouchOffsetOrigin : int { TopLeft = 0, Center = 1, TouchStart = 2 };
// The map projection of ProjectLocationToMap.
enum class MapProjection : int { EquidistantCylindrical = 0, Mercator = 1 };

// ---- orientation, shake, vibration, movie -------------------------------------------------

class DeviceOrientationEvent final : public FsmStateAction {
 public:
  engine::DeviceOrientation orientation = engine::DeviceOrientation::Portrait;
  EventPtr sendEvent;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// Update only: sends at every update while the acceleration's length exceeds the threshold.
class DeviceShakeEvent final : public FsmStateAction {
 public:
  Var<FsmFloat> shakeThreshold = 3.0f;
  EventPtr sendEvent;
  void Reset() override;
  void OnUpdate() override;
};

class DeviceVibrate final : public FsmStateAction {
 public:
  void OnEnter() override;
};

// Plays on entry and never finishes.
class DevicePlayFullScreenMovie final : public FsmStateAction {
 public:
  Var<FsmString> moviePath;
  Var<FsmColor> fadeColor;
  engine::FullScreenMovieControlMode controlMode = engine::FullScreenMovieControlMode::Full;
  engine::FullScreenMovieScalingMode scalingMode = engine::FullScreenMovieScalingMode::AspectFit;
  DevicePlayFullScreenMovie() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// ---- acceleration and roll ----------------------------------------------------------------

class GetDeviceAcceleration final : public FsmStateAction {
 public:
  Var<FsmVector3> vectorResult;
  Var<FsmFloat> xResult;
  Var<FsmFloat> yResult;
  Var<FsmFloat> zResult;
  Var<FsmFloat> multiplier;
  bool everyFrame = false;
  GetDeviceAcceleration() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// The roll angle in radians, or in degrees clamped to the limit angle when one is given,
// smoothed along the shorter arc from the last angle (kept across entries).
class GetDeviceRoll final : public FsmStateAction {
 public:
  RollBaseOrientation baseOrientation = RollBaseOrientation::LandscapeLeft;
  Var<FsmFloat> angleResult;
  Var<FsmFloat> limitAngle;
  Var<FsmFloat> smoothing;
  bool everyFrame = true;
  GetDeviceRoll() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

  float lastAngle = 0.0f;

 private:
  void DoWork();
};

class GetIPhoneSettings final : public FsmStateAction {
 public:
  Var<FsmBool> screenCanDarken;
  Var<FsmString> uniqueIdentifier;
  Var<FsmString> name;
  Var<FsmString> model;
  Var<FsmString> systemName;
  Var<FsmString> generation;
  GetIPhoneSettings() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// ---- touch reading ------------------------------------------------------------------------

class GetTouchCount final : public FsmStateAction {
 public:
  Var<FsmInt> countResult;
  bool everyFrame = false;
  GetTouchCount() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// Each touch that passes the finger filter overwrites the results, so the last one in the
// engine's order remains. The screen size used to normalise is read at entry.
class GetTouchInfo final : public FsmStateAction {
 public:
  Var<FsmInt> fingerId;
  Var<FsmBool> normalize;
  Var<FsmVector3> positionResult;
  Var<FsmFloat> xResult;
  Var<FsmFloat> yResult;
  Var<FsmVector3> deltaPositionResult;
  Var<FsmFloat> deltaXResult;
  Var<FsmFloat> deltaYResult;
  Var<FsmFloat> deltaTimeResult;
  Var<FsmInt> tapCountResult;
  bool everyFrame = true;
  GetTouchInfo() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
  float screenWidth_ = 0.0f;
  float screenHeight_ = 0.0f;
};

// Update only: for each touch in the phase (and passing the finger filter), its finger id
// to the result and the event.
class TouchEvent final : public FsmStateAction {
 public:
  Var<FsmInt> fingerId;
  engine::TouchPhase touchPhase = engine::TouchPhase::Began;
  EventPtr sendEvent;
  Var<FsmInt> fingerIdResult;
  TouchEvent() { Reset(); }
  void Reset() override;
  void OnUpdate() override;
};

// Watches the first touch: a touch that ends farther from where it began than the minimum
// distance (a fraction of the screen diagonal) sends the event of its direction, in
// 90-degree sectors centred on right, down, left and up (a diagonal goes clockwise).
class SwipeGestureEvent final : public FsmStateAction {
 public:
  Var<FsmFloat> minimumSwipeDistance;
  EventPtr swipeLeftEvent;
  EventPtr swipeRightEvent;
  EventPtr swipeUpEvent;
  EventPtr swipeDownEvent;
  SwipeGestureEvent() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void TestSwipe(const engine::Touch& touch);
  float screenDiagonal_ = 0.0f;
  float minimumPixels_ = 0.0f;
  bool touchStarted_ = false;
  engine::Vector2 touchStart_;
};

// Touches on the target's GUITexture (or GUIText): the phase event for a touch on the
// element, not touching for one beside it, with the hit point and its offset from the
// element's corner, centre or the touch's start.
class TouchGUIEvent final : public FsmStateAction {
 public:
  OwnerRefPtr gameObject;
  Var<FsmInt> fingerId;
  EventPtr touchBegan;
  EventPtr touchMoved;
  EventPtr touchStationary;
  EventPtr touchEnded;
  EventPtr touchCanceled;
  EventPtr notTouching;
  Var<FsmInt> fingerIdResult;
  Var<FsmVector3> hitPointResult;
  Var<FsmBool> normalizeHitPoint;
  Var<FsmVector3> offsetResult;
  TouchOffsetOrigin relativeTo = TouchOffsetOrigin::Center;
  Var<FsmBool> normalizeOffset;
  bool everyFrame = true;
  TouchGUIEvent() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
  void StoreOffset(const engine::Vector3& p);
  engine::Vector3 touchStartPosition_;
  engine::Ref<engine::GUIElement> element_;
};

// Update only: casts each touch's screen ray from the main camera; a hit on the target
// sends the phase event for the first such touch (the hit is the machine's last raycast
// hit, hit or not). Without a main camera it logs an error and finishes.
class TouchObjectEvent final : public FsmStateAction {
 public:
  OwnerRefPtr gameObject;
  Var<FsmFloat> pickDistance;
  Var<FsmInt> fingerId;
  EventPtr touchBegan;
  EventPtr touchMoved;
  EventPtr touchStationary;
  EventPtr touchEnded;
  EventPtr touchCanceled;
  Var<FsmInt> fingerIdResult;
  Var<FsmVector3> hitPointResult;
  Var<FsmVector3> hitNormalResult;
  TouchObjectEvent() { Reset(); }
  void Reset() override;
  void OnUpdate() override;
};

// ---- location -----------------------------------------------------------------------------

// Starts the service on entry; finishes from the update with the failed event (failed,
// stopped, or not running within the maximum wait of the kit clock) and/or the success
// event (running), in that order.
class StartLocationServiceUpdates final : public FsmStateAction {
 public:
  Var<FsmFloat> maximumWait;
  Var<FsmFloat> desiredAccuracy;
  Var<FsmFloat> updateDistance;
  EventPtr successEvent;
  EventPtr failedEvent;
  StartLocationServiceUpdates() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  float startTime_ = 0.0f;
};

class StopLocationServiceUpdates final : public FsmStateAction {
 public:
  void OnEnter() override;
};

class GetLocationInfo final : public FsmStateAction {
 public:
  Var<FsmVector3> positionResult;
  Var<FsmFloat> longitude;
  Var<FsmFloat> latitude;
  Var<FsmFloat> altitude;
  Var<FsmFloat> horizontalAccuracy;
  Var<FsmFloat> verticalAccuracy;
  EventPtr errorEvent;
  GetLocationInfo() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// A location (longitude, latitude) within the bounds onto a map rectangle, as fractions of
// the screen (normalized) or in pixels.
class ProjectLocationToMap final : public FsmStateAction {
 public:
  Var<FsmVector3> location;
  MapProjection projection = MapProjection::EquidistantCylindrical;
  Var<FsmFloat> minimumLongitude;
  Var<FsmFloat> maximumLongitude;
  Var<FsmFloat> minimumLatitude;
  Var<FsmFloat> maximumLatitude;
  Var<FsmFloat> mapX;
  Var<FsmFloat> mapY;
  Var<FsmFloat> mapWidth;
  Var<FsmFloat> mapHeight;
  Var<FsmFloat> projectedXResult;
  Var<FsmFloat> projectedYResult;
  Var<FsmBool> normalized;
  bool everyFrame = false;
  ProjectLocationToMap() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
  float x_ = 0.0f;
  float y_ = 0.0f;
};

void RegisterDeviceActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
