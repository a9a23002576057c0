/*
 * Enters the sample components in the runtime's type registry, each under the save kit's shared
 * namespace with MonoBehaviour as its base. Every entry is one chained call that gives a type its
 * name and then ties field names to member pointers. The name strings are written apart from the
 * members, so renaming a C++ member leaves the registered name as it was.
 */
#include "savekit/samples/SampleModule.h"

#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/samples/SaveDemoPrefabManager.h"
#include "savekit/samples/SaveDemoRandomizer.h"
#include "savekit/samples/SaveDemoSceneSaver.h"
#include "savekit/samples/SaveDemoSpawner.h"
#include "savekit/samples/SaveDemoStubs.h"
#include "savekit/samples/SaveDemoWebTexture.h"
#include "savekit/samples/UniqueIdTag.h"

namespace ludomat::savekit::samples {

void RegisterSaveKitSamples(engine::rt::TypeRegistry& reg) {
  // One namespace for all the entries below, so the type names must differ from one another.
  const std::string_view ns = savekit::texts::kNamespace;
  reg.type<UniqueIdTag>(ns, "UniqueIdTag")
      .base<engine::MonoBehaviour>()
      .field("id", &UniqueIdTag::id)
      .field("prefabName", &UniqueIdTag::prefabName);
  reg.type<SaveDemoSpawner>(ns, "SaveDemoSpawner")
      .base<engine::MonoBehaviour>()
      .field("prefab", &SaveDemoSpawner::prefab)
      .field("fileName", &SaveDemoSpawner::fileName)
      .field("buttonColumn", &SaveDemoSpawner::buttonColumn)
      .field("spawned", &SaveDemoSpawner::spawned);
  reg.type<SaveDemoStubA>(ns, "SaveDemoStubA").base<engine::MonoBehaviour>();
  reg.type<SaveDemoStubB>(ns, "SaveDemoStubB").base<engine::MonoBehaviour>();
  reg.type<SaveDemoRandomizer>(ns, "SaveDemoRandomizer").base<engine::MonoBehaviour>();
  // Only the two lists held by each manager are fields; the current manager and the live instances
  // are process-wide state and are not registered.
  reg.type<SaveDemoPrefabManager>(ns, "SaveDemoPrefabManager")
      .base<engine::MonoBehaviour>()
      .field("sceneObjects", &SaveDemoPrefabManager::sceneObjects)
      .field("prefabs", &SaveDemoPrefabManager::prefabs);
  reg.type<SaveDemoSceneSaver>(ns, "SaveDemoSceneSaver")
      .base<engine::MonoBehaviour>()
      .field("sceneFile", &SaveDemoSceneSaver::sceneFile)
      .field("instanceFile", &SaveDemoSceneSaver::instanceFile);
  reg.type<SaveDemoWebTexture>(ns, "SaveDemoWebTexture")
      .base<engine::MonoBehaviour>()
      .field("download", &SaveDemoWebTexture::download)
      .field("url", &SaveDemoWebTexture::url)
      .field("webFileName", &SaveDemoWebTexture::webFileName)
      .field("tag", &SaveDemoWebTexture::tag)
      .field("webUserName", &SaveDemoWebTexture::webUserName)
      .field("webPassword", &SaveDemoWebTexture::webPassword);
}

}  // namespace ludomat::savekit::samples
