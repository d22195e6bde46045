#pragma once
// Starting the built program (or a helper) as a child process for the
// program's own tests, and holding a loopback port as another program would.
#include "prelude_testing/wait_until.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

// A file's whole content; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file's size, 0 while it does not exist.
inline std::uintmax_t size_of(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

// This process's environment without the development-tree variable, which
// would move the program's working directory.
inline std::vector<std::string> program_environment() {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "ROVANTA_SOURCE_DIR=", 19) != 0) env.emplace_back(*entry);
  }
  return env;
}

// Starts `args[0]` (searched on PATH when it has no slash) with `env`,
// standard input from /dev/null and its output into `out` and `err`;
// `fd3`, when given, becomes the child's descriptor 3. The child starts with
// the default actions for SIGINT, SIGTERM, SIGHUP and SIGPIPE, as from a
// terminal, whatever this process was started with; the signals in `blocked`
// start blocked (one sent at once then waits until the child unblocks it).
// The child's pid, or -1.
inline pid_t spawn(std::vector<std::string> args, std::vector<std::string> env, const std::filesystem::path& out,
                   const std::filesystem::path& err, std::optional<int> fd3 = std::nullopt,
                   const std::vector<int>& blocked = {}) {
  const auto c_strings = [](std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
  };
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd3) posix_spawn_file_actions_adddup2(&actions, *fd3, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t mask;
  sigemptyset(&mask);
  for (const int signal : blocked) sigaddset(&mask, signal);
  posix_spawnattr_setsigmask(&attributes, &mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  auto argv = c_strings(args);
  auto envp = c_strings(env);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A child process started with `spawn`, killed (SIGKILL) at the latest when
// dropped so that a failed test leaves nothing running.
class Child {
 public:
  using Clock = prelude_testing::Clock;

  Child(std::vector<std::string> args, std::vector<std::string> env, const std::filesystem::path& out,
        const std::filesystem::path& err, std::optional<int> fd3 = std::nullopt, const std::vector<int>& blocked = {})
      : name_(args.empty() ? "" : args.front()), pid_(spawn(std::move(args), std::move(env), out, err, fd3, blocked)) {
    EXPECT_GT(pid_, 0) << "could not start " << name_;
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (running()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool running() {
    if (pid_ <= 0 || status_) return false;
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) == 0) return true;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return false;
  }

  // Waits for the child to end by itself; its exit status (128 + the signal
  // for a child ended by one), or -1 after killing a child still running at
  // the deadline (the test fails saying so).
  int wait(Clock::duration limit = prelude_testing::generous) {
    EXPECT_TRUE(prelude_testing::wait_until(limit, [&] { return !running(); }, name_ + " to end by itself"));
    return finish();
  }

  // `signal` (by default SIGTERM, the desktop's close request), then a wait
  // for the end; the status, or -1 after killing a child still running at the
  // deadline.
  int stop(Clock::duration limit = prelude_testing::generous, int signal = SIGTERM) {
    if (running()) ::kill(pid_, signal);
    EXPECT_TRUE(prelude_testing::wait_until(limit, [&] { return !running(); },
                                            name_ + " to end after signal " + std::to_string(signal)));
    return finish();
  }

  pid_t pid() const { return pid_; }

 private:
  int finish() {
    if (running()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      status_ = -1;
    }
    return status_.value_or(-1);
  }

  std::string name_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Holds a loopback port, as another instance playing a match would.
class PortHolder {
 public:
  PortHolder() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 1) == 0;
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  PortHolder(const PortHolder&) = delete;
  PortHolder& operator=(const PortHolder&) = delete;
  ~PortHolder() { ::close(fd_); }

  // Whether the port was bound and is listened on.
  bool holding() const { return bound_; }
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  bool bound_ = false;
  std::uint16_t port_ = 0;
};

}  // namespace test_support
