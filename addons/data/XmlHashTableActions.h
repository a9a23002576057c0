#pragma once
// HashTableFromXmlNode: the attributes (under the attribute marker and their name) and the
// child nodes (under their names) of an XML source's node, each text read as the type its
// name is listed with, written into a hash-table proxy's table. A node without attributes
// (a text or comment node) reads as having none.

#include <memory>

#include "actions/foundation/CompareHelpers.h"
#include "addons/collections/CollectionsActions.h"
#include "addons/data/XmlActionBases.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::data {

class HashTableFromXmlNode final : public collections::HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = actions::NoneVar<FsmString>();
  std::shared_ptr<XmlSource> xmlSource;
  std::shared_ptr<XmlPropertiesTypes> storeProperties = std::make_shared<XmlPropertiesTypes>();
  std::shared_ptr<FsmEvent> successEvent;
  std::shared_ptr<FsmEvent> failureEvent;
  void Reset() override;
  void OnEnter() override;

 private:
  bool ReadNode();
};

void RegisterXmlHashTableActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::data
