#pragma once
// Fixture of the kit's tests: a clean engine and a registry holding the program's modules
// (core, engine, kit), plus a module of test classes ("KitFixtures") registered after them.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/KitModule.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {

// A value type holding a value type.
struct Pose {
  engine::Vector3 offset;
  float weight = 0.0f;
};

class Tagged : public engine::rt::Object {
 public:
  std::string tag = "field";
};

// A class with a value-type property, value-type fields, a reference and hidden members.
class Mover final : public Tagged {
 public:
  Pose pose;
  engine::Rect area;
  std::shared_ptr<Mover> child;
  float speed = 1.0f;

  engine::Vector3 position() const { return position_; }
  void setPosition(const engine::Vector3& v) { position_ = v; }
  std::string tagProperty() const { return "property"; }
  float read() const { return speed; }
  float item(std::int32_t i) const { return speed * static_cast<float>(i); }

 private:
  friend void RegisterKitFixtures(engine::rt::TypeRegistry& reg);
  engine::Vector3 position_;
  float secret_ = 7.0f;
};

// Two public fields and one public property.
class Pair final : public engine::rt::Object {
 public:
  float first = 1.0f;
  float second = 2.0f;
  float sum() const { return first + second; }
};

// Stand-ins for an action class and an unrelated class, in and out of the fixed namespaces.
class TestAction final : public engine::rt::Object {};
class Elsewhere final : public engine::rt::Object {};

void RegisterKitFixtures(engine::rt::TypeRegistry& reg);

class KitTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InstallKitModules();  // installs and resets: each test starts from the same registry
    RegisterKitFixtures(reg());
  }
  void TearDown() override {
    engine::rt::TypeRegistry::Reset();
    EngineTest::TearDown();
  }
  static engine::rt::TypeRegistry& reg() { return engine::rt::TypeRegistry::Instance(); }
  // A type by full name in any module (the fixtures' module first).
  static const engine::rt::Type& T(std::string_view fullName);
};

}  // namespace ludomat::testing
