#pragma once
// Small classes, structs and enumerations registered in a test module ("Fixtures") by the
// type-service tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"
#include "engine/runtime/Attribute.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/TypeRegistry.h"

namespace fixtures {

class Note final : public engine::rt::Attribute {
 public:
  explicit Note(std::string text) : text(std::move(text)) {}
  std::string text;
};

enum class Mode : std::int32_t { Off = 0, Slow = 1, Fast = 2 };
enum class Mask : std::int32_t { None = 0, A = 1, B = 2, C = 4, AB = 3 };

struct Inner {
  float f = 0.0f;
  std::int32_t i = 0;
};

// A struct that holds another struct and a vector (two levels of value types).
struct Outer {
  Inner inner;
  engine::Vector3 v;
};

class IShape {
 public:
  virtual ~IShape() = default;
  virtual float Area() const = 0;
};

// Three levels: Base <- Middle <- Leaf.
class Base : public engine::rt::Object {
 public:
  std::int32_t a = 1;
  float b = 2.0f;
};

class Middle : public Base {
 public:
  std::string c = "c";
};

class Leaf final : public Middle, public IShape {
 public:
  bool d = false;
  std::shared_ptr<Leaf> next;
  float Area() const override { return 3.0f; }
};

// Members of every registrable kind.
class Holder final : public engine::rt::Object {
 public:
  std::int32_t number = 0;
  std::int64_t wide = 0;
  float single = 0.0f;
  double dbl = 0.0;
  bool flag = false;
  std::string text;
  Mode mode = Mode::Off;
  Inner inner;
  Outer outer;
  std::shared_ptr<Base> object;
  std::vector<float> floats;
  std::vector<std::shared_ptr<Base>> objects;
  engine::rt::Box anything;

  // Properties: a struct by value, read-only, indexed.
  Inner innerProp() const { return inner; }
  void setInnerProp(const Inner& value) { inner = value; }
  std::int32_t twice() const { return number * 2; }
  std::int32_t item(std::int32_t index) const { return number + index; }
  void setItem(std::int32_t index, std::int32_t value) { number = value - index; }

  // Methods.
  std::int32_t Add(std::int32_t x, std::int32_t y) const { return x + y; }
  void Bump() { ++number; }
  static std::string Greet(const std::string& who) { return "hi " + who; }

  static std::int32_t counter;
  static std::int32_t staticValue() { return counter; }
  static void setStaticValue(std::int32_t v) { counter = v; }

 private:
  float hidden_ = 5.0f;
  friend void Register(engine::rt::TypeRegistry&);
};

// No public parameterless constructor: not creatable through the registry.
class NoDefault final : public engine::rt::Object {
 public:
  explicit NoDefault(int v) : value(v) {}
  std::int32_t value;
};

// A class whose registration leaves a field out, and one registered out of order.
class Incomplete final : public engine::rt::Object {
 public:
  std::int32_t first = 0;
  double forgotten = 0.0;
  std::int32_t last = 0;
};

class Misordered final : public engine::rt::Object {
 public:
  std::int32_t first = 0;
  std::int32_t second = 0;
};

// Registers the fixtures in module "Fixtures" (after the installed modules).
void Register(engine::rt::TypeRegistry& reg);

// Resets the registry and registers the fixtures.
class TypeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  engine::rt::TypeRegistry& reg() { return engine::rt::TypeRegistry::Instance(); }
  const engine::rt::Type& T(std::string_view name);
};

}  // namespace fixtures
