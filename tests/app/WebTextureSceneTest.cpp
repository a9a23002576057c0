// The web texture sample end to end: the test starts the loopback web script (on
// 127.0.0.1, at a port the system picks) and points a copy of
// examples/web_texture.scene.json at it. The first run uploads the painting's texture,
// the second (the sample set to download) fetches it onto the material and deletes it
// from the script, and a third finds no record left to download.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

namespace fs = std::filesystem;

// The web script program beside the runner, run with one account until the test ends:
// its standard input is a pipe the test holds (closing it stops the script).
class WebScriptProcess {
 public:
  explicit WebScriptProcess(const std::string& account) {
    const fs::path program = fs::path(RunnerPath()).parent_path().parent_path() / "tools" / "webscript" / "ludomat-webscript";
    if (!fs::exists(program)) return;
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execl(program.c_str(), program.c_str(), "--account", account.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    // The first line is the script's address.
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') url_ += c;
    close(out[0]);
  }
  ~WebScriptProcess() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0) {
      int status = 0;
      for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(100000);
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
  }
  const std::string& url() const { return url_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  std::string url_;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(WebTextureSceneTest, TheTextureGoesUpComesBackDownAndIsGoneFromTheScript) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const WebScriptProcess script("demo:demo");
  ASSERT_EQ(script.url().rfind("http://127.0.0.1:", 0), 0u) << "the web script did not start: " << script.url();

  const std::string example = Replace(ReadText(SourcePath("examples/web_texture.scene.json")),
                                      "http://127.0.0.1:8080/SK7.php", script.url());
  const auto upload = TempFile("web_texture_up.scene.json", example);
  const auto download = TempFile("web_texture_down.scene.json",
                                 Replace(example, "\"download\": false", "\"download\": true"));
  const std::string resources = " --resources \"" + SourcePath("examples/resources") + "\" --frames 120";

  const RunnerResult up = RunRunnerWith("run \"" + upload.string() + "\"" + resources);
  ASSERT_EQ(up.code, 0) << up.out;
  EXPECT_NE(up.out.find("[Log] SaveDemo: the texture was uploaded"), std::string::npos) << up.out;

  const RunnerResult down = RunRunnerWith("run \"" + download.string() + "\"" + resources);
  ASSERT_EQ(down.code, 0) << down.out;
  EXPECT_NE(down.out.find("[Log] SaveDemo: the texture was downloaded and deleted from the server"), std::string::npos)
      << down.out;
  EXPECT_EQ(down.out.find("[Error]"), std::string::npos) << down.out;

  // Deleted: the script's file holds no record of the tag any more.
  const RunnerResult again = RunRunnerWith("run \"" + download.string() + "\"" + resources);
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_NE(again.out.find("[Error] NT:"), std::string::npos) << again.out;
  fs::remove(upload);
  fs::remove(download);
}

}  // namespace
}  // namespace ludomat::testing
