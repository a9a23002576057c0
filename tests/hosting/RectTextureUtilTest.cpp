// Rectangle tests and arithmetic, and the texture flood fill.

#include "hosting/RectTextureUtil.h"

#include <deque>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player/Debug.h"
#include "engine/render/Texture2D.h"
#include "hosting/HostingTexts.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {
namespace {

using engine::Color32;
using engine::Rect;

// Checks the rectangle helpers on literal values, and the flood fill first on small drawn pictures
// and then against a simple reference fill on random ones. Drawings are flipped on the way in and
// out, because their strings list the top row first while texture row 0 is at the bottom; start
// points stay in texture coordinates. Rectangles are compared field by field with float tolerance,
// so tiny rounding differences do not fail a check.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.width, expected.width);
  EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// Edges count differently in the three tests: a point on an edge is outside, a rectangle sharing
// an edge is still contained, and rectangles that merely touch do overlap.
TEST(RectTextureUtilTest, PointAndRectangleTests) {
  const Rect square{0, 0, 10, 10};
  EXPECT_FALSE(RectTextureUtil::ContainsPoint(square, 10.0f, 5.0f));  // on the edge
  EXPECT_FALSE(RectTextureUtil::ContainsPoint(square, 0.0f, 5.0f));
  EXPECT_TRUE(RectTextureUtil::ContainsPoint(square, 9.9f, 5.0f));
  EXPECT_FALSE(RectTextureUtil::ContainsPoint(square, 5.0f, 10.0f));

  EXPECT_TRUE(RectTextureUtil::ContainsRect(square, square));
  // The inner rectangle ends at 2 + 8 = 10, exactly on the outer edge. With a width of 8.5 it ends
  // at 10.5 and is no longer contained.
  EXPECT_TRUE(RectTextureUtil::ContainsRect(square, {2, 2, 8, 8}));
  EXPECT_FALSE(RectTextureUtil::ContainsRect(square, {2, 2, 8.5f, 8}));
  EXPECT_FALSE(RectTextureUtil::ContainsRect({2, 2, 8, 8}, square));

  EXPECT_TRUE(RectTextureUtil::Overlaps(square, {10, 0, 5, 5}));  // touching edges
  // The arguments are swapped to show that the order of the two rectangles does not matter.
  EXPECT_TRUE(RectTextureUtil::Overlaps({10, 0, 5, 5}, square));
  EXPECT_TRUE(RectTextureUtil::Overlaps(square, {10, 10, 1, 1}));  // touching corners
  EXPECT_FALSE(RectTextureUtil::Overlaps(square, {10.5f, 0, 5, 5}));
  // The second rectangle spans -6 to -1 vertically, which leaves a gap of 1 below the square.
  EXPECT_FALSE(RectTextureUtil::Overlaps(square, {0, -6, 5, 5}));
}

TEST(RectTextureUtilTest, RectangleArithmetic) {
  ExpectRect(RectTextureUtil::Union({0, 0, 1, 1}, {5, 5, 1, 1}), {0, 0, 6, 6});
  // The left edge is -2 and the right edge is max(-1, 1) = 1, giving width 3. Vertically the box
  // runs from 0 to max(4, 1) = 4, giving height 4.
  ExpectRect(RectTextureUtil::Union({-2, 3, 1, 1}, {0, 0, 1, 1}), {-2, 0, 3, 4});
  // Scaling multiplies the position as well as the size, so the rectangle also moves away from the
  // origin.
  ExpectRect(RectTextureUtil::Scale({1, 2, 3, 4}, 2.0f), {2, 4, 6, 8});
  // Only the side below its minimum grows: width 3 becomes 10, height 40 already exceeds 5, and
  // the position stays put.
  ExpectRect(RectTextureUtil::MinSize({1, 2, 3, 40}, 10.0f, 5.0f), {1, 2, 10, 40});
  ExpectRect(RectTextureUtil::MinSizeB({1, 2, 3, 40}, 10.0f, 5.0f), {1, 2, 10, 40});
}

// Picture and Rows are inverse conversions, so both the input and the expected result of a fill
// can be written as drawings.
class FloodFillTest : public EngineTest {
 protected:
  // A texture from rows of characters, the first row at the top; each character is a
  // colour: '.' white, '#' black, 'r' red.
  static engine::Ref<engine::Texture2D> Picture(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size());
    // The first row sets the width, so there must be at least one row and the others must be no
    // shorter.
    const int w = static_cast<int>(rows[0].size());
    auto texture = engine::Texture2D::Create(w, h);
    // String row j lands in texture row h - 1 - j; with three rows the first string goes to y = 2.
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) texture->SetPixel(i, h - 1 - j, ColourOf(rows[j][i]));
    return texture;
  }
  static std::vector<std::string> Rows(const engine::Texture2D& texture) {
    std::vector<std::string> rows;
    // Walking from the highest texture row down restores the top-first order of the drawing.
    for (int j = texture.height() - 1; j >= 0; --j) {
      std::string row;
      for (int i = 0; i < texture.width(); ++i) row += CharOf(texture.GetPixel(i, j));
      rows.push_back(row);
    }
    return rows;
  }
  // Any character other than '#' and 'r' becomes white, so a typing slip in a drawing goes
  // unnoticed here.
  static engine::Color ColourOf(char c) {
    return c == '#' ? engine::Color::black() : c == 'r' ? engine::Color(1, 0, 0, 1) : engine::Color::white();
  }
  // The question mark stands for a colour outside the palette, so an unexpected pixel value shows
  // up as a mismatch with the drawing.
  static char CharOf(const engine::Color& c) {
    return c == engine::Color::black() ? '#' : c == engine::Color(1, 0, 0, 1) ? 'r' : c == engine::Color::white() ? '.' : '?';
  }
  // This is the byte form of the colour drawn as 'r', which lets filled pixels read back as that
  // letter.
  static constexpr Color32 kRed{255, 0, 0, 255};
};

TEST_F(FloodFillTest, FillsTheFourConnectedRegionOfTheStartColour) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    int x, y;  // texture coordinates, row 0 at the bottom
    std::vector<std::string> after;
  };
  // In the diagonal case the start (0, 2) is the top left pixel. Its right and lower neighbours
  // are black, and the white pixel at (1, 1) touches it only at a corner, so a single pixel is
  // filled. The corridor case has to go down, across and up again, which a fill that scans in one
  // direction only would miss.
  const std::vector<Case> cases = {
      {"one colour", {"....", "....", "....", "...."}, 1, 1, {"rrrr", "rrrr", "rrrr", "rrrr"}},
      {"split by a vertical line", {"..#..", "..#..", "..#.."}, 0, 0, {"rr#..", "rr#..", "rr#.."}},
      {"start right of the line", {"..#..", "..#..", "..#.."}, 4, 2, {"..#rr", "..#rr", "..#rr"}},
      {"diagonals do not connect", {".#..", "#...", "...."}, 0, 2, {"r#..", "#...", "...."}},
      {"inside a closed wall", {"......", ".####.", ".#..#.", ".####."}, 3, 1,
       {"......", ".####.", ".#rr#.", ".####."}},
      {"around a closed wall", {"......", ".####.", ".#..#.", ".####."}, 5, 0,
       {"rrrrrr", "r####r", "r#..#r", "r####r"}},
      {"a winding corridor", {"#.####", "#.#..#", "#.#.##", "#...##"}, 1, 3, {"#r####", "#r#rr#", "#r#r##", "#rrr##"}},
      {"the black wall itself", {"..#..", "..##.", "....."}, 2, 2, {"..r..", "..rr.", "....."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto texture = Picture(c.before);
    // The count is taken after the picture is built, so only an apply made by the fill itself
    // could change it.
    const int applied = texture->applyCount();
    RectTextureUtil::FloodFill(texture, c.x, c.y, kRed);
    EXPECT_EQ(Rows(*texture), c.after);
    EXPECT_EQ(texture->applyCount(), applied);  // the caller applies
  }
}

// The start is the bottom left '#', which already has the fill colour. A fill that recognises
// finished pixels only by their changed colour would keep revisiting them, so this case also
// checks that the call returns.
TEST_F(FloodFillTest, FillingWithTheStartColourChangesNothing) {
  auto texture = Picture({"..#", ".#.", "#.."});
  RectTextureUtil::FloodFill(texture, 0, 0, Color32(engine::Color::black()));
  EXPECT_EQ(Rows(*texture), (std::vector<std::string>{"..#", ".#.", "#.."}));
}

TEST_F(FloodFillTest, AStartOutsideTheTextureIsRefused) {
  // Recording has to begin before the calls, since the four errors are read back from it.
  auto log = engine::Debug::Record();
  auto texture = Picture({"..", ".."});
  // Each start lies one step past a different side of the 2 by 2 texture, and each must log
  // exactly one error.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 0}, {0, 2}, {-1, 0}, {0, -1}})
    RectTextureUtil::FloodFill(texture, x, y, kRed);
  EXPECT_EQ(Rows(*texture), (std::vector<std::string>{"..", ".."}));
  EXPECT_EQ(log->messages(engine::LogType::Error), std::vector<std::string>(4, std::string(texts::kFloodFillStartError)));
  RectTextureUtil::FloodFill({}, 0, 0, kRed);  // no texture: nothing to do
}

// Random pictures against a plain breadth-first fill of the same region.
TEST_F(FloodFillTest, MatchesAPlainRegionFillOnRandomPictures) {
  // The fixed seed makes the sequence repeatable, so the round number in a failure message
  // identifies the same picture on each run.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    // Sizes run from 1 to 40, so single rows and single columns can occur.
    const int w = 1 + static_cast<int>(random() % 40);
    const int h = 1 + static_cast<int>(random() % 40);
    auto texture = engine::Texture2D::Create(w, h);
    std::vector<Color32> pixels(static_cast<std::size_t>(w * h));
    // Remainders 0 to 54 give white, so about 55 percent of the pixels are white and the regions
    // get irregular outlines.
    for (auto& p : pixels) p = (random() % 100) < 55 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255);
    texture->SetPixels32(pixels);
    const int x = static_cast<int>(random() % static_cast<unsigned>(w));
    const int y = static_cast<int>(random() % static_cast<unsigned>(h));

    std::vector<Color32> expected = pixels;
    // The start colour is copied, because its own slot in the list is repainted by the first step
    // of the fill. It may be black as well as white.
    const Color32 target = expected[static_cast<std::size_t>(x + y * w)];
    std::deque<std::pair<int, int>> open{{x, y}};
    while (!open.empty()) {
      // The pair is copied out, since popping destroys the queue element it came from.
      auto [i, j] = open.front();
      open.pop_front();
      // Neighbours are queued without a bounds check and rejected here, before they are used as an
      // index.
      if (i < 0 || j < 0 || i >= w || j >= h) continue;
      auto& p = expected[static_cast<std::size_t>(i + j * w)];
      // Repainting doubles as the visited mark: a pixel queued twice no longer matches the second
      // time. This works because red is neither of the two picture colours.
      if (!(p == target)) continue;
      p = kRed;
      open.insert(open.end(), {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}});
    }
    RectTextureUtil::FloodFill(texture, x, y, kRed);
    ASSERT_EQ(texture->GetPixels32(), expected) << "round " << round;
  }
}

}  // namespace
}  // namespace ludomat::testing
