/*
 * Hands one type registry to the registration function of each part of the add-on, so a single
 * call makes the proxies, the action bases and the actions known. The order runs from the types
 * others build on to the types that use them, and the registry is passed on by reference.
 */
#include "addons/collections/CollectionsModule.h"

#include "addons/collections/ArrayListAccessActions.h"
#include "addons/collections/ArrayListEditActions.h"
#include "addons/collections/ArrayListGameObjectActions.h"
#include "addons/collections/ArrayListMeshScreenTextActions.h"
#include "addons/collections/ArrayListOrderActions.h"
#include "addons/collections/ArrayListSearchActions.h"
#include "addons/collections/ArrayListStatisticsActions.h"
#include "addons/collections/CollectionProxyActions.h"
#include "addons/collections/CollectionsActions.h"
#include "addons/collections/HashTableEditActions.h"
#include "addons/collections/HashTableReadActions.h"
#include "addons/collections/LudomatCollectionProxy.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::collections {

void RegisterCollectionTypes(engine::rt::TypeRegistry& reg) {
  RegisterCollectionProxyTypes(reg);
  // Stands ahead of the families because their registrations name a base class, as the hash-table
  // ones do with HashTableActions.
  RegisterCollectionActionBases(reg);
  // Action families, one line each.
  RegisterArrayListEditActions(reg);
  RegisterArrayListAccessActions(reg);
  RegisterArrayListSearchActions(reg);
  RegisterArrayListOrderActions(reg);
  RegisterCollectionProxyActions(reg);
  RegisterArrayListStatisticsActions(reg);
  RegisterArrayListGameObjectActions(reg);
  RegisterArrayListMeshScreenTextActions(reg);
  RegisterHashTableEditActions(reg);
  RegisterHashTableReadActions(reg);
}

}  // namespace ludomat::collections
