// The record writer: the merge by tag and its record order, deletion of a tag, saves
// that would write nothing, data layouts of empty arrays, blocks and raw writes.

#include <gtest/gtest.h>

#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Writer.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

using engine::rt::Box;

class WriterTest : public SaveKitTest {
 protected:
  // Opens the file anew at each call and gives the tags in file order, repeats included.
  static std::vector<std::string> Tags(const std::string& path) { return SK7Reader::CreateFromPath(path)->GetTags(); }
  static const engine::rt::Type& IntType() { return *engine::rt::TypeRegistry::Instance().Core().Int32; }
};

TEST_F(WriterTest, MergeKeepsEarlierRecordsAfterNewOnes) {
  // A save puts its own records first and then the held ones whose tags it did not write. After a,
  // saving b gives b a, saving c gives c b a, and saving a again gives a c b.
  SK7Api::Save<std::int32_t>(1, "m.sav?tag=a");
  SK7Api::Save<std::int32_t>(2, "m.sav?tag=b");
  EXPECT_EQ(Tags("m.sav"), (std::vector<std::string>{"b", "a"}));
  SK7Api::Save<std::int32_t>(3, "m.sav?tag=c");
  SK7Api::Save<std::int32_t>(4, "m.sav?tag=a");  // replaces a, at the front
  EXPECT_EQ(Tags("m.sav"), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(SK7Api::Load<std::int32_t>("m.sav?tag=a"), 4);
  EXPECT_EQ(SK7Api::Load<std::int32_t>("m.sav?tag=b"), 2);

  // One writer writing a tag twice keeps both, in the order written.
  {
    auto writer = SK7Writer::Create(SK7Settings::CtorPath("m.sav"));
    writer->WriteRecord(Box(std::int32_t{5}), "d");
    writer->WriteRecord(Box(std::int32_t{6}), "d");
    writer->Save();
  }
  EXPECT_EQ(Tags("m.sav"), (std::vector<std::string>{"d", "d", "a", "c", "b"}));
}

TEST_F(WriterTest, DeletingATag) {
  for (const char* tag : {"a", "b", "c"}) SK7Api::Save<std::string>(tag, std::string("d.sav?tag=") + tag);
  const Bytes before = FileBytes(InFolder("d.sav"));
  auto remove = [](const std::string& tag) {
    auto writer = SK7Writer::Create(SK7Settings::CtorPath("d.sav"));
    // Marking the tag without writing a record is what deletes: Save leaves out the held record of
    // that tag, and nothing takes its place. The three saves above leave c b a, so removing b
    // gives c a.
    writer->MarkTagWritten(tag);
    writer->Save();
  };
  remove("zzz");  // not held: the same records, same order, same bytes
  EXPECT_EQ(FileBytes(InFolder("d.sav")), before);
  remove("b");
  EXPECT_EQ(Tags("d.sav"), (std::vector<std::string>{"c", "a"}));
}

TEST_F(WriterTest, ASaveThatWritesNothingKeepsTheEarlierRecord) {
  SK7Api::Save<std::int32_t>(1, "n.sav?tag=a");
  const Bytes before = FileBytes(InFolder("n.sav"));
  // Cleared so that the count below covers this one failed save.
  engineLog->Clear();
  const auto object = engine::GameObject::Create("thing");  // no handler for game objects
  // The failed save has to throw and leave the file byte for byte as it was, still holding a.
  EXPECT_THROW(SK7Api::SaveBoxed(Box(object.shared()), SK7Settings::CtorPath("n.sav?tag=a")),
               engine::rt::InvalidOperationException);
  EXPECT_EQ(FileBytes(InFolder("n.sav")), before);
  EXPECT_EQ(ErrorCount(), 1u);  // the header writer's error

  // The writer itself writes no bytes for the record; its tag counts as written.
  auto writer = SK7Writer::Create(SK7Settings::CtorLocation(kLocationMemory));
  EXPECT_FALSE(writer->WriteRecord(Box(object.shared()), "a"));
  EXPECT_EQ(writer->stream().Length(), 0);
  EXPECT_EQ(writer->writtenTags().count("a"), 1u);

  // A dictionary whose key type has no handler writes nothing either.
  SK7Collection dictionary;
  // The elements have a handler and the keys do not; one missing handler is enough to stop the
  // record.
  dictionary.shape = SK7Shape::Dictionary;
  dictionary.elementType = &IntType();
  dictionary.keyType = &object->GetType();
  EXPECT_FALSE(writer->WriteRecord(dictionary, "d"));
  EXPECT_EQ(writer->stream().Length(), 0);
}

TEST_F(WriterTest, EmptyArraysBlocksAndRawWrites) {
  auto writer = SK7Writer::Create(SK7Settings::CtorLocation(kLocationMemory));
  SK7Collection empty;
  empty.shape = SK7Shape::Array;
  empty.elementType = &IntType();
  empty.lengths = {0};
  writer->WriteWithHandler(empty, SK7TypeRegistry::Get(IntType()), nullptr);
  EXPECT_EQ(Hex(writer->stream().ReadAll()), "00 00 00 00");

  auto grid = SK7Writer::Create(SK7Settings::CtorLocation(kLocationMemory));
  // With two dimensions the writer puts out their number and then the upper bound of each: 0 - 1 =
  // -1 and 5 - 1 = 4. The one-dimensional array above got just its length.
  empty.lengths = {0, 5};
  grid->WriteWithHandler(empty, SK7TypeRegistry::Get(IntType()), nullptr);
  EXPECT_EQ(Hex(grid->stream().ReadAll()), Hex(Cat({Le32(2), Le32(-1), Le32(4)})));

  auto list = SK7Writer::Create(SK7Settings::CtorLocation(kLocationMemory));
  empty.shape = SK7Shape::List;
  list->WriteWithHandler(empty, SK7TypeRegistry::Get(IntType()), nullptr);
  // A zero byte, then a count of 0 in four bytes. The lengths still hold 0 and 5 but play no part
  // for a list.
  EXPECT_EQ(Hex(list->stream().ReadAll()), "00 00 00 00 00");

  auto raw = SK7Writer::Create(SK7Settings::CtorLocation(kLocationMemory));
  raw->WriteRaw({});
  EXPECT_EQ(raw->stream().Length(), 0);
  const std::int32_t block = raw->BeginBlock();
  raw->WriteRaw(Bytes{1, 2, 3, 4, 5, 6});
  // EndBlock needs the value BeginBlock returned. The length in front of the block counts its own
  // four bytes: 4 + 6 = 10, or 0A.
  raw->EndBlock(block);
  EXPECT_EQ(Hex(raw->stream().ReadAll()), "0A 00 00 00 01 02 03 04 05 06");
}

TEST_F(WriterTest, StacksAndQueuesKeepTheirOrder) {
  SK7Collection stack;
  stack.shape = SK7Shape::Stack;
  stack.elementType = &IntType();
  for (int i : {1, 2, 3}) stack.items.push_back(Box(std::int32_t{i}));  // 3 on top
  SK7Api::SaveCollection(stack, SK7Settings::CtorPath("s.sav?tag=s"));
  const Bytes bytes = FileBytes(InFolder("s.sav"));
  // Cuts off the 13 bytes in front of the data and the one closing byte. The tag is among those
  // 13, so a longer tag would need a larger offset.
  const Bytes data(bytes.begin() + 13, bytes.end() - 1);
  EXPECT_EQ(Hex(data), Hex(Cat({{0}, Le32(3), Le32(1), Le32(2), Le32(3)})));
  bool found = false;
  const SK7Collection back = SK7Api::LoadCollection(SK7Shape::Stack, 1, IntType(), nullptr,
                                                    SK7Settings::CtorPath("s.sav?tag=s"), found);
  // Items run bottom first in memory, in the file and after loading, so the stack does not come
  // back reversed.
  EXPECT_EQ(back.items, stack.items);
}

TEST_F(WriterTest, ListsRoundTripThroughTheTypedOperations) {
  // The empty string in the middle must survive as an item.
  SK7Api::SaveList<std::string>({"x", "", "z"}, "l.sav?tag=names");
  SK7Api::SaveArray<std::int32_t>({3, 1, 2}, "l.sav?tag=numbers");
  EXPECT_EQ(SK7Api::LoadList<std::string>("l.sav?tag=names"), (std::vector<std::string>{"x", "", "z"}));
  EXPECT_EQ(SK7Api::LoadArray<std::int32_t>("l.sav?tag=numbers"), (std::vector<std::int32_t>{3, 1, 2}));
}

TEST_F(WriterTest, SettingsFormsNeedSettingsAndLeaveThemAlone) {
  EXPECT_THROW(SK7Api::SaveWithSettings<std::int32_t>(1, "w.sav?tag=a", nullptr), engine::rt::ArgumentNullException);
  EXPECT_FALSE(SK7FileSystem::FileExists(InFolder("w.sav")));
  const auto settings = SK7Settings::CtorPath("other.sav?tag=mine");
  // The path in the call wins over the one in the settings, for this call alone: the object still
  // says other and mine afterwards.
  SK7Api::SaveWithSettings<std::int32_t>(9, "w.sav?tag=a", settings.get());
  EXPECT_EQ(settings->GetTag(), "mine");
  EXPECT_EQ(settings->Path.FileName, "other");
  EXPECT_EQ(SK7Api::LoadWithSettings<std::int32_t>("w.sav?tag=a", settings.get()), 9);
}

}  // namespace
}  // namespace ludomat::savekit::testing
