// ludomat-webscript: the loopback web script as a program, for the examples. Serves on
// 127.0.0.1 at a port the system picks, prints its URL on the first line of standard
// output and serves until standard input ends (or a line "quit" arrives).
//
//   ludomat-webscript [--account USER:PASSWORD]... [--crlf]

#include <cstdio>
#include <iostream>
#include <string>

#include "tools/webscript/LoopbackWebScript.h"

int main(int argc, char** argv) {
  ludomat::webscript::LoopbackWebScript script;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--account" && i + 1 < argc) {
      const std::string account = argv[++i];
      const std::size_t colon = account.find(':');
      script.AddAccount(account.substr(0, colon), colon == std::string::npos ? std::string() : account.substr(colon + 1));
    } else if (arg == "--crlf") {
      script.SetListLineEnd("\r\n");
    } else {
      std::fprintf(stderr, "usage: ludomat-webscript [--account USER:PASSWORD]... [--crlf]\n");
      return 2;
    }
  }
  if (script.Start() == 0) {
    std::fprintf(stderr, "ludomat-webscript: could not bind 127.0.0.1\n");
    return 1;
  }
  std::printf("%s\n", script.url().c_str());
  std::fflush(stdout);
  for (std::string line; std::getline(std::cin, line);)
    if (line == "quit") break;
  script.Stop();
  return 0;
}
