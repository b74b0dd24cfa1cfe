#pragma once
// Runs the real skybus binary with arguments and standard input, and collects what it printed.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sky::test {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream s(out);
    for (std::string l; std::getline(s, l);) v.push_back(l);
    return v;
  }
};

inline std::string readAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline RunResult runSkybus(const std::vector<std::string>& args, const std::string& input = {}) {
  namespace fs = std::filesystem;
  // A counter, not rand(): runs may start from several threads at once.
  static std::atomic<unsigned> serial{0};
  const fs::path dir = fs::temp_directory_path() / ("skybus-run-" + std::to_string(::getpid()) +
                                                    "-" + std::to_string(++serial));
  fs::create_directories(dir);
  { std::ofstream(dir / "in") << input; }
  RunResult r;
  // Everything the child needs is made before the fork: with other threads running, the
  // child may only make plain system calls until it has exec'd.
  std::vector<std::string> full{SKYBUS_BINARY};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string inPath = dir / "in", outPath = dir / "out", errPath = dir / "err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(inPath.c_str(), O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = readAll(dir / "out");
  r.err = readAll(dir / "err");
  fs::remove_all(dir);
  return r;
}

}  // namespace sky::test
