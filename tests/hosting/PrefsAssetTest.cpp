// The kit preferences asset: the default colour table, loading from the resources with
// the fallback, resetting the default entries and the translucent table.

#include "hosting/LudomatPrefs.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/scene/Resources.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatGUI.h"
#include "tests/hosting/KitTest.h"

namespace ludomat::testing {
namespace {

using engine::Color;

// Exercises the preferences through their static accessors, with the GUI statics reset around each
// test so that one test's object does not carry over into the next. Tests that need a stored asset
// write it to a temporary folder and point the resources root there before touching the
// preferences. The colour helper turns integers from 0 to 255 into opaque float colours, so 255
// gives 1.0 and 62 gives about 0.243.
Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}

class PrefsAssetTest : public KitTest {
 protected:
  // The base fixture comes up before the statics are reset, and TearDown undoes this in reverse,
  // with the base going down last.
  void SetUp() override {
    KitTest::SetUp();
    ResetGuiStatics();
  }
  void TearDown() override {
    ResetGuiStatics();
    // The path stays empty in tests that never call Resource, so removal runs only for a folder
    // this fixture has filled.
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
    KitTest::TearDown();
  }
  // A resources folder holding one file.
  void Resource(const std::string& fileName, const std::string& text) {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, so TearDown has to remove it or an old asset file would be found by the next
    // test.
    folder_ = std::filesystem::temp_directory_path() / ("ludomat_prefs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything can load it.
    std::ofstream(folder_ / fileName) << text;
    engine::Resources::setRoot(folder_.string());
  }

 private:
  std::filesystem::path folder_;
};

TEST_F(PrefsAssetTest, WithoutAnAssetTheDefaultTableIsUsed) {
  const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  // Entry 0 is the same grey that pads entries 8 to 23, so only entries 1 to 7 stand out from the
  // padding.
  const std::vector<Color> firstEight = {grey,          Rgb(139, 171, 240), Rgb(62, 194, 176), Rgb(110, 194, 62),
                                         Rgb(255, 223, 48), Rgb(255, 141, 48), Rgb(194, 62, 64), Rgb(139, 62, 194)};
  const auto& colors = LudomatPrefs::Colors();
  ASSERT_EQ(colors.size(), 24u);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(colors[i], i < 8 ? firstEight[i] : grey);
  }
  const auto& names = LudomatPrefs::ColorNames();
  ASSERT_EQ(names.size(), 24u);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], i < 8 ? texts::kDefaultColorNames[i] : "");
  EXPECT_EQ(LudomatPrefs::DefaultColors().size(), 8u);
  EXPECT_EQ(LudomatPrefs::DefaultColors()[3], firstEight[3]);
  EXPECT_EQ(LudomatPrefs::DefaultColorNames()[7], texts::kDefaultColorNames[7]);
  // One object for the process, until the engine destroys it.
  const auto instance = LudomatPrefs::Instance();
  EXPECT_EQ(LudomatPrefs::Instance(), instance);
  // The local handle keeps referring to the destroyed object, which lets the last check tell the
  // replacement apart from it.
  engine::Object::DestroyImmediate(instance);
  EXPECT_TRUE(LudomatPrefs::Instance().exists());
  EXPECT_NE(LudomatPrefs::Instance(), instance);
}

TEST_F(PrefsAssetTest, TheAssetInTheResourcesIsLoaded) {
  // This has to run before the first accessor call, because the preferences object is obtained
  // once and then kept.
  Resource("LudomatPrefs.json",
           R"({"$type": "Ludomat.LudomatPrefs", "colors": [[1, 0, 0, 1], [0, 0, 1, 0.5]], "colorNames": ["Hot", "Cold"]})");
  // A loaded table is taken as stored: two entries are not padded to 24, and the alpha of 0.5
  // survives.
  EXPECT_EQ(LudomatPrefs::Colors(), (std::vector<Color>{{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.5f}}));
  EXPECT_EQ(LudomatPrefs::ColorNames(), (std::vector<std::string>{"Hot", "Cold"}));
}

TEST_F(PrefsAssetTest, AResourceOfAnotherClassFallsBackToTheDefaults) {
  // The base name matches the asset while the content is plain text, so finding a resource by name
  // is not enough to accept it.
  Resource("LudomatPrefs.txt", "not a preferences asset");
  EXPECT_EQ(LudomatPrefs::Colors().size(), 24u);
  EXPECT_EQ(LudomatPrefs::ColorNames()[1], texts::kDefaultColorNames[1]);
}

TEST_F(PrefsAssetTest, ResetDefaultColorsRestoresTheFirstEightEntriesOnly) {
  auto prefs = LudomatPrefs::Instance();
  // All 24 entries are overwritten first, so the boundary shows: entry 7 returns to its default
  // and entry 8 stays black.
  for (auto& c : prefs->colors) c = Color::black();
  for (auto& n : prefs->colorNames) n = "changed";
  prefs->ResetDefaultColors();
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(prefs->colors[i], i < 8 ? LudomatPrefs::DefaultColors()[i] : Color::black());
    EXPECT_EQ(prefs->colorNames[i], i < 8 ? LudomatPrefs::DefaultColorNames()[i] : "changed");
  }
  // Shorter tables are lengthened to the eight defaults.
  prefs->colors = {Color::black()};
  // The lists now have different lengths, one colour and no names, and each must reach eight
  // independently.
  prefs->colorNames.clear();
  prefs->ResetDefaultColors();
  EXPECT_EQ(prefs->colors, std::vector<Color>(LudomatPrefs::DefaultColors().begin(), LudomatPrefs::DefaultColors().end()));
  EXPECT_EQ(prefs->colorNames.size(), 8u);
}

TEST_F(PrefsAssetTest, TheTranslucentTableFollowsTheColoursOnlyWhenUpdated) {
  const auto& translucent = LudomatPrefs::TranslucentColors();
  ASSERT_EQ(translucent.size(), 24u);
  // Entry 1 keeps its red, green and blue and only its alpha drops from 1 to 0.5.
  EXPECT_EQ(translucent[1], Color(139 / 255.0f, 171 / 255.0f, 240 / 255.0f, 0.5f));
  LudomatPrefs::setColors({Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 1.0f, 0.0f, 1.0f)});
  // Replacing the colours leaves the derived table stale: it still has 24 entries although the
  // source now has two.
  EXPECT_EQ(LudomatPrefs::TranslucentColors().size(), 24u);
  LudomatPrefs::UpdateTranslucentColors();
  EXPECT_EQ(LudomatPrefs::TranslucentColors(),
            (std::vector<Color>{Color(1.0f, 0.0f, 0.0f, 0.5f), Color(0.0f, 1.0f, 0.0f, 0.5f)}));
  // Colors() hands out the stored list itself, so the push changes the preferences. The refresh
  // then rebuilds the derived table with 2 + 1 = 3 entries.
  LudomatPrefs::Colors().push_back(Color::white());
  LudomatPrefs::RefreshColors();
  EXPECT_EQ(LudomatPrefs::TranslucentColors().size(), 3u);
}

// The stored fields of the two kit types, in declaration order (scene and asset data).
TEST_F(PrefsAssetTest, TheGuiComponentAndThePreferencesAreKitTypes) {
  // Types are compared by address, so inherited fields are dropped and only those declared by the
  // type itself are listed.
  const auto names = [](const engine::rt::Type& type) {
    std::vector<std::string> out;
    for (const auto* field : type.GetFields())
      if (&field->DeclaringType() == &type) out.push_back(field->Name());
    return out;
  };
  EXPECT_EQ(names(T("Ludomat.LudomatPrefs")), (std::vector<std::string>{"colors", "colorNames"}));
  EXPECT_EQ(names(T("Ludomat.LudomatGUI")),
            (std::vector<std::string>{"previewInEditMode", "enableGUILayout", "drawStateLabels", "stateLabelsInPlayer",
                                      "labelsAtGUITexture", "labelsAtGUIText", "limitLabelDistance", "maxLabelDistance",
                                      "controlMouseCursor", "labelScale", "labelStyleScale"}));
}

}  // namespace
}  // namespace ludomat::testing
