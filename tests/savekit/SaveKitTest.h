#pragma once
// The save kit's fixture: a clean engine with the action library and the kit's types, a
// fresh persistent-data folder per test (the default save folder), helpers for the bytes
// of a store.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/actions/support/ActionTest.h"

namespace ludomat::savekit::testing {

using Bytes = std::vector<std::uint8_t>;

class SaveKitTest : public ludomat::testing::ActionTest {
 protected:
  void InstallModules() override;
  void SetUp() override;

  // The default save folder and a file in it.
  std::string Folder() const;
  std::string InFolder(const std::string& name) const { return Folder() + "/" + name; }
  static Bytes FileBytes(const std::string& path);
  static void WriteFile(const std::string& path, const Bytes& bytes);
  // Engine-log errors so far.
  std::vector<std::string> Errors() const;
  std::size_t ErrorCount() const;
};

// Little-endian int32 bytes.
Bytes Le32(std::int32_t v);
// Concatenation.
Bytes Cat(std::initializer_list<Bytes> parts);
std::string Hex(const Bytes& bytes);

}  // namespace ludomat::savekit::testing
