// Spreadsheets: the saved text byte for byte, cell quoting, replace and append.

#include <gtest/gtest.h>

#include "engine/player/PlayerPrefs.h"
#include "engine/runtime/Base64.h"
#include "savekit/SK7Spreadsheet.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

class SpreadsheetTest : public SaveKitTest {
 protected:
  static std::string Text(const Bytes& b) { return {b.begin(), b.end()}; }
};

TEST_F(SpreadsheetTest, GridText) {
  SK7Spreadsheet sheet;
  sheet.SetCell(2, 3, engine::rt::Box(std::string("x")));
  EXPECT_EQ(Text(sheet.Bytes()), "\n\n\n,,x\n");
  // Lines differ in length; cells never set, empty cells and empty texts write nothing.
  sheet.SetCell(1, 0, engine::rt::Box(7));
  sheet.SetCellText(3, 1, "");
  sheet.SetCell(0, 1, engine::rt::Box(1.5f));
  EXPECT_EQ(Text(sheet.Bytes()), ",7\n1.5,,,\n\n,,x\n");
  // Setting a cell again replaces it and keeps the row's length.
  sheet.SetCellText(0, 1, "y");
  EXPECT_EQ(Text(sheet.Bytes()), ",7\ny,,,\n\n,,x\n");
  EXPECT_EQ(sheet.GetCell(2, 3), "x");
  EXPECT_EQ(sheet.GetCell(0, 4), std::nullopt);
  EXPECT_EQ(sheet.GetCell(0, 2), std::nullopt);  // a row passed over
  EXPECT_EQ(sheet.GetCell(9, 0), std::nullopt);
  EXPECT_THROW(sheet.SetCell(0, 0, engine::rt::Box()), engine::rt::ArgumentNullException);
  EXPECT_THROW(sheet.SetCellText(-1, 0, "a"), engine::rt::ArgumentOutOfRangeException);
}

TEST_F(SpreadsheetTest, CellQuoting) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a\"b", "\"a\"\"b\""},          // a quote: doubled and wrapped
      {"a,b", "\"a,b\""},              // the separator
      {"a\nb", "\"a\nb\""},            // a line feed
      {"a,b\nc", "\"a,b\nc\""},        // both: still wrapped once
      {"\"", "\"\"\"\""},
      {"\xC3\xA4,", "\"\xC3\xA4,\""},  // UTF-8 kept
  };
  for (const auto& [cell, escaped] : cases) EXPECT_EQ(Text(SK7Spreadsheet::CellBytes(cell)), escaped) << cell;
}

TEST_F(SpreadsheetTest, ReplaceAndAppend) {
  SK7Spreadsheet sheet;
  sheet.SetCellText(0, 0, "a");
  sheet.SetCellText(1, 0, "b");
  sheet.Save("sheet.csv");
  sheet.Save("sheet.csv");
  EXPECT_EQ(Text(FileBytes(InFolder("sheet.csv"))), "a,b\n");
  sheet.append = true;
  auto settings = SK7Settings::Create();
  sheet.SaveWithSettings("sheet.csv", *settings);
  EXPECT_EQ(settings->AppendMode, 1);
  EXPECT_EQ(Text(FileBytes(InFolder("sheet.csv"))), "a,b\na,b\n");
  // Player preferences take the same text.
  sheet.append = false;
  sheet.Save("sheet.csv?location=prefs");
  sheet.append = true;
  sheet.Save("sheet.csv?location=prefs");
  const std::string twice = "a,b\na,b\n";
  EXPECT_EQ(engine::PlayerPrefs::GetString("sheet.csv"), engine::rt::ToBase64String(Bytes(twice.begin(), twice.end())));
}

}  // namespace
}  // namespace ludomat::savekit::testing
