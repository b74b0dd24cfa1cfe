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
#include <string_view>
#include <vector>

#include "tests/platform/store/temp_dir.h"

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

// A skybus process that runs on while the test watches what it prints (into files of its own
// folder) and may kill it.
struct SkybusChild {
  pid_t pid = -1;
  std::filesystem::path dir;
  bool reaped = false;
  int status = 0;
  std::string outSoFar() const { return readFile(dir / "out"); }
  // True once the process has ended (by itself or by a signal); does not block.
  bool ended() {
    if (!reaped && ::waitpid(pid, &status, WNOHANG) == pid) reaped = true;
    return reaped;
  }
};

// `env` holds NAME=value pairs set for the child alone.
inline SkybusChild startSkybus(const std::vector<std::string>& args, const std::string& input = {},
                               const std::vector<std::string>& env = {}) {
  namespace fs = std::filesystem;
  // A counter, not rand(): runs may start from several threads at once.
  static std::atomic<unsigned> serial{0};
  SkybusChild c;
  c.dir = fs::temp_directory_path() / ("skybus-run-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(++serial));
  fs::create_directories(c.dir);
  { std::ofstream(c.dir / "in") << input; }
  // Everything the child needs is made before the fork: with other threads running, the
  // child may only make plain system calls until it has exec'd.
  std::vector<std::string> full{SKYBUS_BINARY};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view kv(*e);
    const auto name = kv.substr(0, kv.find('=') + 1);
    bool replaced = false;
    for (const auto& o : env) replaced = replaced || o.rfind(name, 0) == 0;
    if (!replaced) environment.emplace_back(kv);
  }
  environment.insert(environment.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string inPath = c.dir / "in", outPath = c.dir / "out", errPath = c.dir / "err";
  c.pid = ::fork();
  if (c.pid == 0) {
    const int in = ::open(inPath.c_str(), O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return c;
}

// Waits for the child (killed or not) and collects what it printed; an exit by a signal reads
// 128 + the signal's number.
inline RunResult waitSkybus(SkybusChild& c) {
  RunResult r;
  if (!c.reaped && ::waitpid(c.pid, &c.status, 0) == c.pid) c.reaped = true;
  const int status = c.status;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = readFile(c.dir / "out");
  r.err = readFile(c.dir / "err");
  std::error_code ec;
  std::filesystem::remove_all(c.dir, ec);
  return r;
}

inline RunResult runSkybus(const std::vector<std::string>& args, const std::string& input = {},
                           const std::vector<std::string>& env = {}) {
  SkybusChild c = startSkybus(args, input, env);
  return waitSkybus(c);
}

}  // namespace sky::test
