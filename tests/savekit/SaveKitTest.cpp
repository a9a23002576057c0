/*
 * Sets up the engine for save tests and turns store contents into bytes that can be built,
 * compared and printed. InstallModules supplies the types, then SetUp creates the save folder once
 * the base fixture has run. The byte helpers need no fixture state.
 */
#include "tests/savekit/SaveKitTest.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "actions/ActionLibrary.h"
#include "engine/player/Application.h"
#include "engine/runtime/TypeRegistry.h"
#include "savekit/SaveKitModule.h"

namespace ludomat::savekit::testing {

namespace {
void RegisterWithSaveKit(engine::rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  RegisterSaveKitTypes(reg);
}
}  // namespace

void SaveKitTest::InstallModules() {
  actions::InstallKitModulesWithActions();
  // RegisterWithSaveKit registers the action types as well as the kit's, so this one list covers
  // both.
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterWithSaveKit});
}

void SaveKitTest::SetUp() {
  ActionTest::SetUp();
  std::filesystem::create_directories(engine::Application::persistentDataPath());
}

std::string SaveKitTest::Folder() const { return engine::Application::persistentDataPath(); }

Bytes SaveKitTest::FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty, so a missing file and an empty one look the same.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void SaveKitTest::WriteFile(const std::string& path, const Bytes& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> SaveKitTest::Errors() const { return engineLog->messages(engine::LogType::Error); }
std::size_t SaveKitTest::ErrorCount() const { return engineLog->count(engine::LogType::Error); }

Bytes Le32(std::int32_t v) {
  // Shifting the unsigned form keeps negative values well defined: -2 gives FE FF FF FF.
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
          static_cast<std::uint8_t>(u >> 24)};
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::string Hex(const Bytes& bytes) {
  std::string out;
  // Two digits, a space and the terminating null fill the four characters exactly.
  char buf[4];
  for (auto b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", b);
    out += buf;
  }
  // Drops the space after the last byte; without bytes there is none to drop.
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace ludomat::savekit::testing
