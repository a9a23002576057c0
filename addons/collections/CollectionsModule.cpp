#include "addons/collections/CollectionsModule.h"

#include "addons/collections/CollectionsActions.h"
#include "addons/collections/LudomatCollectionProxy.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::collections {

void RegisterCollectionTypes(engine::rt::TypeRegistry& reg) {
  RegisterCollectionProxyTypes(reg);
  RegisterCollectionActionBases(reg);
  // Action families, one line each.
}

}  // namespace ludomat::collections
