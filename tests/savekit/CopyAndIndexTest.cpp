// Record copying (merge except tags, rename, chunked and one-piece copies) and the tag
// index (lookups that skip the scan, dropped when a store is rewritten).

#include <gtest/gtest.h>

#include "savekit/SK7Api.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Writer.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

using engine::rt::Box;

class CopyAndIndexTest : public SaveKitTest {
 protected:
  // A store written by one writer: the records in the given order.
  static void Store(const std::string& path, const std::vector<std::pair<std::string, std::string>>& records) {
    auto writer = SK7Writer::Create(SK7Settings::CtorPath(path));
    for (const auto& [tag, text] : records) writer->WriteRecord(Box(text), tag);
    writer->StoreWithoutMerge();
  }
  static std::vector<std::string> Tags(const std::string& path) { return SK7Reader::CreateFromPath(path)->GetTags(); }
  // The content a copy writes into a memory writer.
  template <class Copy>
  static Bytes Copied(const std::string& path, Copy copy, int storeMethod = 0) {
    auto settings = SK7Settings::CtorPath(path);
    settings->StoreMethod = storeMethod;
    SK7Reader reader(settings);
    auto writer = SK7Writer::Create(SK7Settings::CtorLocation(kLocationMemory));
    copy(reader, *writer);
    return writer->stream().ReadAll();
  }
  static Bytes RecordBytes(const std::string& tag, const std::string& text) {
    auto writer = SK7Writer::Create(SK7Settings::CtorLocation(kLocationMemory));
    writer->WriteRecord(Box(text), tag);
    return writer->stream().ReadAll();
  }
};

TEST_F(CopyAndIndexTest, CopyRecordsExcept) {
  Store("c.sav", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
  bool met = false;
  const Bytes withoutB = Copied("c.sav", [&](SK7Reader& r, SK7Writer& w) { met = r.CopyRecordsExcept({"b"}, w); });
  EXPECT_TRUE(met);
  EXPECT_EQ(withoutB, Cat({RecordBytes("a", "1"), RecordBytes("c", "3")}));
  const Bytes all = Copied("c.sav", [&](SK7Reader& r, SK7Writer& w) { met = r.CopyRecordsExcept({"d"}, w); });
  EXPECT_FALSE(met);
  EXPECT_EQ(all, FileBytes(InFolder("c.sav")));

  WriteFile(InFolder("empty.sav"), {});
  const Bytes none = Copied("empty.sav", [&](SK7Reader& r, SK7Writer& w) { met = r.CopyRecordsExcept({"a"}, w); });
  EXPECT_FALSE(met);
  EXPECT_TRUE(none.empty());
}

TEST_F(CopyAndIndexTest, RenameTag) {
  Store("r.sav", {{"ab", "1"}, {"b", "2"}});
  auto rename = [](const std::string& from, const std::string& to) {
    auto writer = SK7Writer::Create(SK7Settings::CtorPath("r.sav"));
    const bool ok = writer->RenameTag(from, to);
    if (ok) writer->StoreWithoutMerge();
    return ok;
  };
  const Bytes before = FileBytes(InFolder("r.sav"));
  ASSERT_TRUE(rename("ab", "abcdef"));
  const Bytes after = FileBytes(InFolder("r.sav"));
  // The first record: nothing in front of it, its length field unchanged.
  EXPECT_EQ(after, Cat({{0x7E, 6}, Bytes{'a', 'b', 'c', 'd', 'e', 'f'}, Bytes(before.begin() + 4, before.end())}));
  EXPECT_EQ(Tags("r.sav"), (std::vector<std::string>{"abcdef", "b"}));
  EXPECT_EQ(SK7Api::Load<std::string>("r.sav?tag=b"), "2");
  EXPECT_FALSE(rename("nope", "x"));

  // Only the first record of a tag changes.
  Store("r.sav", {{"a", "1"}, {"a", "2"}});
  ASSERT_TRUE(rename("a", "z"));
  EXPECT_EQ(Tags("r.sav"), (std::vector<std::string>{"z", "a"}));
  EXPECT_EQ(SK7Api::Load<std::string>("r.sav?tag=a"), "2");
}

TEST_F(CopyAndIndexTest, ChunkedAndOnePieceCopiesAgree) {
  // Stores shorter than, as long as, and longer than one chunk of 4098 bytes, with the
  // renamed record in the middle.
  for (std::size_t size : {100u, 4098u, 9000u}) {
    SCOPED_TRACE(size);
    const Bytes head = RecordBytes("head", "h");
    const Bytes tail = RecordBytes("tail", "t");
    // The middle record: marker, tag, length, hash marker and hash, terminator, then
    // the text with its one- or two-byte length.
    const std::size_t fill = size - head.size() - tail.size() - 15;
    std::string text(fill - (fill > 128 ? 2 : 1), 'x');
    Store("k.sav", {{"head", "h"}, {"mid", text}, {"tail", "t"}});
    ASSERT_EQ(FileBytes(InFolder("k.sav")).size(), size);
    auto rename = [](SK7Reader& r, SK7Writer& w) { EXPECT_TRUE(r.RenameTag("mid", "middle", w)); };
    EXPECT_EQ(Copied("k.sav", rename, 0), Copied("k.sav", rename, 1));
    auto before = [](SK7Reader& r, SK7Writer& w) { EXPECT_TRUE(r.CopyBeforeTag("tail", w)); };
    auto beforeChunked = [](SK7Reader& r, SK7Writer& w) { EXPECT_TRUE(r.CopyBeforeTagChunked("tail", w)); };
    EXPECT_EQ(Copied("k.sav", before), Copied("k.sav", beforeChunked));
  }
}

TEST_F(CopyAndIndexTest, IndexSkipsTheScanAndFallsBack) {
  Store("i.sav", {{"a", "1"}, {"b", "2"}});
  const std::string full = SK7Settings::CtorPath("i.sav")->Path.FullPath;
  SK7Reader(SK7Settings::CtorPath("i.sav")).BuildTagIndex();
  ASSERT_NE(SK7TagIndexCache::Get(full), nullptr);
  EXPECT_EQ(SK7TagIndexCache::Get(full)->Count(), 2u);

  // Damage the first record's marker behind the kit's back: a scan would fail on it,
  // the index goes straight to b.
  Bytes bytes = FileBytes(InFolder("i.sav"));
  bytes[0] = 0x55;
  WriteFile(InFolder("i.sav"), bytes);
  EXPECT_EQ(SK7Api::Load<std::string>("i.sav?tag=b"), "2");
  EXPECT_THROW(SK7Api::Load<std::string>("i.sav?tag=c"), SK7Exception);  // not indexed: scanned
}

TEST_F(CopyAndIndexTest, EveryRewriteDropsTheIndex) {
  Store("x.sav", {{"a", "1"}, {"b", "2"}});
  const std::string full = SK7Settings::CtorPath("x.sav")->Path.FullPath;
  auto index = [&] { SK7Reader(SK7Settings::CtorPath("x.sav")).BuildTagIndex(); };

  index();
  SK7Api::Save<std::string>("long enough to move b", "x.sav?tag=a");  // a store
  EXPECT_EQ(SK7TagIndexCache::Get(full), nullptr);
  EXPECT_EQ(SK7Api::Load<std::string>("x.sav?tag=b"), "2");

  index();
  {
    auto writer = SK7Writer::Create(SK7Settings::CtorPath("x.sav"));  // a delete
    writer->MarkTagWritten("a");
    writer->Save();
  }
  EXPECT_EQ(SK7TagIndexCache::Get(full), nullptr);

  index();
  {
    auto writer = SK7Writer::Create(SK7Settings::CtorPath("x.sav"));  // a rename
    ASSERT_TRUE(writer->RenameTag("b", "bb"));
    writer->StoreWithoutMerge();
  }
  EXPECT_EQ(SK7TagIndexCache::Get(full), nullptr);
  EXPECT_EQ(SK7Api::Load<std::string>("x.sav?tag=bb"), "2");
}

TEST_F(CopyAndIndexTest, TagExistsRewinds) {
  Store("t.sav", {{"a", "1"}, {"b", "2"}, {"a", "3"}});
  SK7Reader reader(SK7Settings::CtorPath("t.sav"));
  EXPECT_TRUE(reader.TagExists("b"));
  EXPECT_EQ(reader.GetTags(), (std::vector<std::string>{"a", "b", "a"}));
  // The index finds the first record of a tag, as the scan does.
  reader.BuildTagIndex();
  EXPECT_EQ(SK7Api::Load<std::string>("t.sav?tag=a"), "1");
}

}  // namespace
}  // namespace ludomat::savekit::testing
