#pragma once
// Follow operations: called once per frame, each moves a value part of the way towards a
// target that may change every frame. They add no tween and keep nothing between calls.
//
// Plain followers return the next value. Object followers read a game object's current
// value, take one critically damped smoothing step (the velocity starts at 0 on every
// call) towards the target from an argument table, and write the result; each has a
// short form with the target and a time. Tables are cleaned first (numbers to floats in
// the caller's table); a value of the wrong kind logs an engine error and changes nothing.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "tween/KinetraArgs.h"

namespace engine {
class GameObject;
}

namespace ludomat::tween {

float KinetraFloatUpdate(float current, float target, float speed);
engine::Vector2 KinetraVector2Update(const engine::Vector2& current, const engine::Vector2& target, float speed);
engine::Vector3 KinetraVector3Update(const engine::Vector3& current, const engine::Vector3& target, float speed);
engine::Rect KinetraRectUpdate(const engine::Rect& current, const engine::Rect& target, float speed);

// The smoothing step from `current` to `target` over smoothing time `smoothTime` and
// frame time `deltaTime`, starting at rest; the angle form takes the shorter way round.
float KinetraSmoothStep(float current, float target, float smoothTime, float deltaTime) noexcept;
float KinetraSmoothStepAngle(float current, float target, float smoothTime, float deltaTime) noexcept;

using GameObjectRef = engine::Ref<engine::GameObject>;

void KinetraColorUpdate(const GameObjectRef& target, const ArgsPtr& args);
void KinetraColorUpdate(const GameObjectRef& target, const engine::Color& color, float time);
void KinetraFadeUpdate(const GameObjectRef& target, const ArgsPtr& args);
void KinetraFadeUpdate(const GameObjectRef& target, float alpha, float time);
void KinetraAudioUpdate(const GameObjectRef& target, const ArgsPtr& args);
void KinetraAudioUpdate(const GameObjectRef& target, float volume, float pitch, float time);
void KinetraRotateUpdate(const GameObjectRef& target, const ArgsPtr& args);
void KinetraRotateUpdate(const GameObjectRef& target, const engine::Vector3& rotation, float time);
void KinetraScaleUpdate(const GameObjectRef& target, const ArgsPtr& args);
void KinetraScaleUpdate(const GameObjectRef& target, const engine::Vector3& scale, float time);
void KinetraMoveUpdate(const GameObjectRef& target, const ArgsPtr& args);
void KinetraMoveUpdate(const GameObjectRef& target, const engine::Vector3& position, float time);
void KinetraLookUpdate(const GameObjectRef& target, const ArgsPtr& args);
void KinetraLookUpdate(const GameObjectRef& target, const engine::Vector3& lookTarget, float time);

}  // namespace ludomat::tween
