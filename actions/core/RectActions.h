#pragma once
// Rectangle actions: read and write the fields of rectangle variables, and test a point
// against a rectangle or two rectangles for overlap, answering with events and a bool.
// Actions with an every-frame flag work on entry and finish unless it is set, then repeat
// at every update.

#include <memory>

#include "actions/foundation/EveryFrameAction.h"
#include "core/FsmEvent.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// Nothing when the rectangle is not given.
class GetRectFields final : public EveryFrameAction<GetRectFields> {
 public:
  Var<FsmRect> rectangle;
  Var<FsmFloat> storedX;
  Var<FsmFloat> storedY;
  Var<FsmFloat> storedWidth;
  Var<FsmFloat> storedHeight;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// Each given float replaces its field; nothing when the rectangle is not given.
class SetRectFields final : public EveryFrameAction<SetRectFields> {
 public:
  Var<FsmRect> rectangle;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmFloat> width;
  Var<FsmFloat> height;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class SetRectValue final : public EveryFrameAction<SetRectValue> {
 public:
  Var<FsmRect> rectangle;
  Var<FsmRect> value;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// The minimum edges belong to the rectangle, the maximum edges do not; a negative width or
// height contains nothing. The given x and y replace the point's.
class RectContains final : public EveryFrameAction<RectContains> {
 public:
  Var<FsmRect> rectangle;
  Var<FsmVector3> point;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  std::shared_ptr<FsmEvent> trueEvent;
  std::shared_ptr<FsmEvent> falseEvent;
  Var<FsmBool> storedResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// Both rectangles normalised first (negative sizes flipped); touching edges do not overlap.
class RectOverlaps final : public EveryFrameAction<RectOverlaps> {
 public:
  Var<FsmRect> firstRectangle;
  Var<FsmRect> secondRectangle;
  std::shared_ptr<FsmEvent> trueEvent;
  std::shared_ptr<FsmEvent> falseEvent;
  Var<FsmBool> storedResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

void RegisterRectActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
