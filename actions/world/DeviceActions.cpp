/*
 * Reads the device's sensors, touches and location service and turns them into variable values and
 * state machine events. Several actions share one path: OnEnter hands DoWork and the everyFrame
 * flag to EveryFrame::Enter, and OnUpdate repeats DoWork. Others work only in OnUpdate, or do one
 * step in OnEnter and finish. The touch actions loop over the current touches, drop those that
 * fail the finger filter, and write their results before sending an event. Location runs in
 * stages: the service must be started and running before its data can be read, and the longitude,
 * latitude, altitude vector read there has the layout the map projection takes. The last function
 * makes the types and their fields known to the registry.
 */
#include "actions/world/DeviceActions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/foundation/TextParams.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "core/FsmTime.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/player/Debug.h"
#include "engine/player/Screen.h"
#include "engine/player/SystemInfo.h"
#include "engine/player/Time.h"
#include "engine/player/iOSDevice.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {
namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector3;

// The touch passes the finger filter: no filter given, or the touch's finger.
bool Passes(const Var<FsmInt>& fingerId, const Touch& touch) {
  // The order of the two tests matters: the filter's value is read only once it is known to be
  // given.
  return !Given(fingerId) || fingerId->Value == touch.fingerId;
}

// The event of the touch's phase; none for a phase outside the five.
const EventPtr* PhaseEvent(TouchPhase phase, const EventPtr& began, const EventPtr& moved,
                           const EventPtr& stationary, const EventPtr& ended, const EventPtr& canceled) {
  // Returns the address of the caller's event slot, not the event, so two cases stay apart: a null
  // pointer means a phase outside the five, while a pointer to an empty EventPtr means a known
  // phase with no event set. TouchObjectEvent relies on this, as it skips the first case but still
  // writes results in the second. The pointer refers to the arguments passed in, so it must not
  // outlive them.
  switch (phase) {
    case TouchPhase::Began: return &began;
    case TouchPhase::Moved: return &moved;
    case TouchPhase::Stationary: return &stationary;
    case TouchPhase::Ended: return &ended;
    case TouchPhase::Canceled: return &canceled;
  }
  return nullptr;
}

}  // namespace

// ---- orientation, shake, vibration, movie -------------------------------------------------

void DeviceOrientationEvent::Reset() {
  orientation = engine::DeviceOrientation::Portrait;
  sendEvent = nullptr;
  everyFrame = false;
}
// The flag has its effect only through EveryFrame::Enter; OnUpdate repeats the work without
// looking at it.
void DeviceOrientationEvent::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void DeviceOrientationEvent::OnUpdate() { DoWork(); }
void DeviceOrientationEvent::DoWork() {
  // Tests the current orientation, not a change of it, so the event is sent again on each pass for
  // as long as the device stays in that orientation.
  if (Input::deviceOrientation() == orientation) SendIfSet(*this, sendEvent);
}

void DeviceShakeEvent::Reset() {
  shakeThreshold = 3.0f;
  sendEvent = nullptr;
}
// Has no OnEnter and does not finish itself, so it goes on watching, and one shake that lasts
// several updates can send the event several times.
void DeviceShakeEvent::OnUpdate() {
  const Vector3 a = Input::acceleration();
  const float threshold = ValueOf(shakeThreshold);
  // Compares squares, which avoids a square root. With the default threshold of 3 the sum must
  // exceed 9: an acceleration of (2, 2, 1) gives exactly 9 and sends nothing, (3, 1, 0) gives 10
  // and does.
  if (a.x * a.x + a.y * a.y + a.z * a.z > threshold * threshold) SendIfSet(*this, sendEvent);
}

void DeviceVibrate::OnEnter() {
  engine::Handheld::Vibrate();
  Finish();
}

void DevicePlayFullScreenMovie::Reset() {
  moviePath = std::string();
  fadeColor = engine::Color::black();
  controlMode = engine::FullScreenMovieControlMode::Full;
  scalingMode = engine::FullScreenMovieScalingMode::AspectFit;
}
void DevicePlayFullScreenMovie::OnEnter() {
  engine::Handheld::PlayFullScreenMovie(TextRef(moviePath), ValueOf(fadeColor), controlMode, scalingMode);
}

// ---- acceleration and roll ----------------------------------------------------------------

void GetDeviceAcceleration::Reset() {
  vectorResult = NoneVar<FsmVector3>();
  xResult = NoneVar<FsmFloat>();
  yResult = NoneVar<FsmFloat>();
  zResult = NoneVar<FsmFloat>();
  multiplier = 1.0f;
  everyFrame = false;
}
void GetDeviceAcceleration::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void GetDeviceAcceleration::OnUpdate() { DoWork(); }
void GetDeviceAcceleration::DoWork() {
  Vector3 v(Input::acceleration().x, Input::acceleration().y, Input::acceleration().z);
  // The scaling comes before the vector and its components are stored, so all four results agree:
  // (0.5, -1, 0) with multiplier 2 is stored as (1, -2, 0). Without a multiplier the raw reading
  // is kept.
  if (Given(multiplier)) v = v * multiplier->Value;
  SetResult(vectorResult, v);
  SetResult(xResult, v.x);
  SetResult(yResult, v.y);
  SetResult(zResult, v.z);
}

void GetDeviceRoll::Reset() {
  baseOrientation = RollBaseOrientation::LandscapeLeft;
  angleResult = NoneVar<FsmFloat>();
  limitAngle = NoneVar<FsmFloat>();
  smoothing = 5.0f;
  // On by default because smoothing covers only a share of the way in each pass; a single pass
  // would stop short of the measured angle.
  everyFrame = true;
}
void GetDeviceRoll::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void GetDeviceRoll::OnUpdate() { DoWork(); }
void GetDeviceRoll::DoWork() {
  const float x = Input::acceleration().x;
  const float y = Input::acceleration().y;
  float angle = 0.0f;
  // Each base orientation picks the axes so that the angle is 0 when the acceleration points along
  // that orientation's own axis: (0, -1) for Portrait, (-1, 0) for LandscapeLeft and (1, 0) for
  // LandscapeRight. Using atan2 keeps the sign over the full turn and copes with a zero component.
  switch (baseOrientation) {
    case RollBaseOrientation::Portrait: angle = -std::atan2(x, -y); break;
    case RollBaseOrientation::LandscapeLeft: angle = std::atan2(y, -x); break;
    case RollBaseOrientation::LandscapeRight: angle = -std::atan2(y, x); break;
  }
  if (Given(limitAngle)) angle = std::clamp(angle * 57.29578f, -limitAngle->Value, limitAngle->Value);
  const float smooth = ValueOf(smoothing);
  // The share of the way covered grows with the frame time, so the speed depends little on the
  // frame rate: smoothing 5 at a frame of 0.02 s moves 0.1 of the way from the last angle to the
  // new one. Zero or negative smoothing passes the new angle straight through.
  if (smooth > 0.0f) angle = engine::Mathf::LerpAngle(lastAngle, angle, smooth * engine::Time::deltaTime());
  // Keeps the smoothed angle, not the measured one, as the next pass must go on from where this
  // one stopped.
  lastAngle = angle;
  SetResult(angleResult, angle);
}

void GetIPhoneSettings::Reset() {
  screenCanDarken = NoneVar<FsmBool>();
  uniqueIdentifier = NoneVar<FsmString>();
  name = NoneVar<FsmString>();
  model = NoneVar<FsmString>();
  systemName = NoneVar<FsmString>();
  generation = NoneVar<FsmString>();
}
void GetIPhoneSettings::OnEnter() {
  // True for a positive sleep timeout only; zero and negative values give false.
  SetResult(screenCanDarken, engine::Screen::sleepTimeout() > 0);
  SetText(uniqueIdentifier, engine::SystemInfo::deviceUniqueIdentifier());
  SetText(name, engine::SystemInfo::deviceName());
  SetText(model, engine::SystemInfo::deviceModel());
  SetText(systemName, engine::SystemInfo::operatingSystem());
  SetText(generation, engine::iOS::DeviceGenerationName(engine::iOS::Device::generation()));
  Finish();
}

// ---- touch reading ------------------------------------------------------------------------

void GetTouchCount::Reset() {
  countResult = NoneVar<FsmInt>();
  everyFrame = false;
}
void GetTouchCount::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void GetTouchCount::OnUpdate() { DoWork(); }
// Writes 0 as well when there are no touches, unlike GetTouchInfo, which leaves its results alone
// in that case.
void GetTouchCount::DoWork() { SetResult(countResult, Input::touchCount()); }

void GetTouchInfo::Reset() {
  fingerId = NoneVar<FsmInt>();
  normalize = true;
  positionResult = NoneVar<FsmVector3>();
  xResult = NoneVar<FsmFloat>();
  yResult = NoneVar<FsmFloat>();
  deltaPositionResult = NoneVar<FsmVector3>();
  deltaXResult = NoneVar<FsmFloat>();
  deltaYResult = NoneVar<FsmFloat>();
  deltaTimeResult = NoneVar<FsmFloat>();
  tapCountResult = NoneVar<FsmInt>();
  everyFrame = true;
}
void GetTouchInfo::OnEnter() {
  // The screen size is read once per entry and must be set before EveryFrame::Enter, since DoWork
  // divides by it when normalizing. A size that changes while the state is active is picked up at
  // the next entry.
  screenWidth_ = static_cast<float>(engine::Screen::width());
  screenHeight_ = static_cast<float>(engine::Screen::height());
  EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); });
}
void GetTouchInfo::OnUpdate() { DoWork(); }
void GetTouchInfo::DoWork() {
  const int count = Input::touchCount();
  // With no touches the results keep the values of the last touch that was read.
  if (count == 0) return;
  const bool norm = ValueOf(normalize);
  // The loop does not stop at the first match. Without a finger filter each touch overwrites the
  // results of the one before, so the last touch in the list is the one that remains.
  for (int i = 0; i < count; ++i) {
    const Touch touch = Input::GetTouch(i);
    if (!Passes(fingerId, touch)) continue;
    // Normalized positions are fractions of the screen: x 480 on a screen 1920 wide gives 0.25.
    // The movement below is scaled by the same sizes, so both can be combined.
    const float x = norm ? touch.position.x / screenWidth_ : touch.position.x;
    const float y = norm ? touch.position.y / screenHeight_ : touch.position.y;
    SetResult(positionResult, Vector3(x, y, 0.0f));
    SetResult(xResult, x);
    SetResult(yResult, y);
    const float dx = norm ? touch.deltaPosition.x / screenWidth_ : touch.deltaPosition.x;
    const float dy = norm ? touch.deltaPosition.y / screenHeight_ : touch.deltaPosition.y;
    SetResult(deltaPositionResult, Vector3(dx, dy, 0.0f));
    SetResult(deltaXResult, dx);
    SetResult(deltaYResult, dy);
    SetResult(deltaTimeResult, touch.deltaTime);
    SetResult(tapCountResult, touch.tapCount);
  }
}

void TouchEvent::Reset() {
  fingerId = NoneVar<FsmInt>();
  touchPhase = TouchPhase::Began;
  sendEvent = nullptr;
  fingerIdResult = NoneVar<FsmInt>();
}
// Runs over all touches in each update and sends the event once for each touch that matches both
// finger and phase, so two fingers that begin in the same frame send it twice. The action does not
// finish itself.
void TouchEvent::OnUpdate() {
  const int count = Input::touchCount();
  for (int i = 0; i < count; ++i) {
    const Touch touch = Input::GetTouch(i);
    if (!Passes(fingerId, touch) || touch.phase != touchPhase) continue;
    // Stored before the event goes out, so that whatever reacts to the event finds the finger that
    // caused it.
    SetResult(fingerIdResult, touch.fingerId);
    SendIfSet(*this, sendEvent);
  }
}

void SwipeGestureEvent::Reset() {
  // A fraction of the screen diagonal, not a pixel count; OnEnter turns it into pixels.
  minimumSwipeDistance = 0.1f;
  swipeLeftEvent = swipeRightEvent = swipeUpEvent = swipeDownEvent = nullptr;
}
void SwipeGestureEvent::OnEnter() {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  screenDiagonal_ = std::sqrt(static_cast<float>(w * w + h * h));
  // Worked out once per entry, so a new minimum distance takes effect at the next entry. On a 1920
  // by 1080 screen the diagonal is about 2203 pixels, and the default 0.1 asks for a swipe of more
  // than about 220.
  minimumPixels_ = ValueOf(minimumSwipeDistance) * screenDiagonal_;
}
void SwipeGestureEvent::OnUpdate() {
  if (Input::touchCount() == 0) return;
  // Follows the first touch in the list only; further fingers play no part in the gesture.
  const Touch touch = Input::GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began:
      // Began records the start point and arms the test. Ended runs the test only when armed, so a
      // touch whose beginning was not seen here cannot count as a swipe, and both Ended and
      // Canceled disarm it for the next touch.
      touchStarted_ = true;
      touchStart_ = touch.position;
      break;
    case TouchPhase::Ended:
      if (touchStarted_) TestSwipe(touch);
      touchStarted_ = false;
      break;
    case TouchPhase::Canceled:
      touchStarted_ = false;
      break;
    // Movement in between is ignored: only the start and end points count, so a curved path is
    // judged by its straight line.
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      break;
  }
}
void SwipeGestureEvent::TestSwipe(const Touch& touch) {
  const engine::Vector2 end = touch.position;
  // The distance must be greater than the minimum; a swipe of exactly that length is dropped.
  if (!(engine::Vector2::Distance(touchStart_, end) > minimumPixels_)) return;
  const float dx = end.x - touchStart_.x;
  const float dy = end.y - touchStart_.y;
  // With dx as the first argument the angle is measured from straight up and grows clockwise: up
  // is 0, right 90, down 180 and left -90 degrees.
  const float angle = std::atan2(dx, dy) * 57.29578f;
  // Shifts the circle by 45 degrees so that each direction owns one quarter starting at a multiple
  // of 90, and adds 360 first so that fmod gets no negative value. Right becomes 45, down 135,
  // left 225, and up, 0 + 360 - 45, becomes 315. An exact diagonal belongs to the next quarter
  // clockwise: up-right gives 0 and counts as right.
  const float a = std::fmod(360.0f + angle - 45.0f, 360.0f);
  engine::Debug::Log(engine::rt::FormatSingle(a));
  if (a < 90.0f) SendIfSet(*this, swipeRightEvent);
  else if (a < 180.0f) SendIfSet(*this, swipeDownEvent);
  else if (a < 270.0f) SendIfSet(*this, swipeLeftEvent);
  else SendIfSet(*this, swipeUpEvent);
}

void TouchGUIEvent::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  fingerId = NoneVar<FsmInt>();
  touchBegan = touchMoved = touchStationary = touchEnded = touchCanceled = nullptr;
  fingerIdResult = NoneVar<FsmInt>();
  hitPointResult = NoneVar<FsmVector3>();
  normalizeHitPoint = false;
  offsetResult = NoneVar<FsmVector3>();
  relativeTo = TouchOffsetOrigin::Center;
  normalizeOffset = true;
  everyFrame = true;
}
void TouchGUIEvent::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void TouchGUIEvent::OnUpdate() { DoWork(); }
void TouchGUIEvent::DoWork() {
  const int count = Input::touchCount();
  // No touches means no events at all, not even the one for not touching, which needs a touch that
  // misses the element.
  if (count == 0) return;
  const engine::Ref<engine::GameObject> go = TargetOf(*this, gameObject);
  if (!go.exists()) return;
  // The element is looked up on each pass, texture first and text only if there is none, and kept
  // in a member because StoreOffset reads its rectangle. An object with neither is passed over
  // without an error.
  element_ = go->GetComponent<engine::GUITexture>();
  if (!element_.exists()) element_ = go->GetComponent<engine::GUIText>();
  if (!element_.exists()) return;
  for (int i = 0; i < count; ++i) {
    const Touch touch = Input::GetTouch(i);
    if (!Passes(fingerId, touch)) continue;
    Vector3 p(touch.position.x, touch.position.y, 0.0f);
    // The hit test and the start position below take the touch in pixels, so both have to come
    // before the optional division by the screen size.
    if (!element_->HitTest(p)) {
      // Sent for each touch that passes the filter but misses the element, so one pass can send it
      // for one finger and a phase event for another.
      SendIfSet(*this, notTouching);
      continue;
    }
    // Only a touch that begins on the element sets the start position; it stays in the member for
    // later passes, where the TouchStart origin measures from it.
    if (touch.phase == TouchPhase::Began) touchStartPosition_ = p;
    SetResult(fingerIdResult, touch.fingerId);
    if (ValueOf(normalizeHitPoint)) {
      p.x /= static_cast<float>(engine::Screen::width());
      p.y /= static_cast<float>(engine::Screen::height());
    }
    SetResult(hitPointResult, p);
    StoreOffset(p);
    // The results are already written at this point, so the event's receivers see this touch's
    // values. The loop then goes on to the next touch, which may overwrite them and send its own
    // event.
    if (const EventPtr* e = PhaseEvent(touch.phase, touchBegan, touchMoved, touchStationary, touchEnded, touchCanceled))
      SendIfSet(*this, *e);
  }
}
void TouchGUIEvent::StoreOffset(const Vector3& p) {
  // Skips the rectangle lookup when nobody wants the offset, and makes the direct write to Value
  // at the end possible. Called from DoWork only after element_ has been found to exist.
  if (!Given(offsetResult)) return;
  const engine::Rect r = element_->GetScreenRect();
  Vector3 offset;
  // TopLeft measures from the rectangle's x and y, Center from its middle, and TouchStart from the
  // stored start position, which does not use the rectangle.
  switch (relativeTo) {
    case TouchOffsetOrigin::TopLeft:
      offset.x = p.x - r.x;
      offset.y = p.y - r.y;
      break;
    case TouchOffsetOrigin::Center:
      offset = p - Vector3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f);
      break;
    case TouchOffsetOrigin::TouchStart:
      offset = p - touchStartPosition_;
      break;
  }
  // Turns the offset into fractions of the element's size. For a rectangle at x 100 with width
  // 200, a touch at pixel x 250 lies 50 from the center, stored as 0.25.
  if (ValueOf(normalizeOffset)) {
    offset.x /= r.width;
    offset.y /= r.height;
  }
  offsetResult->Value = offset;
}

void TouchObjectEvent::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  pickDistance = 100.0f;
  fingerId = NoneVar<FsmInt>();
  touchBegan = touchMoved = touchStationary = touchEnded = touchCanceled = nullptr;
  fingerIdResult = NoneVar<FsmInt>();
  hitPointResult = NoneVar<FsmVector3>();
  hitNormalResult = NoneVar<FsmVector3>();
}
void TouchObjectEvent::OnUpdate() {
  // The camera is needed to turn a touch into a ray. It is checked before the touch count, so a
  // scene without a main camera logs the error and ends the action even when nobody touches the
  // screen.
  const engine::Ref<engine::Camera> camera = engine::Camera::main();
  if (!camera.exists()) {
    LogError(std::string(texts::kNoMainCamera));
    Finish();
    return;
  }
  const int count = Input::touchCount();
  if (count == 0) return;
  const engine::Ref<engine::GameObject> go = TargetOf(*this, gameObject);
  if (!go.exists()) return;
  for (int i = 0; i < count; ++i) {
    const Touch touch = Input::GetTouch(i);
    if (!Passes(fingerId, touch)) continue;
    const engine::Ray ray = camera->ScreenPointToRay(Vector3(touch.position.x, touch.position.y, 0.0f));
    engine::RaycastHit hit;
    engine::Physics::Raycast(ray, hit, ValueOf(pickDistance));
    // The hit is handed to the state machine for each touch that is cast, before the target is
    // compared, so it can hold a hit on some other object.
    Fsm->SetRaycastHitInfo(hit);
    const engine::Ref<engine::Transform> hitTransform = hit.transform();
    // Only a hit on the target itself counts. A ray that hits nothing has no transform, and a hit
    // on a different object is passed over, so the loop moves on to the next touch.
    if (!hitTransform.exists() || !(hitTransform->gameObject() == go)) continue;
    const EventPtr* e = PhaseEvent(touch.phase, touchBegan, touchMoved, touchStationary, touchEnded, touchCanceled);
    if (e == nullptr) continue;
    SetResult(fingerIdResult, touch.fingerId);
    SetResult(hitPointResult, hit.point());
    SetResult(hitNormalResult, hit.normal());
    SendIfSet(*this, *e);
    // The first touch that hits the target with a known phase ends the pass, so at most one event
    // is sent per update, unlike TouchGUIEvent, which handles every touch.
    return;
  }
}

// ---- location -----------------------------------------------------------------------------

void StartLocationServiceUpdates::Reset() {
  maximumWait = 20.0f;
  desiredAccuracy = 10.0f;
  updateDistance = 10.0f;
  successEvent = failedEvent = nullptr;
}
void StartLocationServiceUpdates::OnEnter() {
  // Start only asks for the service; the outcome is polled in OnUpdate. The time is noted here so
  // that the maximum wait counts from entry.
  startTime_ = FsmClock::RealtimeSinceStartup();
  Input::location().Start(ValueOf(desiredAccuracy), ValueOf(updateDistance));
}
void StartLocationServiceUpdates::OnUpdate() {
  using Status = engine::LocationServiceStatus;
  const Status status = Input::location().status();
  // Stopped counts as a failure just like Failed. The wait is the difference of two clock readings
  // and must exceed the maximum: started at 12 with a wait of 20, the action still waits at 32 and
  // gives up after that. The maximum is read again in each update.
  if (status == Status::Failed || status == Status::Stopped ||
      FsmClock::RealtimeSinceStartup() - startTime_ > ValueOf(maximumWait)) {
    SendIfSet(*this, failedEvent);
    Finish();
  }
  if (Input::location().status() == Status::Running) {
    SendIfSet(*this, successEvent);
    Finish();
  }
}

void StopLocationServiceUpdates::OnEnter() {
  Input::location().Stop();
  Finish();
}

void GetLocationInfo::Reset() {
  longitude = NoneVar<FsmFloat>();
  latitude = NoneVar<FsmFloat>();
  altitude = NoneVar<FsmFloat>();
  horizontalAccuracy = NoneVar<FsmFloat>();
  verticalAccuracy = NoneVar<FsmFloat>();
  errorEvent = nullptr;
}
void GetLocationInfo::OnEnter() {
  const engine::LocationService& service = Input::location();
  // Without a running service there is no position to read, so the results keep their old values
  // and only the error event is sent. Either way the action finishes.
  if (service.status() != engine::LocationServiceStatus::Running) {
    SendIfSet(*this, errorEvent);
  } else {
    // Longitude is x, latitude y and altitude z. ProjectLocationToMap reads x and y in that same
    // order, so the two must be changed together.
    SetResult(positionResult,
              Vector3(service.lastData().longitude, service.lastData().latitude, service.lastData().altitude));
    SetResult(longitude, service.lastData().longitude);
    SetResult(latitude, service.lastData().latitude);
    SetResult(altitude, service.lastData().altitude);
    SetResult(horizontalAccuracy, service.lastData().horizontalAccuracy);
    SetResult(verticalAccuracy, service.lastData().verticalAccuracy);
  }
  Finish();
}

void ProjectLocationToMap::Reset() {
  location = NoneVar<FsmVector3>();
  projection = MapProjection::EquidistantCylindrical;
  minimumLongitude = -180.0f;
  maximumLongitude = 180.0f;
  minimumLatitude = -90.0f;
  maximumLatitude = 90.0f;
  mapX = 0.0f;
  mapY = 0.0f;
  mapWidth = 1.0f;
  mapHeight = 1.0f;
  projectedXResult = NoneVar<FsmFloat>();
  projectedYResult = NoneVar<FsmFloat>();
  normalized = true;
  everyFrame = false;
}
void ProjectLocationToMap::OnEnter() {
  // Without a location there is nothing to project, so the action ends at once, even when set to
  // run every frame.
  if (!Given(location)) {
    Finish();
    return;
  }
  EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); });
}
void ProjectLocationToMap::OnUpdate() { DoWork(); }
void ProjectLocationToMap::DoWork() {
  // Repeated here because OnUpdate calls DoWork without passing through the check in OnEnter.
  if (!Given(location)) return;
  const Vector3 l = location->Value;
  const float minLon = ValueOf(minimumLongitude), maxLon = ValueOf(maximumLongitude);
  const float minLat = ValueOf(minimumLatitude), maxLat = ValueOf(maximumLatitude);
  x_ = engine::Mathf::Clamp(l.x, minLon, maxLon);
  y_ = engine::Mathf::Clamp(l.y, minLat, maxLat);
  // Mercator height of a latitude: ln(tan(45° + lat / 2)), with 0.7853982 as 45 degrees in radians
  // and 0.017453292 turning degrees into radians. The equator gives ln(1) = 0. The formula grows
  // without bound towards the poles, so latitudes are held within 85 degrees either side.
  auto mercator = [](float latitude) {
    const float lat = engine::Mathf::Clamp(latitude, -85.0f, 85.0f);
    return std::log(std::tan(0.7853982f + lat * 0.017453292f * 0.5f));
  };
  switch (projection) {
    case MapProjection::EquidistantCylindrical:
      // Maps each range evenly onto 0 to 1: with the default limits longitude 90 gives 270 / 360 =
      // 0.75 and latitude 45 gives 135 / 180 = 0.75.
      x_ = (x_ - minLon) / (maxLon - minLon);
      y_ = (y_ - minLat) / (maxLat - minLat);
      break;
    case MapProjection::Mercator:
      x_ = (x_ - minLon) / (maxLon - minLon);
      // The heights of both limits pass through the same function, so the result is again a share
      // of the map. The default limits of -90 and 90 are both held at 85, and the equator lands at
      // 0.5.
      y_ = (mercator(l.y) - mercator(minLat)) / (mercator(maxLat) - mercator(minLat));
      break;
  }
  // Scales the share to the map's size. With mapX at 0, a share of 0.75 on a map of width 0.5
  // gives 0.375; with normalized off, a screen 1920 wide turns that into 720 pixels.
  x_ *= ValueOf(mapWidth);
  y_ *= ValueOf(mapHeight);
  const bool norm = ValueOf(normalized);
  SetResult(projectedXResult, ValueOf(mapX) + (norm ? x_ : x_ * static_cast<float>(engine::Screen::width())));
  SetResult(projectedYResult, ValueOf(mapY) + (norm ? y_ : y_ * static_cast<float>(engine::Screen::height())));
}

// ---- registration -------------------------------------------------------------------------

void RegisterDeviceActions(engine::rt::TypeRegistry& reg) {
  // Each field is registered under its name as a string, tied to the member pointer. A renamed or
  // added field needs its line here changed as well, since the compiler does not check the string
  // against the member.
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto device = ActionCategoryAttribute(ActionCategory::Device);
  // Passed for the fields that receive results, which marks them as variables to write to; inputs
  // such as filters, limits and flags are registered without it.
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  // The names given to the enum values are independent of the C++ enumerators, so a new value has
  // to be added here too before the registry knows it.
  reg.type<RollBaseOrientation>(ns, "RollBaseOrientation")
      .value("Portrait", RollBaseOrientation::Portrait)
      .value("LandscapeLeft", RollBaseOrientation::LandscapeLeft)
      .value("LandscapeRight", RollBaseOrientation::LandscapeRight);
  reg.type<TouchOffsetOrigin>(ns, "TouchOffsetOrigin")
      .value("TopLeft", TouchOffsetOrigin::TopLeft)
      .value("Center", TouchOffsetOrigin::Center)
      .value("TouchStart", TouchOffsetOrigin::TouchStart);
  reg.type<MapProjection>(ns, "MapProjection")
      .value("EquidistantCylindrical", MapProjection::EquidistantCylindrical)
      .value("Mercator", MapProjection::Mercator);

  reg.type<DeviceOrientationEvent>(ns, "DeviceOrientationEvent")
      .base<FsmStateAction>()
      .attributes(device)
      .field("orientation", &DeviceOrientationEvent::orientation)
      .field("sendEvent", &DeviceOrientationEvent::sendEvent)
      .field("everyFrame", &DeviceOrientationEvent::everyFrame);
  reg.type<DeviceShakeEvent>(ns, "DeviceShakeEvent")
      .base<FsmStateAction>()
      .attributes(device)
      .field("shakeThreshold", &DeviceShakeEvent::shakeThreshold)
      .field("sendEvent", &DeviceShakeEvent::sendEvent);
  reg.type<DeviceVibrate>(ns, "DeviceVibrate").base<FsmStateAction>().attributes(device);
  reg.type<DevicePlayFullScreenMovie>(ns, "DevicePlayFullScreenMovie")
      .base<FsmStateAction>()
      .attributes(device)
      .field("moviePath", &DevicePlayFullScreenMovie::moviePath)
      .field("fadeColor", &DevicePlayFullScreenMovie::fadeColor)
      .field("controlMode", &DevicePlayFullScreenMovie::controlMode)
      .field("scalingMode", &DevicePlayFullScreenMovie::scalingMode);
  reg.type<GetDeviceAcceleration>(ns, "GetDeviceAcceleration")
      .base<FsmStateAction>()
      .attributes(device)
      .field("vectorResult", &GetDeviceAcceleration::vectorResult, store)
      .field("xResult", &GetDeviceAcceleration::xResult, store)
      .field("yResult", &GetDeviceAcceleration::yResult, store)
      .field("zResult", &GetDeviceAcceleration::zResult, store)
      .field("multiplier", &GetDeviceAcceleration::multiplier)
      .field("everyFrame", &GetDeviceAcceleration::everyFrame);
  reg.type<GetDeviceRoll>(ns, "GetDeviceRoll")
      .base<FsmStateAction>()
      .attributes(device)
      .field("baseOrientation", &GetDeviceRoll::baseOrientation)
      .field("angleResult", &GetDeviceRoll::angleResult, store)
      .field("limitAngle", &GetDeviceRoll::limitAngle)
      .field("smoothing", &GetDeviceRoll::smoothing)
      .field("everyFrame", &GetDeviceRoll::everyFrame);
  reg.type<GetIPhoneSettings>(ns, "GetIPhoneSettings")
      .base<FsmStateAction>()
      .attributes(device)
      .field("screenCanDarken", &GetIPhoneSettings::screenCanDarken, store)
      .field("uniqueIdentifier", &GetIPhoneSettings::uniqueIdentifier, store)
      .field("name", &GetIPhoneSettings::name, store)
      .field("model", &GetIPhoneSettings::model, store)
      .field("systemName", &GetIPhoneSettings::systemName, store)
      .field("generation", &GetIPhoneSettings::generation, store);
  reg.type<GetTouchCount>(ns, "GetTouchCount")
      .base<FsmStateAction>()
      .attributes(device)
      .field("countResult", &GetTouchCount::countResult, store)
      .field("everyFrame", &GetTouchCount::everyFrame);
  reg.type<GetTouchInfo>(ns, "GetTouchInfo")
      .base<FsmStateAction>()
      .attributes(device)
      .field("fingerId", &GetTouchInfo::fingerId)
      .field("normalize", &GetTouchInfo::normalize)
      .field("positionResult", &GetTouchInfo::positionResult, store)
      .field("xResult", &GetTouchInfo::xResult, store)
      .field("yResult", &GetTouchInfo::yResult, store)
      .field("deltaPositionResult", &GetTouchInfo::deltaPositionResult, store)
      .field("deltaXResult", &GetTouchInfo::deltaXResult, store)
      .field("deltaYResult", &GetTouchInfo::deltaYResult, store)
      .field("deltaTimeResult", &GetTouchInfo::deltaTimeResult, store)
      .field("tapCountResult", &GetTouchInfo::tapCountResult, store)
      .field("everyFrame", &GetTouchInfo::everyFrame);
  reg.type<TouchEvent>(ns, "TouchEvent")
      .base<FsmStateAction>()
      .attributes(device)
      .field("fingerId", &TouchEvent::fingerId)
      .field("touchPhase", &TouchEvent::touchPhase)
      .field("sendEvent", &TouchEvent::sendEvent)
      .field("fingerIdResult", &TouchEvent::fingerIdResult, store);
  reg.type<SwipeGestureEvent>(ns, "SwipeGestureEvent")
      .base<FsmStateAction>()
      .attributes(device)
      .field("minimumSwipeDistance", &SwipeGestureEvent::minimumSwipeDistance)
      .field("swipeLeftEvent", &SwipeGestureEvent::swipeLeftEvent)
      .field("swipeRightEvent", &SwipeGestureEvent::swipeRightEvent)
      .field("swipeUpEvent", &SwipeGestureEvent::swipeUpEvent)
      .field("swipeDownEvent", &SwipeGestureEvent::swipeDownEvent);
  // Only the settings and results are registered. Working state such as element_ and
  // touchStartPosition_ stays private to the action.
  reg.type<TouchGUIEvent>(ns, "TouchGUIEvent")
      .base<FsmStateAction>()
      .attributes(device)
      .field("gameObject", &TouchGUIEvent::gameObject)
      .field("fingerId", &TouchGUIEvent::fingerId)
      .field("touchBegan", &TouchGUIEvent::touchBegan)
      .field("touchMoved", &TouchGUIEvent::touchMoved)
      .field("touchStationary", &TouchGUIEvent::touchStationary)
      .field("touchEnded", &TouchGUIEvent::touchEnded)
      .field("touchCanceled", &TouchGUIEvent::touchCanceled)
      .field("notTouching", &TouchGUIEvent::notTouching)
      .field("fingerIdResult", &TouchGUIEvent::fingerIdResult, store)
      .field("hitPointResult", &TouchGUIEvent::hitPointResult, store)
      .field("normalizeHitPoint", &TouchGUIEvent::normalizeHitPoint)
      .field("offsetResult", &TouchGUIEvent::offsetResult, store)
      .field("relativeTo", &TouchGUIEvent::relativeTo)
      .field("normalizeOffset", &TouchGUIEvent::normalizeOffset)
      .field("everyFrame", &TouchGUIEvent::everyFrame);
  reg.type<TouchObjectEvent>(ns, "TouchObjectEvent")
      .base<FsmStateAction>()
      .attributes(device)
      .field("gameObject", &TouchObjectEvent::gameObject)
      .field("pickDistance", &TouchObjectEvent::pickDistance)
      .field("fingerId", &TouchObjectEvent::fingerId)
      .field("touchBegan", &TouchObjectEvent::touchBegan)
      .field("touchMoved", &TouchObjectEvent::touchMoved)
      .field("touchStationary", &TouchObjectEvent::touchStationary)
      .field("touchEnded", &TouchObjectEvent::touchEnded)
      .field("touchCanceled", &TouchObjectEvent::touchCanceled)
      .field("fingerIdResult", &TouchObjectEvent::fingerIdResult, store)
      .field("hitPointResult", &TouchObjectEvent::hitPointResult, store)
      .field("hitNormalResult", &TouchObjectEvent::hitNormalResult, store);
  // The start time is left out, as it is set anew at each entry and is no setting.
  reg.type<StartLocationServiceUpdates>(ns, "StartLocationServiceUpdates")
      .base<FsmStateAction>()
      .attributes(device)
      .field("maximumWait", &StartLocationServiceUpdates::maximumWait)
      .field("desiredAccuracy", &StartLocationServiceUpdates::desiredAccuracy)
      .field("updateDistance", &StartLocationServiceUpdates::updateDistance)
      .field("successEvent", &StartLocationServiceUpdates::successEvent)
      .field("failedEvent", &StartLocationServiceUpdates::failedEvent);
  reg.type<StopLocationServiceUpdates>(ns, "StopLocationServiceUpdates").base<FsmStateAction>().attributes(device);
  reg.type<GetLocationInfo>(ns, "GetLocationInfo")
      .base<FsmStateAction>()
      .attributes(device)
      .field("positionResult", &GetLocationInfo::positionResult, store)
      .field("longitude", &GetLocationInfo::longitude, store)
      .field("latitude", &GetLocationInfo::latitude, store)
      .field("altitude", &GetLocationInfo::altitude, store)
      .field("horizontalAccuracy", &GetLocationInfo::horizontalAccuracy, store)
      .field("verticalAccuracy", &GetLocationInfo::verticalAccuracy, store)
      .field("errorEvent", &GetLocationInfo::errorEvent);
  reg.type<ProjectLocationToMap>(ns, "ProjectLocationToMap")
      .base<FsmStateAction>()
      .attributes(device)
      .field("location", &ProjectLocationToMap::location)
      .field("projection", &ProjectLocationToMap::projection)
      .field("minimumLongitude", &ProjectLocationToMap::minimumLongitude)
      .field("maximumLongitude", &ProjectLocationToMap::maximumLongitude)
      .field("minimumLatitude", &ProjectLocationToMap::minimumLatitude)
      .field("maximumLatitude", &ProjectLocationToMap::maximumLatitude)
      .field("mapX", &ProjectLocationToMap::mapX)
      .field("mapY", &ProjectLocationToMap::mapY)
      .field("mapWidth", &ProjectLocationToMap::mapWidth)
      .field("mapHeight", &ProjectLocationToMap::mapHeight)
      .field("projectedXResult", &ProjectLocationToMap::projectedXResult, store)
      .field("projectedYResult", &ProjectLocationToMap::projectedYResult, store)
      .field("normalized", &ProjectLocationToMap::normalized)
      .field("everyFrame", &ProjectLocationToMap::everyFrame);
}

}  // namespace ludomat::actions
