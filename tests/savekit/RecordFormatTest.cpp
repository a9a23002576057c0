// The record format byte for byte: golden records of single values, the header grammar
// (current and legacy forms), header mismatches, scans of damaged stores.

#include <gtest/gtest.h>

#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeRegistry.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Data.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Type.h"
#include "savekit/SK7Writer.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

using engine::rt::Box;

constexpr std::int32_t kIntHash = -492304298;      // "System.Int32"
constexpr std::int32_t kStringHash = -34999826;    // "System.String"
constexpr std::int32_t kFloatHash = 1849612139;    // "System.Single"
constexpr std::int32_t kBoolHash = -1387430756;    // "System.Boolean"

class RecordFormatTest : public SaveKitTest {
 protected:
  std::unique_ptr<SK7Reader> ReaderOver(const Bytes& bytes) {
    return SK7Reader::CreateFromBytes(bytes, SK7Settings::CtorLocation(kLocationMemory));
  }
  // A record with the given header and data bytes, its length filled in.
  static Bytes Record(const std::string& tag, const Bytes& headerAndData) {
    Bytes body = Cat({headerAndData, {0x7B}});
    return Cat({{0x7E, static_cast<std::uint8_t>(tag.size())}, Bytes(tag.begin(), tag.end()),
                Le32(static_cast<std::int32_t>(body.size())), body});
  }
};

TEST_F(RecordFormatTest, TypeHashes) {
  EXPECT_EQ(SK7SuperFastHash(""), 0);
  EXPECT_EQ(SK7SuperFastHash("abc"), 2058321224);
  const std::pair<const char*, std::int32_t> names[] = {
      {"a", -889528276},
      {"System.Int32", kIntHash},
      {"System.String", kStringHash},
      {"System.Single", kFloatHash},
      {"System.Boolean", kBoolHash},
      {"System.Enum", -2068971376},
      {"System.Byte", 916439771},
      {"UnityEngine.Vector3", -328803258},
      {"UnityEngine.Texture2D", 1791399917},
      {"Stowkeep.SK7SceneAutoSave", -281144085},
      {"\xC3\xA4\xE2\x82\xAC", -69154146},  // two code units beyond ASCII
  };
  for (const auto& [name, hash] : names) EXPECT_EQ(SK7SuperFastHash(name), hash) << name;
  EXPECT_EQ(SK7TypeHashOf(*engine::rt::TypeRegistry::Instance().Core().Int32), kIntHash);
}

TEST_F(RecordFormatTest, GoldenSingleValues) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> save;
    Bytes expected;
    std::function<void(const std::string&)> check;
  };
  const Case cases[] = {
      {"int", [](const std::string& p) { SK7Api::Save<std::int32_t>(5, p); },
       {0x7E, 0x01, 0x61, 0x0A, 0, 0, 0, 0xFF, 0x56, 0x08, 0xA8, 0xE2, 0x05, 0, 0, 0, 0x7B},
       [](const std::string& p) { EXPECT_EQ(SK7Api::Load<std::int32_t>(p), 5); }},
      {"text", [](const std::string& p) { SK7Api::Save<std::string>("hi", p); },
       {0x7E, 0x01, 0x61, 0x09, 0, 0, 0, 0xFF, 0xEE, 0xF1, 0xE9, 0xFD, 0x02, 'h', 'i', 0x7B},
       [](const std::string& p) { EXPECT_EQ(SK7Api::Load<std::string>(p), "hi"); }},
      {"float", [](const std::string& p) { SK7Api::Save<float>(1.5f, p); },
       {0x7E, 0x01, 0x61, 0x0A, 0, 0, 0, 0xFF, 0x6B, 0xD7, 0x3E, 0x6E, 0, 0, 0xC0, 0x3F, 0x7B},
       [](const std::string& p) { EXPECT_EQ(SK7Api::Load<float>(p), 1.5f); }},
      {"bool", [](const std::string& p) { SK7Api::Save<bool>(true, p); },
       {0x7E, 0x01, 0x61, 0x07, 0, 0, 0, 0xFF, 0x9C, 0x7C, 0x4D, 0xAD, 0x01, 0x7B},
       [](const std::string& p) { EXPECT_TRUE(SK7Api::Load<bool>(p)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string(c.name) + ".sav?tag=a";
    c.save(path);
    EXPECT_EQ(Hex(FileBytes(InFolder(std::string(c.name) + ".sav"))), Hex(c.expected));
    c.check(path);
  }
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(RecordFormatTest, LongTagAndTextPrefixes) {
  const std::string tag(200, 't');
  SK7Api::Save<std::int32_t>(1, "long.sav?tag=" + tag);
  const Bytes bytes = FileBytes(InFolder("long.sav"));
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes[1], 0xC8);
  EXPECT_EQ(bytes[2], 0x01);
  EXPECT_EQ(SK7Api::Load<std::int32_t>("long.sav?tag=" + tag), 1);
}

TEST_F(RecordFormatTest, HeaderGrammar) {
  // Legacy codes: 1 text, 2 int.
  struct Case {
    const char* name;
    Bytes header;
    std::uint8_t code;
    std::int32_t valueHash, keyHash;
    bool encrypt;
    std::int32_t encryptionType;
  };
  const Case cases[] = {
      {"single", Cat({{0xFF}, Le32(kIntHash)}), 124, kIntHash, 0, false, 0},
      {"cipher marker", Cat({{0x7F, 0xFF}, Le32(kIntHash)}), 124, kIntHash, 0, true, 0},
      {"scrambled list", Cat({{0x79, 0x53, 0xFF}, Le32(kIntHash)}), 83, kIntHash, 0, true, 1},
      {"terminators skipped", Cat({{0x7B, 0x7B, 0xFF}, Le32(kIntHash)}), 124, kIntHash, 0, false, 0},
      {"dictionary: value, then key", Cat({{0x52, 0xFF}, Le32(kIntHash), Le32(kStringHash)}), 82, kIntHash,
       kStringHash, false, 0},
      {"legacy single", {0x02}, 124, kIntHash, 0, false, 0},
      {"legacy dictionary", {0x52, 0x02, 0x01}, 82, kIntHash, kStringHash, false, 0},
      {"legacy value, current key", Cat({{0x52, 0x02, 0xFF}, Le32(kStringHash)}), 82, kIntHash, kStringHash, false, 0},
      {"unknown collection code kept", Cat({{0x57, 0xFF}, Le32(kIntHash)}), 87, kIntHash, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto reader = ReaderOver(c.header);
    const SK7Header h = reader->ReadHeader();
    EXPECT_EQ(h.CollectionCode, c.code);
    EXPECT_EQ(h.ValueTypeHash, c.valueHash);
    EXPECT_EQ(h.KeyTypeHash, c.keyHash);
    EXPECT_EQ(h.settings->Encrypt, c.encrypt);
    EXPECT_EQ(h.settings->EncryptionType, c.encryptionType);
  }
  const Bytes bad[] = {{0x96}, {0x52, 0x96}, {0x28}, {0x53}};
  EXPECT_THROW(ReaderOver(bad[0])->ReadHeader(), SK7Exception);
  EXPECT_THROW(ReaderOver(bad[1])->ReadHeader(), SK7Exception);
  EXPECT_THROW(ReaderOver(bad[2])->ReadHeader(), SK7Exception);  // legacy code 40 has no handler
  EXPECT_THROW(ReaderOver(bad[3])->ReadHeader(), EndOfStreamException);
}

TEST_F(RecordFormatTest, HeaderMismatches) {
  SK7Api::Save<float>(1.5f, "m.sav?tag=f");
  SK7Api::Save<std::int32_t>(7, "m.sav?tag=i");
  engineLog->Clear();

  // Both single values: only the value type differs; the float's bits come back as an int.
  EXPECT_EQ(SK7Api::Load<std::int32_t>("m.sav?tag=f"), 0x3FC00000);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Stowkeep: the record's value type differs from the one asked for"});

  // A list asked of a single value: the collection error, then the value's bytes read
  // as list data (a zero byte skipped, then a count with too few bytes behind it).
  engineLog->Clear();
  EXPECT_ANY_THROW(SK7Api::LoadList<std::int32_t>("m.sav?tag=i"));
  EXPECT_EQ(Errors(), std::vector<std::string>{"Stowkeep: the record's collection differs from the one asked for"});

  // A missing tag: the tag error and the empty result.
  engineLog->Clear();
  EXPECT_EQ(SK7Api::Load<std::int32_t>("m.sav?tag=none"), 0);
  EXPECT_TRUE(SK7Api::LoadList<std::string>("m.sav?tag=none").empty());
  EXPECT_EQ(ErrorCount(), 2u);
  EXPECT_EQ(Errors()[0], "Stowkeep: the store holds no record of the tag");

  // A single value asked of a list record.
  SK7Api::SaveList<std::int32_t>({4}, "m.sav?tag=l");
  engineLog->Clear();
  SK7Api::Load<std::int32_t>("m.sav?tag=l");
  EXPECT_EQ(Errors(), std::vector<std::string>{"Stowkeep: a single value was asked for, the record holds a collection"});
}

TEST_F(RecordFormatTest, StoresThatEndEarlyOrHoldNoRecords) {
  EXPECT_TRUE(ReaderOver({})->GetTags().empty());
  EXPECT_TRUE(ReaderOver({0x00, 0x7E, 0x01})->GetTags().empty());
  EXPECT_THROW(ReaderOver({0x55})->GetTags(), SK7Exception);
  // A negative length never steps back.
  EXPECT_THROW(ReaderOver(Cat({{0x7E, 0x01, 'a'}, Le32(-9)}))->GetTags(), SK7Exception);
  // A record whose length runs past the end is the last one found.
  const Bytes cut = Cat({Record("a", Cat({{0xFF}, Le32(kIntHash), Le32(3)})), {0x7E, 0x01, 'b'}, Le32(1000), {0xFF}});
  EXPECT_EQ(ReaderOver(cut)->GetTags(), (std::vector<std::string>{"a", "b"}));
  // Cut inside the tag or the length: the end-of-data error.
  EXPECT_THROW(ReaderOver({0x7E, 0x05, 'a'})->GetTags(), EndOfStreamException);
  EXPECT_THROW(ReaderOver({0x7E, 0x01, 'a', 0x01})->GetTags(), EndOfStreamException);
  // Counts and text lengths above the bytes left fail before anything is allocated.
  const Bytes hugeList = Record("l", Cat({{0x53, 0xFF}, Le32(kIntHash), {0}, Le32(0x7FFFFFFF)}));
  EXPECT_THROW(ReaderOver(hugeList)->ReadAll(), SK7Exception);
  const Bytes hugeText = Record("t", Cat({{0xFF}, Le32(kStringHash), {0xFF, 0xFF, 0xFF, 0xFF, 0x07}}));
  EXPECT_THROW(ReaderOver(hugeText)->ReadAll(), EndOfStreamException);
}

TEST_F(RecordFormatTest, DuplicateTagsAndReadAll) {
  {
    auto writer = SK7Writer::Create(SK7Settings::CtorPath("dup.sav"));
    writer->WriteRecord(Box(std::int32_t{1}), "a");
    writer->WriteRecord(Box(std::string("x")), "b");
    writer->WriteRecord(Box(std::int32_t{2}), "a");
    writer->Save();
  }
  EXPECT_EQ(SK7Api::Load<std::int32_t>("dup.sav?tag=a"), 1);  // the first
  auto reader = SK7Reader::CreateFromPath("dup.sav");
  EXPECT_EQ(reader->GetTags(), (std::vector<std::string>{"a", "b", "a"}));
  const SK7Data data = SK7Reader::CreateFromPath("dup.sav")->ReadAll();
  EXPECT_EQ(data.GetTags(), (std::vector<std::string>{"a", "b"}));  // the place of the first
  EXPECT_EQ(data.LoadBoxed("a"), Box(std::int32_t{2}));               // the value of the last
  EXPECT_EQ(data.LoadBoxed("b"), Box(std::string("x")));
}

TEST_F(RecordFormatTest, ArraysOfEveryRankInTheReadAll) {
  SK7Collection grid;
  grid.shape = SK7Shape::Array;
  grid.elementType = engine::rt::TypeRegistry::Instance().Core().Int32;
  grid.lengths = {3, 2};
  for (int i = 0; i < 6; ++i) grid.items.push_back(Box(std::int32_t{i}));
  {
    auto writer = SK7Writer::Create(SK7Settings::CtorPath("grid.sav"));
    writer->WriteRecord(grid, "g");
    writer->Save();
  }
  const Bytes bytes = FileBytes(InFolder("grid.sav"));
  // 7E 01 'g' L 51 FF hash, rank 2, bounds 2 and 1, the six elements row by row, 7B.
  const Bytes data(bytes.begin() + 13, bytes.end() - 1);
  EXPECT_EQ(Hex(data), Hex(Cat({Le32(2), Le32(2), Le32(1), Le32(0), Le32(1), Le32(2), Le32(3), Le32(4), Le32(5)})));

  bool found = false;
  auto reader = SK7Reader::CreateFromPath("grid.sav");
  const SK7Collection back = reader->ReadRecord(SK7Shape::Array, 2, *grid.elementType, nullptr, "g", found);
  ASSERT_TRUE(found);
  EXPECT_EQ(back.lengths, (std::vector<std::int32_t>{3, 2}));
  EXPECT_EQ(back.items, grid.items);

  // The read-all takes the rank as a count: a 2 x 2 array comes back as two ints, both 1.
  grid.lengths = {2, 2};
  grid.items.resize(4);
  {
    auto writer = SK7Writer::Create(SK7Settings::CtorPath("square.sav"));
    writer->WriteRecord(grid, "s");
    writer->Save();
  }
  const SK7Data square = SK7Reader::CreateFromPath("square.sav")->ReadAll();
  const SK7Collection* all = square.LoadCollection("s", SK7Shape::Array);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->items, (std::vector<Box>{Box(std::int32_t{1}), Box(std::int32_t{1})}));

  // A three-dimensional record whose rank field says 2: the rank error, three bounds read.
  const Bytes wrongRank =
      Record("c", Cat({{0x51, 0xFF}, Le32(kIntHash), Le32(2), Le32(0), Le32(0), Le32(0), Le32(9)}));
  engineLog->Clear();
  const SK7Collection cube = ReaderOver(wrongRank)->ReadRecord(SK7Shape::Array, 3, *grid.elementType, nullptr, "c", found);
  EXPECT_EQ(cube.lengths, (std::vector<std::int32_t>{1, 1, 1}));
  EXPECT_EQ(cube.items, std::vector<Box>{Box(std::int32_t{9})});
  ASSERT_EQ(ErrorCount(), 1u);
  EXPECT_EQ(Errors()[0], "Stowkeep: the array record has rank 2");
}

TEST_F(RecordFormatTest, LengthPrefixedBlocks) {
  auto writer = SK7Writer::Create(SK7Settings::CtorLocation(kLocationMemory));
  writer->WriteLengthPrefixed(Box(std::string("hello")));
  writer->WriteInt32(77);
  const Bytes bytes = writer->stream().ReadAll();
  EXPECT_EQ(Hex(Bytes(bytes.begin(), bytes.begin() + 4)), "0A 00 00 00");  // 4 + 6 content bytes

  auto reader = ReaderOver(bytes);
  EXPECT_EQ(reader->ReadLengthPrefixed(*engine::rt::TypeRegistry::Instance().Core().String), Box(std::string("hello")));
  EXPECT_EQ(reader->ReadInt32(), 77);

  // A failing read inside the block ends at the block's end with the empty result.
  const Bytes broken = Cat({Le32(10), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}, Le32(77)});
  auto again = ReaderOver(broken);
  EXPECT_TRUE(again->ReadLengthPrefixed(*engine::rt::TypeRegistry::Instance().Core().String).IsNone());
  EXPECT_EQ(again->ReadInt32(), 77);
}

}  // namespace
}  // namespace ludomat::savekit::testing
