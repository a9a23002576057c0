#pragma once
// Array-list statistics: the average of the items, the largest and the smallest item and
// the item nearest to a target value. All repeat every frame by default, with the proxy
// found on entry. The extremes measure each item by the result variable's kind (numbers
// by value, vectors by squared length, a rect by its area, a game object by the volume
// of its renderer's bounds, a text by its length) and keep the earliest of equal items;
// an empty list writes nothing and logs once per entry. The average and the nearest value
// take each item as a number (the runtime's general conversion).

#include <memory>
#include <vector>

#include "actions/foundation/CompareHelpers.h"
#include "addons/collections/CollectionsActions.h"
#include "core/FsmVariable.h"

namespace ludomat::collections {

class ArrayListGetAverageValue final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  bool everyFrame = true;
  Var<FsmFloat> averageValue;

  ArrayListGetAverageValue() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

  // Working state, registered as non-public fields.
 public:
  void DoWork();
  std::vector<float> values_;
};

// The largest (ArrayListGetMaxValue) or smallest (ArrayListGetMinValue) item.
class ArrayListExtremeValue : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  bool everyFrame = true;

  void OnEnter() override;
  void OnUpdate() override;
  std::string ErrorCheck() override;

 protected:
  explicit ArrayListExtremeValue(bool largest) : largest_(largest) {}
  void ResetExtreme();
  virtual const std::shared_ptr<FsmVariable>& Result() const = 0;
  virtual const Var<FsmInt>& ResultIndex() const = 0;

 private:
  void DoWork();
  bool largest_;
  bool loggedEmpty_ = false;
};

class ArrayListGetMaxValue final : public ArrayListExtremeValue {
 public:
  std::shared_ptr<FsmVariable> maximumValue;
  Var<FsmInt> maximumValueIndex;

  ArrayListGetMaxValue() : ArrayListExtremeValue(true) { Reset(); }
  void Reset() override;

 private:
  const std::shared_ptr<FsmVariable>& Result() const override { return maximumValue; }
  const Var<FsmInt>& ResultIndex() const override { return maximumValueIndex; }
};

class ArrayListGetMinValue final : public ArrayListExtremeValue {
 public:
  std::shared_ptr<FsmVariable> minimumValue;
  Var<FsmInt> minimumValueIndex;

  ArrayListGetMinValue() : ArrayListExtremeValue(false) { Reset(); }
  void Reset() override;

 private:
  const std::shared_ptr<FsmVariable>& Result() const override { return minimumValue; }
  const Var<FsmInt>& ResultIndex() const override { return minimumValueIndex; }
};

// Ties keep the earliest value; an empty list writes nothing.
class ArrayListGetNearestValue final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmFloat> value;
  bool everyFrame = true;
  Var<FsmInt> nearestIndex;
  Var<FsmFloat> nearestValue;

  ArrayListGetNearestValue() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

  // Working state, registered as non-public fields.
 public:
  void DoWork();
  std::vector<float> values_;
};

void RegisterArrayListStatisticsActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
