/*
 * Gives each core test its own starting state and removes it afterwards. SetUp starts the base
 * engine fixture, installs the engine module and then the core test module, and clears the core's
 * statics. TearDown clears those statics before the base fixture shuts down, then deletes the
 * resources folder if the test made one. Tests reach that folder through WriteResource, which
 * creates it on demand.
 */
#include "tests/core/CoreTest.h"

#include <fstream>
#include <random>

#include "core/CoreTypes.h"
#include "core/VariableWarning.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ScriptableObject.h"
#include "engine/scene/Transform.h"
#include "hosting/KitModule.h"

namespace ludomat::testing {

// The lookup of engine::Object decides for all five scene classes at once. Bases are entered
// before the classes that name them, and the kit module comes last.
void RegisterCoreTestModule(engine::rt::TypeRegistry& reg) {
  // Still in the engine module: the scene classes the kit's types build on.
  if (reg.FindByCppType(typeid(engine::Object)) == nullptr) {
    reg.type<engine::Object>("UnityEngine", "Object");
    reg.type<engine::GameObject>("UnityEngine", "GameObject").base<engine::Object>();
    reg.type<engine::Component>("UnityEngine", "Component").base<engine::Object>();
    reg.type<engine::Transform>("UnityEngine", "Transform").base<engine::Component>();
    reg.type<engine::ScriptableObject>("UnityEngine", "ScriptableObject").base<engine::Object>();
  }
  // Material and texture are looked up one by one, so a class already registered is not entered
  // twice.
  const auto missing = [&](const char* name) { return reg.GetType(std::string(name) + ", UnityEngine") == nullptr; };
  if (missing("UnityEngine.Material")) reg.type<engine::Material>("UnityEngine", "Material").base<engine::Object>();
  if (missing("UnityEngine.Texture")) reg.type<TestTexture>("UnityEngine", "Texture").base<engine::Object>();
  RegisterKitModule(reg);
}

void CoreTest::SetUp() {
  EngineTest::SetUp();
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterCoreTestModule});
  ResetCoreStatics();
  detail::VariableWarningHook = nullptr;
}

void CoreTest::TearDown() {
  detail::VariableWarningHook = nullptr;
  ResetCoreStatics();
  EngineTest::TearDown();
  // The error code overload keeps a failed deletion from throwing out of TearDown.
  if (!resources_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(resources_, ec);
  }
}

const std::filesystem::path& CoreTest::ResourcesFolder() {
  if (resources_.empty()) {
    std::random_device rd;
    // The random suffix keeps test processes running at the same time out of each other's folder.
    resources_ = std::filesystem::temp_directory_path() / ("ludomat-core-test-" + std::to_string(rd()));
    std::filesystem::create_directories(resources_);
    engine::Resources::setRoot(resources_.string());
  }
  return resources_;
}

// Asking for the folder also points the engine's resource root at it, so no other setup is needed.
void CoreTest::WriteResource(const std::string& name, const std::string& json) {
  std::ofstream(ResourcesFolder() / (name + ".json")) << json;
}

}  // namespace ludomat::testing
