// The kit's start: the first registry lookup instantiates the initializer prefab kept
// among the resources, whose wake-up registers the handlers in their fixed order; its
// start removes its object. One test checks it in a process of its own: this program runs
// itself again with only that test selected, so that the lookup is the process's first.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/player/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "hosting/SceneFile.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7GameTypes.h"
#include "savekit/SK7Type.h"
#include "savekit/actions/SK7Initializer.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

constexpr const char* kFreshResources = "LUDOMAT_SK7_FRESH_RESOURCES";

const char* kInitializerPrefab = R"({
  "$type": "Scene", "name": "SK7Initializer",
  "objects": [ { "$id": 1, "name": "SK7Initializer", "components": [ { "$type": "Stowkeep.SK7Initializer", "$id": 2 } ] } ]
})";

// The registry holds the standard handlers in their order, the game's sprite handler
// among them.
void ExpectStandardRegistration() {
  std::vector<std::string> order;
  for (const auto& h : SK7TypeRegistry::Handlers()) order.push_back(h->typeText());
  // The scene auto-save manager's handler, where it is built, stands 38th.
  const auto scene = std::ranges::find_if(order, [](const std::string& t) { return t.ends_with("SK7SceneAutoSave"); });
  if (scene != order.end()) {
    EXPECT_EQ(scene - order.begin(), 37);
    order.erase(scene);
  }
  EXPECT_EQ(order, (std::vector<std::string>{
                       "UnityEngine.Vector2", "UnityEngine.Vector3", "UnityEngine.Vector4", "UnityEngine.Texture2D",
                       "UnityEngine.Quaternion", "UnityEngine.Mesh", "UnityEngine.Color", "UnityEngine.Color32",
                       "UnityEngine.Material", "UnityEngine.Rect", "UnityEngine.Bounds", "UnityEngine.Transform",
                       "UnityEngine.BoxCollider", "UnityEngine.CapsuleCollider", "UnityEngine.SphereCollider",
                       "UnityEngine.MeshCollider", "System.Boolean", "System.Byte", "System.Char", "System.Decimal",
                       "System.Double", "System.Single", "System.Int32", "System.Int64", "System.Int16",
                       "System.String", "System.UInt32", "System.UInt64", "System.UInt16", "System.Enum",
                       "UnityEngine.Matrix4x4", "UnityEngine.BoneWeight", "System.SByte",
                       "UnityEngine.GradientAlphaKey", "UnityEngine.GradientColorKey", "UnityEngine.Gradient",
                       "UnityEngine.Sprite", "UnityEngine.AudioClip"}));
  EXPECT_NE(std::dynamic_pointer_cast<SK7SpriteType>(SK7TypeRegistry::Get(SK7Api::TypeOf<engine::Ref<engine::Sprite>>())),
            nullptr);
}

using StartUpTest = SaveKitTest;

TEST_F(StartUpTest, TheFirstLookupOfAFreshProcessStartsTheKitFromTheResources) {
  const char* resources = std::getenv(kFreshResources);
  if (resources == nullptr) {
    // The parent: a resources folder with the initializer prefab, and this program again.
    const auto folder = std::filesystem::temp_directory_path() / ("ludomat_sk7_fresh_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Stowkeep");
    std::ofstream(folder / "Stowkeep" / "SK7Initializer.prefab.json") << kInitializerPrefab;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = std::string(kFreshResources) + "='" + folder.string() + "' '" + self +
                                "' --gtest_filter=StartUpTest.TheFirstLookupOfAFreshProcess* 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    return;
  }
  // The child: nothing of the kit has run in this process yet.
  ASSERT_FALSE(SK7TypeRegistry::HasTable());
  ASSERT_FALSE(SK7Api::IsInitialized());
  engine::Resources::setRoot(resources);
  InstallSceneFileLoader({});
  const SK7TypePtr handler = SK7TypeRegistry::GetByHash(SK7SuperFastHash("System.Int32"));
  ASSERT_NE(handler, nullptr) << ::testing::PrintToString(engineLog->lines());
  EXPECT_EQ(handler->typeText(), "System.Int32");
  EXPECT_TRUE(SK7Api::IsInitialized());
  ExpectStandardRegistration();
  // The instance of the prefab lives until the end of the frame.
  const auto instances = engine::Object::FindObjectsOfType<SK7Initializer>();
  ASSERT_EQ(instances.size(), 1u);
  EXPECT_NE(instances[0]->gameObject()->name(), SK7Initializer::kObjectName);  // the prefab's copy
  Frames(1);
  EXPECT_TRUE(engine::Object::FindObjectsOfType<SK7Initializer>().empty());
}

TEST_F(StartUpTest, WithoutThePrefabTheKitMakesItsOwnInitializer) {
  engine::Engine::Reset();
  InstallModules();
  ASSERT_FALSE(SK7TypeRegistry::HasTable());
  ASSERT_FALSE(SK7Api::IsInitialized());
  const SK7TypePtr handler = SK7TypeRegistry::Get(*engine::rt::TypeRegistry::Instance().Core().Int32);
  ASSERT_NE(handler, nullptr);
  EXPECT_TRUE(SK7Api::IsInitialized());
  ExpectStandardRegistration();
  EXPECT_TRUE(engine::GameObject::Find(SK7Initializer::kObjectName));
  Frames(1);
  EXPECT_FALSE(engine::GameObject::Find(SK7Initializer::kObjectName));

  // A second initializer replaces the table with new instances in the same order.
  const auto before = SK7TypeRegistry::Handlers();
  engine::GameObject::Create("again")->AddComponent<SK7Initializer>();
  const auto after = SK7TypeRegistry::Handlers();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_NE(after[i], before[i]);
    EXPECT_EQ(after[i]->typeText(), before[i]->typeText());
  }
}

}  // namespace
}  // namespace ludomat::savekit::testing
