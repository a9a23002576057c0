// The save kit's sample scene end to end: examples/save_demo.scene.json runs on the
// engine's seeded random numbers with examples/save_demo.input.json pressing the spawner's
// "Spawn" button three times; the randomizer fills and changes the scene until the quitter
// quits at frame 160, which saves it. A restart reloads it while the scene loads, so the
// runner's --save shows the reloaded scene; saved again and reloaded once more it is the
// same scene. The "Delete all" button removes the spawner's file, so the next run loads
// no crates.

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

namespace fs = std::filesystem;

nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// Alike: the same keys and texts, numbers within float rounding (the engine normalises
// the rotations it is given, which can move a unit quaternion by an ulp).
bool Alike(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_number() && b.is_number())
    return std::fabs(a.get<double>() - b.get<double>()) <= 1e-5 * std::max(1.0, std::fabs(a.get<double>()));
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !Alike(it.value(), b.at(it.key()))) return false;
    return true;
  }
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!Alike(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

int CountNamed(const nlohmann::json& scene, const std::string& name) {
  int n = 0;
  for (const auto& object : scene["objects"]) n += object["name"] == name ? 1 : 0;
  return n;
}

class SaveDemoSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
    folder_ = fs::temp_directory_path() / ("ludomat_save_demo_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  RunnerResult Run(const std::string& options) {
    return RunRunnerWith("run \"" + SourcePath("examples/save_demo.scene.json") + "\" --fps 10 --prefs \"" +
                         (folder_ / "prefs.json").string() + "\" --save-folder \"" + (folder_ / "saves").string() +
                         "\" " + options);
  }
  fs::path In(const std::string& name) const { return folder_ / name; }

  fs::path folder_;
};

TEST_F(SaveDemoSceneTest, ARandomizedRunIsSavedAtItsQuitAndReloadsEqual) {
  const RunnerResult fresh = Run("--frames 0 --save \"" + In("fresh.json").string() + "\"");
  ASSERT_EQ(fresh.code, 0) << fresh.out;

  const RunnerResult first = Run("--frames 400 --trace --input \"" + SourcePath("examples/save_demo.input.json") + "\"");
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_NE(first.out.find("[Trace] frame 160: Quitter/Quitter: Play -> Quit (FINISHED)"), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find("[Error]"), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find("[Exception]"), std::string::npos) << first.out;
  for (const char* file : {"spawner.sk7", "scene.sk7", "instances.sk7"}) EXPECT_TRUE(fs::exists(In("saves") / file)) << file;

  // Reloaded while the scene loads; quit at frame 2 (before the randomizer's first step at
  // 3 s), which saves it again.
  const RunnerResult second = Run("--frames 5 --send 2:Quitter:QUIT --save \"" + In("second.json").string() + "\"");
  ASSERT_EQ(second.code, 0) << second.out;
  const RunnerResult third = Run("--frames 0 --save \"" + In("third.json").string() + "\"");
  ASSERT_EQ(third.code, 0) << third.out;

  const nlohmann::json before = ReadJson(In("fresh.json"));
  const nlohmann::json reloaded = ReadJson(In("second.json"));
  ASSERT_FALSE(reloaded.is_discarded());
  EXPECT_TRUE(Alike(reloaded, ReadJson(In("third.json")))) << "the scene reloaded twice differs";
  EXPECT_EQ(CountNamed(before, "Crate(Clone)"), 0);
  EXPECT_EQ(CountNamed(reloaded, "Crate(Clone)"), 3);
  const int instances = CountNamed(reloaded, "Cube(Clone)") + CountNamed(reloaded, "Sphere(Clone)");
  EXPECT_GE(instances, 9);
  EXPECT_LE(instances, 10);
  // The first instance is back under the instance the randomizer gave it as parent.
  int parented = 0;
  for (const auto& object : reloaded["objects"])
    if (object["name"] != "Pillar" && !object["parent"].is_null()) ++parented;
  EXPECT_EQ(parented, 1) << reloaded.dump(1);
  // The scene objects keep their re-scaled sizes.
  EXPECT_FALSE(Alike(before["objects"][0]["scale"], reloaded["objects"][0]["scale"]) &&
               Alike(before["objects"][2]["scale"], reloaded["objects"][2]["scale"]));
}

TEST_F(SaveDemoSceneTest, TheDeleteButtonRemovesTheSpawnersFile) {
  const auto spawn = TempFile("save_demo_spawn.json", R"({"input": [
    {"frame": 2, "mouse": [125, 718]}, {"frame": 2, "mouseDown": 0}, {"frame": 2, "mouseUp": 0}]})");
  ASSERT_EQ(Run("--frames 4 --send 3:Quitter:QUIT --input \"" + spawn.string() + "\"").code, 0);
  ASSERT_TRUE(fs::exists(In("saves") / "spawner.sk7"));
  // "Delete all" is the button below "Spawn".
  const auto remove = TempFile("save_demo_delete.json", R"({"input": [
    {"frame": 2, "mouse": [125, 618]}, {"frame": 2, "mouseDown": 0}, {"frame": 2, "mouseUp": 0}]})");
  const RunnerResult deleted = Run("--frames 3 --input \"" + remove.string() + "\"");
  ASSERT_EQ(deleted.code, 0) << deleted.out;
  // The quit at the end of that run saved the emptied list again: no crate comes back.
  const RunnerResult next = Run("--frames 0 --save \"" + In("next.json").string() + "\"");
  ASSERT_EQ(next.code, 0) << next.out;
  EXPECT_EQ(CountNamed(ReadJson(In("next.json")), "Crate(Clone)"), 0);
  fs::remove(spawn);
  fs::remove(remove);
}

}  // namespace
}  // namespace ludomat::testing
