#pragma once
// Compares a rendered image with a stored golden PNG under tests/<folder>/golden: every
// channel within 2. A missing file, or LUDOMAT_UPDATE_GOLDEN set, writes the golden from
// this run (look at it before keeping it).

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Png.h"

namespace ludomat::testing {

inline void ExpectGolden(const engine::png::Image& actual, const std::string& folder, const std::string& name) {
  const char* source = std::getenv("LUDOMAT_SOURCE_DIR");
  const auto path = std::filesystem::path(source ? source : ".") / "tests" / folder / "golden" / name;
  if (!std::filesystem::exists(path) || std::getenv("LUDOMAT_UPDATE_GOLDEN")) {
    std::string error;
    ASSERT_TRUE(engine::png::WriteFile(path.string(), actual, &error)) << error;
    std::cout << "wrote the golden image " << path << "\n";
    return;
  }
  std::string error;
  const auto golden = engine::png::ReadFile(path.string(), &error);
  ASSERT_TRUE(golden.has_value()) << error;
  ASSERT_EQ(golden->width, actual.width);
  ASSERT_EQ(golden->height, actual.height);
  int bad = 0;
  for (std::size_t i = 0; i < actual.rgba.size(); ++i)
    if (std::abs(static_cast<int>(actual.rgba[i]) - static_cast<int>(golden->rgba[i])) > 2) ++bad;
  EXPECT_EQ(bad, 0) << "channels differing by more than 2 from " << path;
}

}  // namespace ludomat::testing
