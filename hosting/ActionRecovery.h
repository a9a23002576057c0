#pragma once
// Recovery of the stored values of an action whose class changed since it was stored: the
// stored parameters are matched with the class's current fields by name. A parameter whose
// kind is unchanged loads as usual; one whose stored kind is the plain forerunner of the
// field's variable kind (a float that became a float variable, a game object that became
// an owner reference, ...) is converted; arrays are rebuilt with the field's element type,
// element by element. Fields left unfilled keep the values the reset hook gave them and
// are reported.

#include <cstdint>
#include <memory>

#include "hosting/ParamDataType.h"

namespace engine::rt {
class Array;
class FieldInfo;
class Object;
class Type;
}  // namespace engine::rt

namespace ludomat {

class FsmStateAction;
class NamedVariable;
class StoredValueReader;
struct ActionParamContext;

class ActionRecovery {
 public:
  ActionRecovery() = delete;

  // Recovers stored action `index` into `action` (of class `type`); errors propagate.
  static void TryRecoverActionParams(ActionParamContext& context, StoredValueReader& reader,
                                     const engine::rt::Type& type, FsmStateAction& action, std::int32_t index);
  // A new unnamed variable of kind `to` holding the value stored at entry `index` as kind
  // `from`; none for a pair without conversion.
  static std::shared_ptr<engine::rt::Object> ConvertStoredParam(StoredValueReader& reader, ParamDataType from,
                                                               ParamDataType to, std::int32_t index);
};

}  // namespace ludomat
