// The scene-file JSON reader: keys by the registered field names, values by declared
// type, the typed-variable shorthands, references, and errors that name the file, the
// object and the key.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/LudomatGlobals.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/SceneJson.h"
#include "tests/core/CoreTest.h"

namespace ludomat {
namespace {

namespace rt = engine::rt;

// Reads JSON into a sample class that has one field for each kind of value the reader supports,
// and checks the values or the error text. The fixture registers the sample classes, and its Read
// helper wraps a list of fields into a whole document, which goes through a SceneJsonReader with a
// resolver that knows a single object. ErrorOf uses the same path and returns the message instead
// of the object. The last tests call the reader directly, to cover syntax errors, a missing
// resolver and keys that the caller allows.
struct SampleChild : rt::Object {
  std::int32_t depth = 1;
};
// Gives "child" a derived class to hold, so that a "$type" in the JSON can choose something other
// than the declared SampleChild.
struct SampleGrandChild : SampleChild {
  std::string note;
};

struct Sample : rt::Object {
  bool flag = false;
  std::int32_t count = 0;
  // The narrow type tests the range check: 255 is the largest value accepted, and 256 is refused,
  // not wrapped to 0.
  std::uint8_t small = 0;
  float speed = 0;
  double precise = 0;
  std::string label = "default";
  // Starts with a value, so that a null in the JSON, which empties it, can be told from a missing
  // key, which leaves "x".
  std::optional<std::string> maybe = std::string("x");
  VariableType kind = VariableType::Unknown;
  engine::Vector3 position;
  engine::Color tint;
  engine::Rect area;
  engine::Quaternion rotation;
  std::vector<std::int32_t> numbers;
  std::vector<engine::Vector2> points;
  // The variable fields have no initial value, so a key missing from the JSON leaves them empty.
  Var<FsmFloat> delay;
  Var<FsmString> text;
  Var<FsmVector3> offset;
  Var<FsmGameObject> target;
  Var<FsmEnum> mode;
  Var<FsmArray> list;
  // Holds the base class by pointer, so elements may be FsmObject, a derived class such as
  // FsmMaterial, or null.
  std::vector<std::shared_ptr<FsmObject>> objects;
  std::shared_ptr<FsmEvent> onDone;
  engine::Ref<engine::GameObject> owner;
  engine::Ref<engine::Object> asset;
  std::shared_ptr<SampleChild> child;
};

class Resolver : public SceneRefResolver {
 public:
  engine::Ref<engine::GameObject> cube = engine::GameObject::Create("Cube");
  // Only id 3 resolves. Any other id gives an empty reference, which the reader has to turn into
  // an error, as the "$ref": 99 case expects.
  engine::Ref<engine::Object> ResolveRef(std::int64_t id) override {
    return id == 3 ? engine::Ref<engine::Object>(cube) : engine::Ref<engine::Object>();
  }
};

class SceneJsonTest : public testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    auto& reg = rt::TypeRegistry::Instance();
    // The registered name is the JSON key and also what error messages print.
    reg.type<SampleChild>("Ludomat.Tests", "SampleChild").field("depth", &SampleChild::depth);
    // Naming SampleChild as the base is what lets "depth" be set on a SampleGrandChild as well.
    reg.type<SampleGrandChild>("Ludomat.Tests", "SampleGrandChild").base<SampleChild>().field("note",
                                                                                               &SampleGrandChild::note);
    reg.type<Sample>("Ludomat.Tests", "Sample")
        .field("flag", &Sample::flag)
        .field("count", &Sample::count)
        .field("small", &Sample::small)
        .field("speed", &Sample::speed)
        .field("precise", &Sample::precise)
        .field("label", &Sample::label)
        .field("maybe", &Sample::maybe)
        .field("kind", &Sample::kind)
        .field("position", &Sample::position)
        .field("tint", &Sample::tint)
        .field("area", &Sample::area)
        .field("rotation", &Sample::rotation)
        .field("numbers", &Sample::numbers)
        .field("points", &Sample::points)
        .field("delay", &Sample::delay)
        .field("text", &Sample::text)
        .field("offset", &Sample::offset)
        .field("target", &Sample::target)
        .field("mode", &Sample::mode)
        .field("list", &Sample::list)
        .field("objects", &Sample::objects)
        .field("onDone", &Sample::onDone)
        .field("owner", &Sample::owner)
        .field("asset", &Sample::asset)
        .field("child", &Sample::child);
  }

  std::shared_ptr<Sample> Read(const std::string& fields) {
    const SceneJsonReader reader("scene.json", &resolver_);
    // The fields follow "$type", with a comma only when there are any, so an empty string still
    // gives a valid document. For instance "flag": true becomes {"$type": "Ludomat.Tests.Sample",
    // "flag": true}.
    const rt::Box box = reader.ReadAsset(R"({"$type": "Ludomat.Tests.Sample")" + (fields.empty() ? "" : ", " + fields) + "}");
    return std::dynamic_pointer_cast<Sample>(box.AsObject());
  }
  // The message of the error the fields raise (empty when none).
  std::string ErrorOf(const std::string& fields) {
    // Only SceneJsonError is turned into text; an exception of another type leaves the helper and
    // fails the test.
    try {
      Read(fields);
    } catch (const SceneJsonError& e) {
      return e.what();
    }
    return {};
  }

  Resolver resolver_;
};

TEST_F(SceneJsonTest, ValuesByDeclaredType) {
  // The points use both vector forms, an array and an object with x and y.
  auto s = Read(R"("flag": true, "count": -12, "small": 255, "speed": 2.5, "precise": 0.1,
                   "label": "hi", "maybe": null, "kind": "Rect",
                   "position": [1, 2, 3], "tint": [1, 0, 0, 0.5], "area": [0, 1, 2, 3], "rotation": [0, 0, 0, 1],
                   "numbers": [4, 5, 6], "points": [[1, 2], {"x": 3, "y": 4}],
                   "child": {"$type": "Ludomat.Tests.SampleGrandChild", "depth": 3, "note": "deep"})");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->count, -12);
  EXPECT_EQ(s->small, 255);
  EXPECT_EQ(s->speed, 2.5f);
  // Compared with the double 0.1 exactly: a value that had passed through a float would be about
  // 0.1000000015 and fail.
  EXPECT_EQ(s->precise, 0.1);
  EXPECT_EQ(s->label, "hi");
  EXPECT_FALSE(s->maybe.has_value());
  EXPECT_EQ(s->kind, VariableType::Rect);
  EXPECT_EQ(s->position, engine::Vector3(1, 2, 3));
  EXPECT_EQ(s->tint, engine::Color(1, 0, 0, 0.5f));
  // The array is x, y, width and height, so [0, 1, 2, 3] has the width 2.
  EXPECT_EQ(s->area.width, 2.0f);
  EXPECT_EQ(s->rotation.w, 1.0f);
  EXPECT_EQ(s->numbers, (std::vector<std::int32_t>{4, 5, 6}));
  ASSERT_EQ(s->points.size(), 2u);
  EXPECT_EQ(s->points[1], engine::Vector2(3, 4));
  // The declared type is SampleChild; the cast succeeds only if "$type" decided which class was
  // built.
  auto grandChild = std::dynamic_pointer_cast<SampleGrandChild>(s->child);
  ASSERT_TRUE(grandChild);
  EXPECT_EQ(grandChild->depth, 3);
  EXPECT_EQ(grandChild->note, "deep");

  // Missing keys keep the constructor's defaults; enums also by number; non-finite floats.
  auto d = Read(R"("kind": 6, "speed": "NaN", "precise": "-Infinity")");
  EXPECT_EQ(d->label, "default");
  EXPECT_EQ(d->maybe, "x");
  // Enums may be given by name, like "Rect" above, or by number; 6 is Vector3.
  EXPECT_EQ(d->kind, VariableType::Vector3);
  EXPECT_TRUE(std::isnan(d->speed));
  EXPECT_EQ(d->precise, -INFINITY);
  EXPECT_FALSE(d->delay);
}

TEST_F(SceneJsonTest, TypedVariableShorthands) {
  // Here "mode" is a raw number, and the four objects show no variable, a chosen class, a plain
  // stored field and null.
  auto s = Read(R"("delay": 2.5, "text": "hello", "offset": [1, 0, 0], "target": {"$ref": 3}, "mode": 4,
                   "list": {"$var": "items"},
                   "objects": [{"$none": true}, {"$type": "Ludomat.FsmMaterial", "Name": "look", "UseVariable": true},
                               {"TypeName": "UnityEngine.Texture"}, null])");
  ASSERT_TRUE(s);
  // A raw value: a variable holding it, not using a machine variable.
  ASSERT_TRUE(s->delay);
  EXPECT_FALSE(s->delay->UseVariable);
  EXPECT_EQ(s->delay->Value, 2.5f);
  EXPECT_EQ(s->text->ValueOrEmpty(), "hello");
  EXPECT_EQ(s->offset->Value, engine::Vector3(1, 0, 0));
  // The reference inside a variable goes through the same resolver as a plain one, so id 3 is the
  // cube.
  EXPECT_EQ(s->target->Value, resolver_.cube);
  EXPECT_EQ(s->mode->IntValue, 4);
  // {"$var": name} names a machine variable; {"$none": true} names none.
  EXPECT_TRUE(s->list->UsesVariable());
  EXPECT_EQ(s->list->Name, "items");
  ASSERT_EQ(s->objects.size(), 4u);
  EXPECT_TRUE(s->objects[0]->IsNone());
  // A variable that names none still reports its own type, Object.
  EXPECT_EQ(s->objects[0]->VariableType(), VariableType::Object);
  // The list is declared with FsmObject, and "$type" replaces it with the derived material
  // variable.
  EXPECT_TRUE(std::dynamic_pointer_cast<FsmMaterial>(s->objects[1]));
  EXPECT_EQ(s->objects[1]->Name, "look");
  EXPECT_EQ(s->objects[2]->TypeName, "UnityEngine.Texture");
  EXPECT_EQ(s->objects[3], nullptr);

  auto none = Read(R"("delay": {"$none": true}, "text": null)");
  // {"$none": true} and null differ: the first creates a variable that is set to none, the second
  // leaves the pointer empty.
  EXPECT_TRUE(none->delay->IsNone());
  EXPECT_FALSE(none->text);

  // Full objects: the stored fields, from which arrays and enums rebuild their items and value.
  auto full = Read(R"("list": {"Name": "items", "ElementType": "Int", "intValues": [1, 2]},
                      "mode": {"EnumName": "Ludomat.VariableType", "IntValue": 8},
                      "text": {"UseVariable": false, "Name": "", "Value": null})");
  EXPECT_EQ(full->list->ElementType(), VariableType::Int);
  ASSERT_EQ(full->list->Length(), 2);
  // The items come from the stored "intValues": [1, 2], so index 1 holds 2.
  EXPECT_EQ(full->list->Get(1).AsInt32(), 2);
  // The enum class and the number are stored apart; together, Ludomat.VariableType and 8 give the
  // name "Rect".
  EXPECT_EQ(full->mode->ToString(), "Rect");
  // A null value inside a full object empties the string but keeps the variable, unlike a null for
  // the whole field.
  EXPECT_FALSE(full->text->Value.has_value());
}

TEST_F(SceneJsonTest, EventsAndEngineObjectReferences) {
  // The resource has to exist before the read, because {"$asset": "Shared"} is resolved while the
  // fields are read.
  WriteResource("Shared", R"({"$type": "Ludomat.LudomatGlobals", "Events": ["A"]})");
  auto s = Read(R"("onDone": "FINISHED", "owner": {"$ref": 3}, "asset": {"$asset": "Shared"})");
  // Comparing pointers shows that the name leads to the shared built-in event and not to a new one
  // with the same name.
  EXPECT_EQ(s->onDone, FsmEvent::Finished());
  EXPECT_EQ(s->owner, resolver_.cube);
  auto shared = s->asset.as<LudomatGlobals>();
  ASSERT_TRUE(shared.exists());
  EXPECT_EQ(shared->Events, std::vector<std::string>{"A"});
  auto custom = Read(R"("onDone": "my event", "owner": null)");
  // An event name that is not built in must also be the one that FindEvent returns for it.
  EXPECT_EQ(custom->onDone, FsmEvent::FindEvent("my event"));
  EXPECT_FALSE(custom->owner.isSet());
}

TEST_F(SceneJsonTest, ErrorsNameTheFileTheObjectAndTheProblem) {
  struct Case {
    const char* fields;
    std::vector<std::string> mentions;
  };
  // All fragments of a row must occur in the message: usually the field's path and what is wrong
  // with it. Keys such as "detph" are misspelt on purpose. "$id" is refused here because the
  // caller did not allow it, in contrast to the last test. The value 1e39 fits a double but not a
  // float, whose limit is about 3.4e38.
  const Case cases[] = {
      {R"("child": {"depth": 1, "detph": 2})", {"scene.json", "child", "\"detph\"", "Ludomat.Tests.SampleChild"}},
      {R"("delay": {"Name": "x", "Valeu": 1})", {"scene.json", "delay", "\"Valeu\"", "Ludomat.FsmFloat"}},
      {R"("$id": 4)", {"(root)", "\"$id\""}},
      {R"("count": "3")", {"count", "System.Int32"}},
      {R"("count": 1.5)", {"count", "an integer"}},
      {R"("small": 256)", {"small", "out of range"}},
      {R"("kind": "Nothing")", {"kind", "Nothing", "Ludomat.VariableType"}},
      {R"("position": [1, 2])", {"position", "3 values"}},
      {R"("numbers": [1, "x"])", {"numbers[1]"}},
      {R"("child": {"$type": "Ludomat.FsmFloat"})", {"child", "not a Ludomat.Tests.SampleChild"}},
      {R"("child": {"$type": "Game.Nothing"})", {"child", "unknown class"}},
      {R"("list": [1, 2])", {"list", "Ludomat.FsmArray takes no raw value"}},
      {R"("delay": {"$var": "x", "Name": "y"})", {"delay", "$var"}},
      {R"("mode": "Rect")", {"mode", "number"}},
      {R"("owner": {"$ref": 99})", {"owner", "99"}},
      {R"("owner": {"$asset": "Nothing"})", {"owner", "Nothing"}},
      {R"("onDone": 3)", {"onDone", "event name"}},
      {R"("speed": 1e39)", {"speed", "range of a float"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string message = ErrorOf(c.fields);
    // An empty message means the text was read without an error. The assertion ends the test
    // there, as the fragments would have nothing to be found in.
    ASSERT_FALSE(message.empty()) << "no error";
    for (const auto& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << message;
  }
  // A syntax error and a document without a class name the file as well.
  const SceneJsonReader reader("broken.json");
  EXPECT_THROW(reader.ReadAsset("{\"$type\": "), SceneJsonError);
  // A number beyond the range of a double is an error of the file, not an escaping exception.
  EXPECT_THROW(reader.ReadAsset(R"({"$type": "Ludomat.Tests.Sample", "speed": 1e400})"), SceneJsonError);
  try {
    reader.ReadAsset(R"({"Name": 1})");
    // Reached only if the document without "$type" was accepted; the class to build would then be
    // unknown.
    FAIL();
  } catch (const SceneJsonError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos);
  }
  // Without a resolver a reference to an object of the file cannot be read.
  EXPECT_THROW(reader.ReadAsset(R"({"$type": "Ludomat.Tests.Sample", "owner": {"$ref": 3}})"), SceneJsonError);
}

TEST_F(SceneJsonTest, OwnKeysOfTheSceneLoaderAreSkippedWhenAllowed) {
  const SceneJsonReader reader("scene.json");
  auto child = std::make_shared<SampleChild>();
  // The box shares the object with child, so what ReadFields sets through the box can be read from
  // child afterwards.
  rt::Box target(child);
  const rt::Type* type = ReflectionUtil::GetGlobalType("Ludomat.Tests.SampleChild");
  ASSERT_NE(type, nullptr);
  // The last argument lists keys to skip: "$id" is no field of SampleChild and would otherwise be
  // refused as unknown. The other keys are still read, so depth becomes 5.
  reader.ReadFields(reader.Parse(R"({"$id": 7, "depth": 5})"), target, *type, "objects[0]", {"$id"});
  EXPECT_EQ(child->depth, 5);
}

}  // namespace
}  // namespace ludomat
