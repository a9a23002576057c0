// The check that registered fields cover their C++ class.

#include "engine/runtime/TypeLayoutCheck.h"

#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

#include <map>

#include "engine/runtime/Module.h"
#include "tests/engine/runtime/TypeTestFixtures.h"

namespace fixtures {
namespace {

namespace rt = engine::rt;

using TypeLayoutCheckTest = TypeTest;

TEST_F(TypeLayoutCheckTest, AFieldLeftOutOfTheRegistrationIsCaught) {
  const std::string report = rt::DescribeLayoutGaps(T("Fixtures.Incomplete"));
  EXPECT_NE(report.find("8 bytes are not covered"), std::string::npos) << report;
  // Stating the unreflected bytes accepts them.
  EXPECT_EQ(rt::DescribeLayoutGaps(T("Fixtures.Incomplete"), 8), "");
}

TEST_F(TypeLayoutCheckTest, FieldsRegisteredOutOfDeclarationOrderAreCaught) {
  const std::string report = rt::DescribeLayoutGaps(T("Fixtures.Misordered"));
  EXPECT_NE(report.find("Fixtures.Misordered.first is registered after second"), std::string::npos) << report;
}

TEST_F(TypeLayoutCheckTest, CompleteRegistrationsPass) {
  for (const char* name : {"Fixtures.Base", "Fixtures.Middle", "Fixtures.Leaf", "Fixtures.Inner", "Fixtures.Outer",
                           "Fixtures.Note", "Fixtures.NoDefault"})
    EXPECT_EQ(rt::DescribeLayoutGaps(T(name)), "") << name;
  // The class with a field that is registered as not public is covered too.
  EXPECT_EQ(rt::DescribeLayoutGaps(T("Fixtures.Holder")), "");
  EXPECT_FALSE(rt::CanCheckLayout(T("Fixtures.Mode")));
  EXPECT_FALSE(rt::CanCheckLayout(T("System.Int32")));
}

// Every engine-module type with a C++ class registers all its data, except what is listed
// here: data a class keeps without reflecting it, and classes whose registered order is
// not their C++ declaration order on purpose.
struct Expectation {
  std::size_t unreflectedBytes = 0;
  bool checkOrder = true;
};

TEST_F(TypeLayoutCheckTest, EveryEngineModuleTypeIsFullyRegistered) {
  const std::map<std::string, Expectation, std::less<>> expectations = {
      // Keys and wrap modes are reached through properties, as the engine's curve has them.
      {"UnityEngine.AnimationCurve", {sizeof(engine::AnimationCurve)}},
      // Its keys are reached through properties too.
      {"UnityEngine.Gradient", {sizeof(engine::Gradient)}},
  };
  rt::TypeRegistry::Reset();
  const rt::Module* engineModule = reg().FindModule("UnityEngine");
  ASSERT_NE(engineModule, nullptr);
  const rt::Type* objectType = reg().GetType("UnityEngine.Object, UnityEngine");
  ASSERT_NE(objectType, nullptr);
  bool vector3Checked = false;
  for (const rt::Type* type : engineModule->GetTypes()) {
    if (!rt::CanCheckLayout(*type)) continue;
    // Engine objects keep their state privately and expose properties only.
    if (type == objectType || type->IsSubclassOf(*objectType)) continue;
    const auto found = expectations.find(type->FullName());
    const Expectation e = found != expectations.end() ? found->second : Expectation{};
    EXPECT_EQ(rt::DescribeLayoutGaps(*type, e.unreflectedBytes, e.checkOrder), "");
    vector3Checked = vector3Checked || type->FullName() == "UnityEngine.Vector3";
  }
  EXPECT_TRUE(vector3Checked);
}

}  // namespace
}  // namespace fixtures
