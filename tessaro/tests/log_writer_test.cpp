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

// Writes far more lines than a pipe nobody reads can hold and asks for a stop
// once the pipe is filling up; ends the process with 0 when the writer came back
// and every line is either in the pipe, whole and in order, or counted as
// dropped, without a failure.
[[noreturn]] void fill_unread_pipe_then_stop(bool overlapped) {
  ::alarm(60);  // a writer that never comes back ends the child, failing the case
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) std::_Exit(2);
  auto file = prelude::File::adopt(::fdopen(ends[1], "w"));
  auto log = overlapped ? tessaro::LogWriter::overlapped(std::move(file), 16)
                        : tessaro::LogWriter::buffered(std::move(file));
  const int capacity = ::fcntl(ends[0], F_GETPIPE_SZ);
  std::thread stopper([&] {
    int held = 0;
    while (::ioctl(ends[0], FIONREAD, &held) == 0 && held < capacity / 2) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    prelude::interruption::request(SIGTERM);
  });
  constexpr std::size_t lines = 6000;
  const std::string expected = write_mixed(log, lines);
  const std::optional<std::string> failed = log.close();
  stopper.join();
  std::string got(static_cast<std::size_t>(capacity), '\0');
  const ssize_t size = ::read(ends[0], got.data(), got.size());
  got.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  const auto whole = static_cast<std::size_t>(std::count(got.begin(), got.end(), '\n'));
  std::fprintf(stderr, "failure \"%s\", %zu whole lines in the pipe, %llu dropped, in order: %d\n",
               failed.value_or("").c_str(), whole, static_cast<unsigned long long>(log.abandoned_lines()),
               static_cast<int>(expected.starts_with(got)));
  const bool ok = !failed && whole > 0 && expected.starts_with(got) && whole + log.abandoned_lines() == lines;
  std::_Exit(ok ? 0 : 1);
}

// After a stop request a log whose reader stopped reading (a pipe that is
// never read) holds the writer no longer than the stop's drain time: the
// caller, waiting for room or writing itself, goes on, and closing counts the
// lines the reader never took instead of failing. A stop request is for the
// whole process: each writer is tried in a child process.
TEST(LogWriterDeathTest, StopRequestEndsTheWaitForAReaderThatStoppedReading) {
  for (const bool overlapped : {true, false}) {
    SCOPED_TRACE(overlapped ? "overlapped" : "buffered");
    EXPECT_EXIT(fill_unread_pipe_then_stop(overlapped), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
