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

// LUDOMAT_RUNNER names the program; otherwise it is the build's app/ludomat beside the
// test program's folder. Empty when there is none.
inline std::string RunnerPath() {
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

inline RunnerResult RunRunnerWith(const std::string& arguments) {
  RunnerResult result;
  const std::string command = "\"" + RunnerPath() + "\" " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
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
