/*
 * Tests savior's load and save inside a fresh folder per test, checking both the returned value
 * and the exact log lines captured. Each test builds names under `dir` and lets load and save add
 * ".json". `lines()` returns the captured log and empties it, so each check sees only the lines
 * logged since the last one. The cases cover a missing file, unparsable content, a folder, a pipe
 * and a device, a pretty round trip, saving through a symbolic link, a missing parent folder, and
 * a save cut short by the file size limit.
 */
#include "savior/savior.hpp"

#include "json/json.hpp"
#include "logging/debug_text.hpp"
#include "logging_testing/captured_log.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A number, an optional string and a list, so the saved JSON shows null, a nested array and the
// pretty layout; the defaulted == lets a loaded record be compared whole.
struct Settings {
  double speed = 0;
  std::optional<std::string> name;
  std::vector<int> marks;
  bool operator==(const Settings&) const = default;
};

// Describes Settings to the json library field by field; the saved text lists the keys in this
// order, which the pretty-output test checks.
constexpr auto json_record(json::Tag<Settings>) {
  return json::record<Settings>("Settings", json::field("speed", &Settings::speed),
                                json::field("name", &Settings::name), json::field("marks", &Settings::marks));
}

namespace fs = std::filesystem;

class Savior : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart; remove_all clears a
    // folder left by an earlier run with the same id.
    dir = fs::temp_directory_path() / ("rovanta_savior_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Drops lines logged before the test, so the first `lines()` holds only this test's output.
    logging_testing::captured_log().take();
  }
  void TearDown() override { fs::remove_all(dir); }

  // The path without ".json": load and save add the extension themselves, while write, read and
  // quoted add it here.
  std::string name(const std::string& base) const { return (dir / base).string(); }
  std::string quoted(const std::string& base) const { return logging::debug_quoted(name(base) + ".json"); }
  void write(const std::string& base, const std::string& content) const {
    std::ofstream(name(base) + ".json", std::ios::binary) << content;
  }
  std::string read(const std::string& base) const {
    std::ifstream in(name(base) + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
    return out;
  }
  // take() also clears the capture, so two calls in a row never report the same line twice.
  std::vector<std::string> lines() const { return logging_testing::captured_log().take(); }

  fs::path dir;
};

TEST_F(Savior, MissingFileWarnsAndGivesNothing) {
  EXPECT_EQ(savior::load<Settings>(name("save")), std::nullopt);
  EXPECT_EQ(lines(), std::vector<std::string>{"WARN - Failed to open " + quoted("save") +
                                              ": No such file or directory (os error 2)"});
}

TEST_F(Savior, UnreadableContentIsOneDeserializeError) {
  struct Case {
    std::string content;
    std::string message;  // the JSON error, before its position
  };
  // Empty text, a number cut off at the end, a second value after the record, and a field of the
  // wrong type.
  const Case cases[] = {
      {"", "EOF while parsing a value"},
      {"{\n  \"speed\": 1.", "EOF while parsing a value"},
      {R"({"speed":1,"name":null,"marks":[]} {})", "trailing characters"},
      {R"({"speed":"fast","name":null,"marks":[]})", "invalid type: string \"fast\", expected f64"},
  };
  for (const Case& c : cases) {
    logging_testing::captured_log().take();
    write("save", c.content);
    EXPECT_EQ(savior::load<Settings>(name("save")), std::nullopt) << c.content;
    // The expected line is built from the json library's own error for the same text, so the
    // position wording is not spelled out here.
    const json::Error error = json::from_string<Settings>(c.content).error();
    EXPECT_EQ(error.message, c.message);
    EXPECT_EQ(lines(), std::vector<std::string>{"ERROR - Failed to deserialize " + quoted("save") + ": " + error.display()});
  }
  logging_testing::captured_log().take();
  // A folder named like the file opens but cannot be read, so it is logged as a deserialize error
  // with the OS text, not as an open warning.
  fs::create_directory(name("folder") + ".json");
  EXPECT_EQ(savior::load<Settings>(name("folder")), std::nullopt);
  EXPECT_EQ(lines(), std::vector<std::string>{"ERROR - Failed to deserialize " + quoted("folder") +
                                              ": Is a directory (os error 21)"});
}

// A pipe named like the file would block a plain open until some writer
// came; a device would give endless text.
TEST_F(Savior, OnlyARegularFileIsRead) {
  ASSERT_EQ(::mkfifo((name("pipe") + ".json").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", name("device") + ".json");
  for (const std::string base : {"pipe", "device"}) {
    EXPECT_EQ(savior::load<Settings>(name(base)), std::nullopt) << base;
    EXPECT_EQ(lines(), std::vector<std::string>{"ERROR - Failed to deserialize " + quoted(base) +
                                                ": not a regular file"});
  }
  // The save renames a regular file over the pipe's name, so the load that follows reads it back.
  savior::save(name("pipe"), Settings{2, std::nullopt, {}});
  EXPECT_EQ(savior::load<Settings>(name("pipe")), (Settings{2, std::nullopt, {}}));
}

TEST_F(Savior, SavedRecordIsPrettyAndLoadsBackWithOneInfoLine) {
  const Settings settings{2.5, "cam", {1, 2}};
  savior::save(name("save"), settings);
  // Two-space indent, one array element per line, and no newline after the closing brace.
  EXPECT_EQ(read("save"), "{\n  \"speed\": 2.5,\n  \"name\": \"cam\",\n  \"marks\": [\n    1,\n    2\n  ]\n}");
  // A successful save logs nothing.
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(savior::load<Settings>(name("save")), settings);
  EXPECT_EQ(lines(), std::vector<std::string>{"INFO - Successfully loaded " + quoted("save")});

  savior::save(name("save"), Settings{1.0, std::nullopt, {}});
  EXPECT_EQ(savior::load<Settings>(name("save")), (Settings{1.0, std::nullopt, {}}));
  // The temporary file was renamed into place, so only the record itself remains after two saves.
  EXPECT_EQ(files(), std::vector<std::string>{"save.json"}) << "no temporary file is left behind";
}

// A settings file kept elsewhere behind a link stays there, and the link stays.
TEST_F(Savior, SaveThroughALinkReplacesTheFileItLeadsTo) {
  fs::create_directories(dir / "kept");
  savior::save((dir / "kept" / "real").string(), Settings{1.0, "old", {}});
  // A relative link target, resolved from the link's own folder.
  fs::create_symlink("kept/real.json", dir / "save.json");
  savior::save(name("save"), Settings{2.0, "new", {}});
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(fs::is_symlink(dir / "save.json"));
  EXPECT_EQ(savior::load<Settings>((dir / "kept" / "real").string()), (Settings{2.0, "new", {}}));
  EXPECT_EQ(savior::load<Settings>(name("save")), (Settings{2.0, "new", {}}));
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(dir / "kept")) kept.push_back(entry.path().filename().string());
  EXPECT_EQ(kept, std::vector<std::string>{"real.json"}) << "no temporary file is left behind";
}

TEST_F(Savior, SaveIntoMissingFolderLogsEveryTime) {
  const std::string missing = (dir / "absent" / "save").string();
  savior::save(missing, Settings{});
  savior::save(missing, Settings{});
  const std::string line =
      "ERROR - Failed to create " + logging::debug_quoted(missing + ".json") + ": No such file or directory (os error 2)";
  // Each failing call logs again; nothing is remembered between saves.
  EXPECT_EQ(lines(), (std::vector<std::string>{line, line}));
}

// A save that fails halfway (here: the file size limit) keeps the previous file whole.
TEST_F(Savior, FailedSaveKeepsThePreviousFile) {
  savior::save(name("save"), Settings{1.0, "old", {}});
  const std::string before = read("save");

  // With SIGXFSZ ignored, going past the size limit makes the write fail with "File too large"
  // instead of ending the test process.
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  rlimit old_limit{};
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  // 64 bytes is well below the 4096-character name, so the temporary file's write stops partway.
  small.rlim_cur = 64;
  ::setrlimit(RLIMIT_FSIZE, &small);
  savior::save(name("save"), Settings{2.0, std::string(4096, 'x'), {}});
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_EQ(lines(), std::vector<std::string>{"ERROR - Failed to save " + quoted("save") +
                                              ": File too large (os error 27)"});
  EXPECT_EQ(read("save"), before);
  EXPECT_EQ(files(), std::vector<std::string>{"save.json"});
}

}  // namespace
