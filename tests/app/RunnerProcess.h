#pragma once
// Running the real `ludomat` program from a test: where the program and the source tree
// are, and one run with its exit code and its output (stdout and stderr together).

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace ludomat::testing {

struct RunnerResult {
  int code = -1;
  std::string out;
};

// The runner keeps its preferences in the user's data folder: every run a test starts
// gets a data folder of its own instead (XDG_DATA_HOME, for the whole test process),
// removed when the process ends.
inline const std::filesystem::path& TestDataHome() {
  static const std::filesystem::path folder = [] {
    const auto path = std::filesystem::temp_directory_path() / ("ludomat_data_home_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("ludomat_data_home_" + std::to_string(::getpid())),
                                  ec);
    });
    return path;
  }();
  return folder;
}

// LUDOMAT_RUNNER names the program; otherwise it is the build's app/ludomat beside the
// test program's folder. Empty when there is none.
inline std::string RunnerPath() {
  TestDataHome();
  if (const char* path = std::getenv("LUDOMAT_RUNNER")) return path;
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  const auto runner = self.parent_path().parent_path() / "app" / "ludomat";
  return std::filesystem::exists(runner) ? runner.string() : "";
}

// A path in the source tree: CTest sets the folder; run by hand, it is found from this
// file's path.
inline std::string SourcePath(const std::string& relative) {
  const char* root = std::getenv("LUDOMAT_SOURCE_DIR");
  const std::string base = root != nullptr
                               ? std::string(root)
                               : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
  return base + "/" + relative;
}

// A file of that text in the temporary folder, its name unique to this test process.
inline std::filesystem::path TempFile(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / ("ludomat_runner_" + std::to_string(::getpid()) + "_" + name);
  std::ofstream(path) << text;
  return path;
}

// A shell command, its exit code and its standard output.
inline RunnerResult RunShell(const std::string& command) {
  RunnerResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline RunnerResult RunRunnerWith(const std::string& arguments) {
  return RunShell("\"" + RunnerPath() + "\" " + arguments + " 2>&1");
}

// The lines of the runner's output that start with `lead` and contain `part`, in order.
inline std::vector<std::string> OutputLines(const std::string& out, const std::string& lead,
                                            const std::string& part = "") {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(lead, 0) == 0 && line.find(part) != std::string::npos) lines.push_back(line);
  return lines;
}

}  // namespace ludomat::testing
