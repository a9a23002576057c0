#pragma once
// Rectangle actions: read and write the fields of rectangle variables, and test a point
// against a rectangle or two rectangles for overlap, answering with events and a bool.
// Actions with an every-frame flag work on entry and finish unless it is set, then repeat
// at every update. Optional parameters start as None, as their reset gives them.

#include <memory>

#include "actions/foundation/CompareHelpers.h"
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
  Var<FsmRect> rectangle = NoneVar<FsmRect>();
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
  Var<FsmRect> rectangle = NoneVar<FsmRect>();
  Var<FsmFloat> x = NoneVar<FsmFloat>();
  Var<FsmFloat> y = NoneVar<FsmFloat>();
  Var<FsmFloat> width = NoneVar<FsmFloat>();
  Var<FsmFloat> height = NoneVar<FsmFloat>();
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class SetRectValue final : public EveryFrameAction<SetRectValue> {
 public:
  Var<FsmRect> rectangle = NoneVar<FsmRect>();
  Var<FsmRect> value;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// The minimum edges belong to the rectangle, the maximum edges do not; a negative width or
// height contains nothing. The given x and y replace the point's.
class RectContains final : public EveryFrameAction<RectContains> {
 public:
  Var<FsmRect> rectangle = NoneVar<FsmRect>();
  Var<FsmVector3> point = NoneVar<FsmVector3>();
  Var<FsmFloat> x = NoneVar<FsmFloat>();
  Var<FsmFloat> y = NoneVar<FsmFloat>();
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
  Var<FsmRect> firstRectangle = NoneVar<FsmRect>();
  Var<FsmRect> secondRectangle = NoneVar<FsmRect>();
  std::shared_ptr<FsmEvent> trueEvent;
  std::shared_ptr<FsmEvent> falseEvent;
  Var<FsmBool> storedResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

void RegisterRectActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
