/*
 * Registers the XML types in one call and ties their shared static state to the engine reset.
 */
#include "addons/data/XmlModule.h"

#include "addons/data/XmlActionBases.h"
#include "addons/data/XmlEditActions.h"
#include "addons/data/XmlProxy.h"
#include "addons/data/XmlQueryActions.h"
#include "addons/data/XmlUtils.h"
#include "engine/player/Engine.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::data {

void RegisterXmlTypes(engine::rt::TypeRegistry& reg) {
  static const int resetHook = engine::Engine::AddResetHook([] {
    VetrixXmlUtils::Clear();
    // The switch is static, so without this line a switch-off would outlast the reset.
    VetrixXmlProxy::eventsEnabled = true;
  });
  (void)resetHook;
  RegisterXmlProxyTypes(reg);
  RegisterXmlBaseTypes(reg);
  RegisterXmlQueryActions(reg);
  RegisterXmlEditActions(reg);
}

}  // namespace ludomat::data
