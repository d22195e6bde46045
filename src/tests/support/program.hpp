#pragma once
// The built program run by its own tests, with its output in files of a
// folder the test owns.
#include "processes.hpp"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#ifndef ROVANTA_BINARY
#error "ROVANTA_BINARY names the program under test"
#endif

namespace test_support {

class Program {
 public:
  // `shell_prefix`, when given, runs the program through `sh -c` after it (a
  // file-size limit, say). The signals in `blocked` start blocked (see spawn).
  Program(std::vector<std::string> args, const std::filesystem::path& dir, const std::string& shell_prefix = "",
          const std::vector<int>& blocked = {})
      : out_(dir / "out.txt"),
        err_(dir / "err.txt"),
        child_(command(std::move(args), shell_prefix), program_environment(), out_, err_, std::nullopt, blocked) {}

  bool running() { return child_.running(); }
  pid_t pid() const { return child_.pid(); }
  // Asks the window to close, as a desktop does (SIGTERM becomes its quit
  // request), or sends another signal; the exit status.
  int close(Child::Clock::duration limit = prelude_testing::generous, int signal = SIGTERM) {
    return child_.stop(limit, signal);
  }
  // For a program that ends by itself, such as a headless match.
  int wait() { return child_.wait(); }

  std::string out() const { return read_file(out_); }
  std::string err() const { return read_file(err_); }
  // What a failed wait saw: whether the program still runs, and its output.
  std::string state() {
    return std::string(running() ? "running" : "ended") + "\nstdout:\n" + out() + "\nstderr:\n" + err();
  }

 private:
  static std::vector<std::string> command(std::vector<std::string> args, const std::string& shell_prefix) {
    args.insert(args.begin(), ROVANTA_BINARY);
    if (shell_prefix.empty()) return args;
    std::string line = shell_prefix + " exec";
    for (const auto& arg : args) line += " '" + arg + "'";
    return {"sh", "-c", line};
  }

  std::filesystem::path out_, err_;
  Child child_;
};

}  // namespace test_support
