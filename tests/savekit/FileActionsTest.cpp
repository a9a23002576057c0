// The file and spreadsheet actions in machines: append, copy, delete by tag or whole,
// exists with its events, texture to PNG text, and spreadsheets filled and saved.

#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "engine/runtime/Base64.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Data.h"
#include "savekit/actions/SaveKitActionTexts.h"
#include "tests/savekit/SaveActionTest.h"

namespace ludomat::savekit::testing {
namespace {

// Joins the parts as plain text, so the fields must already be valid JSON members without outer
// braces. Empty fields drop the comma too: type X with no fields gives {"$type":
// "Ludomat.Actions.X"}. Callers put a "," between several results to form the action list for Run.
std::string Action(const std::string& type, const std::string& fields) {
  return R"({"$type": "Ludomat.Actions.)" + type + "\"" + (fields.empty() ? "" : ", " + fields) + "}";
}

class FileActionsTest : public SaveActionTest {
 protected:
  // Keeps the bytes as they are, UTF-8 sequences and zero bytes included, so expectations can be
  // written as byte literals.
  static std::string FileText(const std::string& path) {
    const Bytes bytes = FileBytes(path);
    return std::string(bytes.begin(), bytes.end());
  }
};

// The expectations depend on the order of the actions: copy.sk7 is taken before tag a is deleted
// from store.sk7, so the copy still holds both tags while the source keeps b.
TEST_F(FileActionsTest, AppendCopyAndDelete) {
  SK7Api::Save(std::int32_t{1}, "store.sk7?tag=a");
  SK7Api::Save(std::int32_t{2}, "store.sk7?tag=b");
  SK7Api::Save(std::int32_t{3}, "gone.sk7?tag=a");
  Run(R"("StringVariables": [{"Name": "text", "Value": "h\u00e4j"}])",
      Action("AppendRawToFile", R"("rawString": {"$var": "text"}, "path": "log.txt")") + "," +
          Action("AppendRawToFile", R"("rawString": "!", "path": "log.txt")") + "," +
          Action("CopyFile", R"("sourcePath": "store.sk7", "destinationPath": "copy.sk7")") + "," +
          Action("DeleteSavedData", R"("tag": "a", "path": "store.sk7")") + "," +
          Action("DeleteSavedData", R"("path": "gone.sk7?password=pw")"));
  EXPECT_EQ(State(), "Done");
  EXPECT_EQ(FileText(InFolder("log.txt")), "h\xC3\xA4j!");
  // Tags are listed with the newest record first, hence b before a.
  EXPECT_EQ(SK7Api::LoadAll("copy.sk7").GetTags(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(SK7Api::LoadAll("store.sk7").GetTags(), std::vector<std::string>{"b"});
  EXPECT_FALSE(std::filesystem::exists(InFolder("gone.sk7")));
  // The append and copy actions log nothing here. The delete action logs its path with the
  // password value replaced by ***.
  EXPECT_EQ(Log(), (std::vector<std::string>{"DeleteSavedData: Deleted saved data at store.sk7",
                                             "DeleteSavedData: Deleted saved data at gone.sk7?password=***"}));
}

TEST_F(FileActionsTest, SaveDataExistsSendsItsEvents) {
  const struct {
    const char* fields;
    const char* state;
  } cases[] = {
      {R"("path": "here.sk7", "existsEvent": "THERE", "doesNotExistEvent": "ABSENT")", "There"},
      {R"("path": "here.sk7", "tag": "x", "existsEvent": "THERE", "doesNotExistEvent": "ABSENT")", "There"},
      {R"("path": "here.sk7", "tag": "missing", "existsEvent": "THERE", "doesNotExistEvent": "ABSENT")", "Absent"},
      {R"("path": "nowhere.sk7", "existsEvent": "THERE", "doesNotExistEvent": "ABSENT")", "Absent"},
      // Nothing to send: the action just finishes.
      {R"("path": "nowhere.sk7", "existsEvent": "THERE")", "Done"},
      // A path the kit refuses: the error event, no answer.
      {R"("path": "bad\u0000.sk7", "existsEvent": "THERE", "doesNotExistEvent": "ABSENT", "errorEvent": "BROKEN")",
       "Failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    Restart();
    // Saved after the restart in each pass, so the store is there when the action asks, whatever
    // the restart did to earlier files.
    SK7Api::Save(true, "here.sk7?tag=x");
    Run("", Action("SaveDataExists", c.fields));
    EXPECT_EQ(State(), c.state);
  }
}

TEST_F(FileActionsTest, TextureToPngString) {
  Run(R"("TextureVariables": [{"Name": "image"}], "StringVariables": [{"Name": "png"}])",
      Action("TextureToPngString", R"("texture": {"$var": "image"}, "pngString": {"$var": "png"})"), "", [&] {
        // A texture can't be written in the variables' JSON, so the callback puts one into the
        // declared variable. The unequal sides and the single corner pixel would expose swapped or
        // flipped axes.
        auto texture = engine::Texture2D::Create(3, 2);
        texture->SetPixel(2, 1, engine::Color(0, 0, 1, 1));
        Vars().FindFsmTexture("image")->Value = texture;
      });
  EXPECT_EQ(State(), "Done");
  // Undoes the action's two steps in reverse: Base64 text to PNG bytes, then PNG bytes to a
  // texture.
  const auto back = SK7Api::LoadImageFromBytes(engine::rt::FromBase64String(Vars().FindFsmString("png")->ValueOrEmpty()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->GetPixel(2, 1), engine::Color(0, 0, 1, 1));
}

TEST_F(FileActionsTest, SpreadsheetsAreFilledAndSaved) {
  // Ends right after "column": so that each use below continues with the column number, then the
  // row and the value.
  const std::string cell = R"("spreadsheet": {"$var": "sheet"}, "column": )";
  Run(R"("ObjectVariables": [{"Name": "sheet"}, {"Name": "log"}], "StringVariables": [{"Name": "empty"}],
         "Vector3Variables": [{"Name": "where", "Value": {"x": 1, "y": 2, "z": 3}}])",
      Action("CreateSpreadsheet", R"("spreadsheet": {"$var": "sheet"}, "append": false)") + "," +
          Action("CreateSpreadsheet", R"("spreadsheet": {"$var": "log"}, "append": true)") + "," +
          Action("SpreadsheetSetCellString", cell + R"(0, "row": 0, "value": "name")") + "," +
          Action("SpreadsheetSetCellInt", cell + R"(1, "row": 0, "value": 42)") + "," +
          Action("SpreadsheetSetCellFloat", cell + R"(0, "row": 1, "value": 2.5)") + "," +
          Action("SpreadsheetSetCellString", cell + R"(1, "row": 1, "value": {"$var": "empty"})") + "," +
          Action("SpreadsheetSetCellVector3", cell + R"(2, "row": 1, "value": {"$var": "where"})") + "," +
          Action("SpreadsheetSave", R"("spreadsheet": {"$var": "sheet"}, "path": "sheet.csv")") + "," +
          Action("SpreadsheetSave", R"("spreadsheet": {"$var": "sheet"}, "path": "sheet.csv")") + "," +
          Action("SpreadsheetSetCellString", R"("spreadsheet": {"$var": "log"}, "column": 0, "row": 0, "value": "x")") +
          "," + Action("SpreadsheetSave", R"("spreadsheet": {"$var": "log"}, "path": "log.csv")") + "," +
          Action("SpreadsheetSave", R"("spreadsheet": {"$var": "log"}, "path": "log.csv")"));
  EXPECT_EQ(State(), "Done");
  // Two independent sheets; the first replaces its file, the second appends.
  EXPECT_EQ(FileText(InFolder("sheet.csv")), "name,42\n2.5,,\"(1.0, 2.0, 3.0)\"\n");
  // Both sheets are saved twice. The appending one therefore holds its row twice, while sheet.csv
  // above has its content once.
  EXPECT_EQ(FileText(InFolder("log.csv")), "x\nx\n");
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

// The object variable is declared but no CreateSpreadsheet runs, so the cell action finds nothing
// to write to.
TEST_F(FileActionsTest, ASpreadsheetActionWithoutASpreadsheetLogsAndStays) {
  Run(R"("ObjectVariables": [{"Name": "sheet"}])",
      Action("SpreadsheetSetCellInt", R"("spreadsheet": {"$var": "sheet"}, "column": 0, "row": 0, "value": 1)"));
  // The action reports the problem but doesn't finish, so the machine stays in the state that
  // holds it and never reaches Done.
  EXPECT_EQ(State(), "Work");
  EXPECT_EQ(Log(), std::vector<std::string>{"SpreadsheetSetCellInt: " + std::string(texts::kNoSpreadsheet)});
}

}  // namespace
}  // namespace ludomat::savekit::testing
