#pragma once
// The README's own lists that tests hold against the code they describe: the run of lines
// under a heading that a test picks, read from the source tree's README.md.
#include <fstream>
#include <functional>
#include <string>

namespace sky::test {

// The first run of lines below the line `heading` that `belongs` takes, each with its first
// `indent` characters cut; empty when there is none.
inline std::string readmeBlock(const std::string& heading, const std::function<bool(const std::string&)>& belongs,
                               size_t indent = 0) {
  std::ifstream f(std::string(SKYBUS_SOURCE_DIR) + "/README.md");
  std::string line, block;
  bool inSection = false;
  while (std::getline(f, line)) {
    if (line == heading) {
      inSection = true;
    } else if (inSection && belongs(line)) {
      block += line.substr(indent) + "\n";
    } else if (inSection && !block.empty()) {
      break;
    }
  }
  return block;
}

}  // namespace sky::test
