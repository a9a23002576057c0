#pragma once
// Fixture of the core's tests: a clean engine, a registry holding the engine module and
// the kit module with the core classes, fresh core statics and no variable-warning hook.
// Engine classes the engine module does not register yet (objects, game objects,
// components, scriptable objects, materials, textures) are entered with stand-ins.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Object.h"
#include "tests/support/EngineTest.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::testing {

// The engine's own material and texture classes.
using TestMaterial = engine::Material;
using TestTexture = engine::Texture2D;

void RegisterCoreTestModule(engine::rt::TypeRegistry& registry);

class CoreTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh resources folder for this test (created on first use).
  const std::filesystem::path& ResourcesFolder();
  // Writes `<name>.json` into the resources folder.
  void WriteResource(const std::string& name, const std::string& json);

 private:
  std::filesystem::path resources_;
};

}  // namespace ludomat::testing
