// The scene record: what a manager writes for its registered targets (hierarchy, the
// five properties, components, selected members) and how a restore reads it back into
// the scene; damaged records are refused before anything changes.

#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Stream.h"
#include "savekit/SK7Type.h"
#include "savekit/SK7Writer.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/autosave/SK7SceneAutoSave.h"
#include "tests/savekit/SceneAutoSaveFixture.h"

namespace ludomat::savekit::testing {
namespace {

using engine::Ref;
using engine::Vector3;

// Takes scene records through a full round trip and feeds damaged ones to the restore. Target
// registers objects with the manager, Data returns the bytes the manager writes, and Restore reads
// bytes back into the scene, while Errors and ErrorCount show what the engine log received.
// Round-trip tests change the scene between Data and Restore, so a value that was never written
// back shows up. Other tests build records by hand: a block is an id text, a four-byte length that
// counts itself, and a body, and the record closes with the text "null".
class SceneRecordTest : public SceneAutoSaveFixture {};

TEST_F(SceneRecordTest, AnEmptySceneWritesOnlyTheEndMarker) {
  // With no targets the end marker still has to be there, since a restore refuses a record that
  // lacks it.
  EXPECT_EQ(Hex(Data()), Hex(Text("null")));
}

TEST_F(SceneRecordTest, HierarchyPropertiesAndComponentsComeBack) {
  auto hold = Target("Hold", "h1");
  auto crate = Target("Crate", "c1", hold);
  auto lamp = Target("Lamp", "l1");
  // Only the lamp gets the switch. Hold was registered first, so if a root without the switch
  // wrote a block, the data would begin with "h1" and not "c1".
  lamp->SetRootSwitch(true);
  lamp->gameObject()->setLayer(5);
  lamp->gameObject()->setTag("Player");
  crate->transform()->setLocalPosition(Vector3(1, 2, 3));
  const Bytes data = Data();

  // The root without its switch writes no block; its child names it as parent.
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 3), Text("c1"));

  // Each value checked below is first moved away from its recorded state. Hold stays in place,
  // because the crate's block refers to it and the restore must find it again.
  crate->gameObject()->setName("Moved");
  crate->transform()->SetParent(nullptr, false);
  crate->transform()->setLocalPosition(Vector3(9, 9, 9));
  lamp->gameObject()->SetActive(false);
  lamp->gameObject()->setLayer(0);
  lamp->gameObject()->setTag("Untagged");
  Restore(data);

  EXPECT_EQ(crate->gameObject()->name(), "Crate");
  // Comparing pointers proves that the crate hangs under this very Hold, not under a new object
  // with the same name.
  EXPECT_EQ(crate->transform()->parent().ptr(), hold->transform().ptr());
  EXPECT_EQ(crate->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_TRUE(lamp->gameObject()->activeSelf());
  EXPECT_EQ(lamp->gameObject()->layer(), 5);
  EXPECT_EQ(lamp->gameObject()->tag(), "Player");
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(SceneRecordTest, OneSelectedComponentLeavesThePropertiesUnsaved) {
  auto lamp = Target("Lamp", "l1");
  lamp->SetRootSwitch(true);
  auto record = std::make_shared<SK7AutoSaveComponentMember>(lamp->transform(), lamp.ptr());
  // Selecting a single component is enough to switch the target from saving its properties to
  // saving just the selection.
  record->SetSelected(true);
  lamp->AddComponentRecord(record);
  lamp->transform()->setLocalPosition(Vector3(4, 5, 6));
  const Bytes data = Data();
  // id, length, no prefab, four empty texts, layer -1, then the one component block.
  const Bytes head = Cat({Text("l1"), Bytes(4), {0, 0, 0, 0, 0}, Le32(-1), Text(record->id)});
  // The comparison below reads up to head.size() bytes of data, so a shorter record has to stop
  // the test here.
  ASSERT_GT(data.size(), head.size());
  // The first seven bytes are skipped: "l1" takes three (a length byte and two characters) and the
  // block length takes four. That length depends on the size of the component data, so head
  // carries only zeros in its place.
  EXPECT_EQ(Hex(Bytes(data.begin() + 7, data.begin() + head.size())), Hex(Bytes(head.begin() + 7, head.end())));

  // The record holds an empty text where the name would stand, so the new name must survive the
  // restore. The position returns because it travels in the transform's own component block.
  lamp->gameObject()->setName("Renamed");
  lamp->transform()->setLocalPosition(Vector3());
  Restore(data);
  EXPECT_EQ(lamp->gameObject()->name(), "Renamed");
  EXPECT_EQ(lamp->transform()->localPosition(), Vector3(4, 5, 6));
}

TEST_F(SceneRecordTest, SelectedMembersAreWrittenAndRestoredByName) {
  auto box = Target("Box", "b1");
  box->SetRootSwitch(true);
  auto collider = box->gameObject()->AddComponent<engine::BoxCollider>();
  collider->setCenter(Vector3(1, 1, 1));
  collider->setSize(Vector3(2, 3, 4));
  auto record = std::make_shared<SK7AutoSaveComponentMember>(collider, box.ptr());
  record->SetSelected(true);
  box->AddComponentRecord(record);
  const auto* vector3 = &SK7Api::TypeOf<Vector3>();
  // A member is recorded by its name together with the handler type that reads and writes its
  // value. Both the component record and the member need to be selected.
  record->AddMember("center", vector3, false, box.ptr())->SetSelected(true);
  record->AddMember("size", vector3, false, box.ptr())->SetSelected(true);
  // Members of a plain value reach a copy: the collider keeps its centre's x.
  auto nested = record->AddMember("center", vector3, false, box.ptr());
  nested->SetSelected(true);
  nested->AddMember("x", &SK7Api::TypeOf<float>(), false)->SetSelected(true);
  const Bytes data = Data();

  // These values differ from the recorded ones on every axis, so the checks pass only if the
  // restore really set both members.
  collider->setCenter(Vector3(7, 7, 7));
  collider->setSize(Vector3(8, 8, 8));
  Restore(data);
  EXPECT_EQ(collider->center(), Vector3(1, 1, 1));
  EXPECT_EQ(collider->size(), Vector3(2, 3, 4));
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

// A record that names a member the target lacks, or carries an unknown marker, loses
// only that block; the rest is restored and the engine log says what was skipped.
TEST_F(SceneRecordTest, UnknownMembersMarkersAndTypesAreSkippedWithAnError) {
  auto box = Target("Box", "b1");
  box->SetRootSwitch(true);
  const std::int32_t vectorHash = SK7TypeHashOf(*&SK7Api::TypeOf<Vector3>());
  // A component is identified by the hash of its reference type, a plain value such as Vector3 by
  // the hash of the value type itself.
  const std::int32_t boxHash = SK7TypeHashOf(SK7Api::TypeOf<Ref<engine::BoxCollider>>());
  // The length covers its own four bytes and the body, but not the id. For the "gibberish" case
  // the body is 1 + 4 + 10 + 3 = 18 bytes, so the length is 22.
  auto member = [&](const std::string& id, const Bytes& body) {
    return Cat({Text(id), Le32(static_cast<std::int32_t>(4 + body.size())), body});
  };
  // The value is a well-formed Vector3, which leaves the name "nobody" as the one thing the
  // restore can object to.
  const Bytes centre = member("nobody", Cat({{124}, Le32(vectorHash), Text("value"), Float3(5, 5, 5)}));
  const struct {
    const char* name;
    Bytes component;
    const char* error;
  } cases[] = {
      {"unknown member", member("comp", Cat({{124}, Le32(boxHash), Text("members"), centre})),
       texts::kSceneUnknownMember.data()},
      {"unknown marker", member("comp", Cat({{124}, Le32(boxHash), Text("gibberish"), Bytes(3)})),
       texts::kSceneUnknownMarker.data()},
      {"unknown type", member("comp", Cat({{124}, Le32(12345), Text("value"), Bytes(3)})),
       texts::kSceneNoHandler.data()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log and the name are reset for each case; otherwise the error count would add up and
    // "Restored" could be left over from the case before.
    engineLog->Clear();
    box->gameObject()->setName("Box");
    // The name is the third of the four texts; the other three are empty and the layer is -1, as
    // in a block whose properties are not saved.
    const Bytes properties = Cat({{0}, Text(""), Text(""), Text("Restored"), Text(""), Le32(-1)});
    // The object's length must span its component block too, or the end marker would be looked for
    // in the wrong place. With "gibberish" it is 4 + 17 + 27 = 48.
    const Bytes object = Cat({Text("b1"), Le32(static_cast<std::int32_t>(4 + properties.size() + c.component.size())),
                              properties, c.component});
    Restore(Cat({object, Text("null")}));
    EXPECT_EQ(box->gameObject()->name(), "Restored");
    // Stops the case when the log is empty, because Errors()[0] is read next.
    ASSERT_EQ(ErrorCount(), 1u);
    EXPECT_NE(Errors()[0].find(c.error), std::string::npos) << Errors()[0];
  }
}

// Damaged records: nothing of the scene changes, and the error says why.
TEST_F(SceneRecordTest, DamagedRecordsAreRefusedBeforeAnythingChanges) {
  auto first = Target("First", "f1");
  first->SetRootSwitch(true);
  auto second = Target("Second", "s1");
  second->SetRootSwitch(true);
  // The extra argument makes the stated length differ from the real one while the bytes themselves
  // stay well formed.
  auto object = [](const std::string& id, const std::string& name, const Bytes& tail, std::int32_t extra = 0) {
    const Bytes properties = Cat({{0}, Text(""), Text(""), Text(name), Text(""), Le32(-1), tail});
    return Cat({Text(id), Le32(static_cast<std::int32_t>(4 + properties.size()) + extra), properties});
  };
  const std::int32_t vectorHash = SK7TypeHashOf(*&SK7Api::TypeOf<Vector3>());
  const std::int32_t transformHash =
      SK7TypeHashOf(SK7Api::TypeOf<Ref<engine::Transform>>());
  // An intact block that would rename the first target. It opens every case, so a restore that
  // applied blocks while still checking later ones would be caught by the name.
  const Bytes good = object("f1", "Changed", {});
  // Members of members, 100 deep.
  Bytes nested = Cat({Text("m"), Le32(4 + 1 + 4), {124}, Le32(vectorHash)});
  // Each round wraps the block so far and must compute the length anew, so that depth is the only
  // fault. The innermost block has 11 bytes and each round adds 19 (marker 1, hash 4, "members" 8,
  // "m" 2, length 4), ending at 1911.
  for (int i = 0; i < 100; ++i) {
    // The outermost block is the transform's component block.
    const Bytes body = Cat({{124}, Le32(i == 99 ? transformHash : vectorHash), Text("members"), nested});
    nested = Cat({Text("m"), Le32(static_cast<std::int32_t>(4 + body.size())), body});
  }
  // In the last case the lengths are all truthful: 4 + 1 + 4 + 6 + 2 = 17. What is wrong is that
  // two bytes are too few for a transform, so the check has to look into the component data as
  // well.
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"block longer than the record", Cat({good, object("s1", "Changed", {}, 100), Text("null")})},
      {"negative block length", Cat({good, Text("s1"), Le32(-8), Text("null")})},
      {"no end marker", good},
      {"member longer than its object",
       Cat({good, object("s1", "Changed", Cat({Text("m"), Le32(200), {124}, Le32(vectorHash)})), Text("null")})},
      {"members nested too deeply", Cat({good, object("s1", "Changed", nested), Text("null")})},
      {"component data shorter than its block",
       Cat({good,
            object("s1", "Changed",
                   Cat({Text("m"), Le32(4 + 1 + 4 + 6 + 2), {124}, Le32(transformHash), Text("value"), {0, 0}})),
            Text("null")})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(Restore(c.data), SK7Exception);
    // The names are not reset between cases, since no case may change them; one that did would
    // make the later cases fail too.
    EXPECT_EQ(first->gameObject()->name(), "First");
    EXPECT_EQ(second->gameObject()->name(), "Second");
  }
}

TEST_F(SceneRecordTest, ReadingTheRecordAsANewObjectGivesNullAtTheRecordsEnd) {
  auto lamp = Target("Lamp", "l1");
  lamp->SetRootSwitch(true);
  manager->SetPath("scene.sk7");
  manager->Save();
  auto reader = SK7Reader::CreateFromPath("scene.sk7?tag=" + std::string(texts::kSceneAutoSaveDefaultTag));
  // The order matters: the scan stops at the record with the tag from the path, the header is read
  // next, and only then can the handler read the body.
  ASSERT_TRUE(reader->ScanToSettingsTag());
  reader->ReadHeader();
  const SK7TypePtr handler = SK7TypeRegistry::Get(manager->GetType());
  ASSERT_TRUE(handler);
  EXPECT_TRUE(handler->Read(*reader).IsNone());
  // Although no object comes back, the whole body must be consumed, so that a reader going on from
  // here finds the next record.
  EXPECT_EQ(reader->stream().GetPosition(), reader->current().NextStart);
  // Anything but a manager is refused before a byte is written.
  auto writer = SK7Writer::Create(SK7Settings::CtorLocation(kLocationMemory));
  // A boxed string has the wrong type for this handler. The position of 0 below shows that the
  // cast is checked before any output.
  EXPECT_THROW(handler->Write(engine::rt::Box(std::string("x")), *writer), engine::rt::InvalidCastException);
  EXPECT_EQ(writer->Position(), 0);
}

}  // namespace
}  // namespace ludomat::savekit::testing
