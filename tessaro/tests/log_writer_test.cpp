#include "json/json.hpp"
#include "prelude_testing/wait_until.hpp"
#include "tessaro/log_writer.hpp"
#include "test_support.hpp"

#include "prelude/interruption.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sample_log {

// Too large to be kept in place by the writer: it goes behind a pointer.
struct Wide {
  std::string a, b, c, d, e, f, g, h, i;
};

constexpr auto json_record(json::Tag<Wide>) {
  return json::record<Wide>("Wide", json::field("a", &Wide::a), json::field("b", &Wide::b),
                            json::field("c", &Wide::c), json::field("d", &Wide::d), json::field("e", &Wide::e),
                            json::field("f", &Wide::f), json::field("g", &Wide::g), json::field("h", &Wide::h),
                            json::field("i", &Wide::i));
}

struct Unwritable {};

}  // namespace sample_log

template <>
struct json::Codec<sample_log::Unwritable> {
  static void write(Writer&, const sample_log::Unwritable&) { throw std::runtime_error("no JSON form"); }
  static void read(Reader&, sample_log::Unwritable&) {}
};

namespace {

using sample_log::Wide;

// Writes `count` lines of every sort the writer takes (moved records, copied
// records, records too large to keep in place, ready lines) and returns the
// text they must make.
std::string write_mixed(tessaro::LogWriter& log, std::size_t count) {
  std::string expected;
  for (std::size_t n = 0; n < count; ++n) {
    if (n % 7 == 3) {
      const std::string line = "line " + std::to_string(n) + "\n";
      log.write_line(line);
      expected += line;
    } else if (n % 11 == 5) {
      const Wide wide{std::to_string(n), "b", "c", "d", "e", "f", "g", "h", std::string(40, 'i')};
      log.write_record(wide);
      expected += json::to_string(wide) + "\n";
    } else {
      std::vector<double> values{static_cast<double>(n), 0.5, -1e-7};
      expected += json::to_string(values) + "\n";
      log.write_record(std::move(values));
    }
  }
  return expected;
}

// Every line reaches the file whole and in order, across batch boundaries and
// past the point where the caller waits for the writing thread, in chunks of
// every size.
TEST(OverlappedLog, WritesEveryLineInOrder) {
  struct Case {
    std::size_t lines;
    std::size_t chunk;
  };
  const Case cases[] = {{0, 1 << 17}, {1, 1 << 17}, {64, 16}, {65, 1 << 17}, {64 * 64 * 2 + 3, 16},
                        {64 * 64 * 2 + 3, 1 << 17}};
  for (const Case& c : cases) {
    test_support::ScratchDir dir;
    auto log = tessaro::LogWriter::overlapped(dir.create("game.log"), c.chunk);
    const std::string expected = write_mixed(log, c.lines);
    log.finish();
    EXPECT_EQ(test_support::read_file(dir / "game.log"), expected) << c.lines << " lines, chunk " << c.chunk;
  }
}

// Dropped without `finish` (the match ended some other way), the writer still
// writes out what it was handed.
TEST(OverlappedLog, DestroyedWriterWritesOutWhatItHolds) {
  test_support::ScratchDir dir;
  std::string expected;
  {
    auto log = tessaro::LogWriter::overlapped(dir.create("game.log"));
    expected = write_mixed(log, 100);
  }
  EXPECT_EQ(test_support::read_file(dir / "game.log"), expected);
}

// A slow match (a slow strategy, a long pause) fills batches slowly: its
// lines still reach the file while the match goes on, not 64 ticks later.
TEST(OverlappedLog, SlowMatchReachesTheFileWhileItGoesOn) {
  test_support::ScratchDir dir;
  auto log = tessaro::LogWriter::overlapped(dir.create("game.log"), 16);
  log.write_line("first\n");
  // The slow match: time passes between two lines (at least this long, and
  // longer on a loaded machine, which changes nothing).
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  log.write_line("second\n");
  // Nothing more is written: both lines must arrive without `finish`.
  std::string seen;
  EXPECT_TRUE(prelude_testing::wait_until(
      prelude_testing::generous,
      [&] {
        seen = test_support::read_file(dir / "game.log");
        return seen == "first\nsecond\n";
      },
      "both lines in the file", [&] { return "\"" + seen + "\""; }));
  log.finish();
}

void write_then_fail(const std::string& path) {
  auto log = tessaro::LogWriter::overlapped(*prelude::File::create(path), 64);
  write_mixed(log, 10);
  log.write_record(sample_log::Unwritable{});
  write_mixed(log, 300);
  log.finish();
}

// A record that cannot be written ends the caller with the cause, and the
// file holds whole lines only, none past the failed record.
TEST(OverlappedLogDeathTest, UnwritableRecordEndsTheCallerAndLeavesWholeLines) {
  test_support::ScratchDir dir;
  const std::string path = (dir / "game.log").string();
  EXPECT_EXIT(write_then_fail(path), ::testing::ExitedWithCode(101), "Failed to serialize render view: no JSON form");
  auto unthreaded = tessaro::LogWriter::buffered(dir.create("before.log"));
  const std::string before = write_mixed(unthreaded, 10);
  const std::string written = test_support::read_file(path);
  EXPECT_EQ(before.substr(0, written.size()), written);
  EXPECT_TRUE(written.empty() || written.back() == '\n');
}

// A pipe that is never read, and what a writer left in it.
struct UnreadPipe {
  int ends[2] = {-1, -1};
  std::string expected;  // every line handed to the writer
  std::optional<std::string> failure;
  std::uint64_t dropped = 0;

  UnreadPipe() {
    if (::pipe2(ends, O_CLOEXEC) != 0) std::_Exit(2);
  }
  prelude::File writing_end() const { return prelude::File::adopt(::fdopen(ends[1], "w")); }
  int held() const {
    int bytes = 0;
    ::ioctl(ends[0], FIONREAD, &bytes);
    return bytes;
  }
  // Far more lines than the pipe holds, then the writer closed.
  void fill(tessaro::LogWriter log) {
    expected = write_mixed(log, lines);
    failure = log.close();
    dropped = log.abandoned_lines();
  }
  // Every line is either in the pipe, whole and in order, or counted as
  // dropped, and closing did not fail.
  bool accounted_for(const char* writer) const {
    std::string got(static_cast<std::size_t>(::fcntl(ends[0], F_GETPIPE_SZ)), '\0');
    const ssize_t size = ::read(ends[0], got.data(), got.size());
    got.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    const auto whole = static_cast<std::uint64_t>(std::count(got.begin(), got.end(), '\n'));
    std::fprintf(stderr, "%s: failure \"%s\", %llu whole lines in the pipe, %llu dropped, in order: %d\n", writer,
                 failure.value_or("").c_str(), static_cast<unsigned long long>(whole),
                 static_cast<unsigned long long>(dropped), static_cast<int>(expected.starts_with(got)));
    return !failure && whole > 0 && expected.starts_with(got) && whole + dropped == lines;
  }

  static constexpr std::size_t lines = 6000;
};

// Both writers fill a pipe of their own, the buffered one writing on the
// calling thread, and a stop is asked for once both pipes are filling up;
// ends the process with 0 when both came back with every line accounted for.
[[noreturn]] void fill_unread_pipes_then_stop() {
  ::alarm(60);  // a writer that never comes back ends the child, failing the case
  UnreadPipe overlapped, buffered;
  std::thread stopper([&] {
    const int half = ::fcntl(overlapped.ends[0], F_GETPIPE_SZ) / 2;
    while (overlapped.held() < half || buffered.held() < half) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    prelude::interruption::request(SIGTERM);
  });
  std::thread buffered_writer([&] { buffered.fill(tessaro::LogWriter::buffered(buffered.writing_end())); });
  overlapped.fill(tessaro::LogWriter::overlapped(overlapped.writing_end(), 16));
  buffered_writer.join();
  stopper.join();
  // Both are looked at, so that the child says what each writer left.
  const bool overlapped_ok = overlapped.accounted_for("overlapped");
  const bool buffered_ok = buffered.accounted_for("buffered");
  std::_Exit(overlapped_ok && buffered_ok ? 0 : 1);
}

// After a stop request a log whose reader stopped reading (a pipe that is
// never read) holds the writer no longer than the stop's drain time: the
// caller, waiting for room or writing itself, goes on, and closing counts the
// lines the reader never took instead of failing. A stop request is for the
// whole process: the writers are tried in a child process.
TEST(LogWriterDeathTest, StopRequestEndsTheWaitForAReaderThatStoppedReading) {
  EXPECT_EXIT(fill_unread_pipes_then_stop(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
