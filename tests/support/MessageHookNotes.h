/*
 * Funnels a family of typed callbacks into one stream of names: the overrides ignore their
 * argument, apart from the layer index, and hand a string to the pure virtual Note. A subclass
 * therefore writes one method and can check which hooks ran and in what order. The class holds no
 * state, so where the names are kept is up to the subclass.
 */
#pragma once
// A base for test actions that record the forwarded-message hooks: each contact,
// joint-break, controller-hit and animator hook calls Note with the hook's name
// ("AnimatorIK <layer>" for the IK hook).

#include <memory>
#include <string>

#include "core/FsmStateAction.h"

namespace ludomat::testing {

class MessageHookNotes : public FsmStateAction {
 public:
  // The override keyword turns a changed signature in FsmStateAction into a compile error instead
  // of a hook that silently goes unrecorded.
  void DoCollisionEnter(const std::shared_ptr<engine::Collision>&) override { Note("CollisionEnter"); }
  void DoCollisionStay(const std::shared_ptr<engine::Collision>&) override { Note("CollisionStay"); }
  void DoCollisionExit(const std::shared_ptr<engine::Collision>&) override { Note("CollisionExit"); }
  void DoTriggerEnter(const engine::Ref<engine::Collider>&) override { Note("TriggerEnter"); }
  void DoTriggerStay(const engine::Ref<engine::Collider>&) override { Note("TriggerStay"); }
  void DoTriggerExit(const engine::Ref<engine::Collider>&) override { Note("TriggerExit"); }
  void DoParticleCollision(const engine::Ref<engine::GameObject>&) override { Note("ParticleCollision"); }
  void DoCollisionEnter2D(const std::shared_ptr<engine::Collision2D>&) override { Note("CollisionEnter2D"); }
  void DoCollisionStay2D(const std::shared_ptr<engine::Collision2D>&) override { Note("CollisionStay2D"); }
  void DoCollisionExit2D(const std::shared_ptr<engine::Collision2D>&) override { Note("CollisionExit2D"); }
  void DoTriggerEnter2D(const engine::Ref<engine::Collider2D>&) override { Note("TriggerEnter2D"); }
  void DoTriggerStay2D(const engine::Ref<engine::Collider2D>&) override { Note("TriggerStay2D"); }
  void DoTriggerExit2D(const engine::Ref<engine::Collider2D>&) override { Note("TriggerExit2D"); }
  void DoControllerColliderHit(const std::shared_ptr<engine::ControllerColliderHit>&) override {
    Note("ControllerColliderHit");
  }
  void DoJointBreak(float) override { Note("JointBreak"); }
  void DoJointBreak2D(const engine::Ref<engine::Joint2D>&) override { Note("JointBreak2D"); }
  void DoAnimatorMove() override { Note("AnimatorMove"); }
  // The number is part of the text, so layers 0 and 1 arrive as "AnimatorIK 0" and "AnimatorIK 1".
  void DoAnimatorIK(int layerIndex) override { Note("AnimatorIK " + std::to_string(layerIndex)); }

 protected:
  // The argument is a temporary that dies when the hook returns; keep a copy, not a reference.
  virtual void Note(const std::string& hook) = 0;
};

}  // namespace ludomat::testing
