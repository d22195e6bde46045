/*
 * Tests the asset layer in two halves. A fake manager hands out futures that the test completes,
 * fails or scripts by hand. Records built from record, file and folder are checked for the paths
 * they open, their averaged progress, how errors are reported, how is_loaded stops early, and
 * where values land by member pointer. The same futures cover ReadyAsset, map_future, producers
 * that vanish and misuse of unwrap. The AssetFiles fixture then writes real files into a temporary
 * directory for each test and polls image decoding and text reading until they finish.
 */
#include "vistrel/asset/file_system_asset_manager.hpp"
#include "vistrel/asset/future.hpp"
#include "vistrel/asset/image_decoding.hpp"
#include "vistrel/asset/record.hpp"

#include "logging/fatal.hpp"
#include "prelude_testing/wait_until.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vistrel::asset;
using vistrel::Error;

// ---- a manager whose leaf futures the test completes by hand

struct FakeTexture {
  // Keeps only the path it was loaded from, so a test can tell which file reached which field.
  std::string path;
};

// A leaf whose state is scripted and whose `is_loaded` calls are counted.
struct Probe {
  std::string path;
};
// is_loaded reports the fixed flag and bumps a counter owned by FakeManager::asked, so the manager
// must outlive the future; unwrap ignores the flag.
class ProbeFuture final : public AssetFuture<Probe> {
 public:
  ProbeFuture(std::string path, bool loaded, int* asked) : path_(std::move(path)), loaded_(loaded), asked_(asked) {}
  std::expected<bool, Error> is_loaded() const override {
    ++*asked_;
    return loaded_;
  }
  std::expected<Probe, Error> unwrap() override { return Probe{path_}; }

 private:
  std::string path_;
  bool loaded_;
  int* asked_;
};

// Each load_asset overload is picked by its Tag and logs the path in opened, in call order; the
// containers are mutable because loading goes through a const manager.
struct FakeManager {
  mutable std::vector<std::string> opened;
  // One producer handle per texture path; emplace keeps the first handle if a path is opened
  // twice.
  mutable std::map<std::string, SimpleAssetFuture<FakeTexture>::Handle> producers;
  mutable std::map<std::string, int> asked;
  std::vector<std::string> loaded_probes;

  // Texture futures stay pending until complete or fail is called with exactly the same path
  // string.
  BoxedFuture<FakeTexture> load_asset(Tag<FakeTexture>, std::string_view path) const {
    opened.emplace_back(path);
    auto future = std::make_unique<SimpleAssetFuture<FakeTexture>>();
    producers.emplace(std::string(path), future->get_handle());
    return future;
  }
  // Text loads are ready at once as "text of " plus the path, so a record with text fields waits
  // only on its textures.
  BoxedFuture<std::string> load_asset(Tag<std::string>, std::string_view path) const {
    opened.emplace_back(path);
    return std::make_unique<ReadyAsset<std::string>>("text of " + std::string(path));
  }
  BoxedFuture<Probe> load_asset(Tag<Probe>, std::string_view path) const {
    opened.emplace_back(path);
    // A probe counts as loaded only when its full path, such as "base/1", is listed in
    // loaded_probes.
    const bool loaded = std::find(loaded_probes.begin(), loaded_probes.end(), path) != loaded_probes.end();
    // operator[] creates a zero counter the first time a path is opened, so a probe that is never
    // asked still shows up with 0; map nodes do not move, so the pointer stays valid.
    return std::make_unique<ProbeFuture>(std::string(path), loaded, &asked[std::string(path)]);
  }
  // at() throws std::out_of_range for a path that was never opened as a texture.
  void complete(const std::string& path) { producers.at(path).store(FakeTexture{path}); }
  void fail(const std::string& path, std::string reason) { producers.at(path).store(std::unexpected(Error(path, reason))); }
};

struct FiveTextures {
  FakeTexture a, b, c, d, e;
};
// Each file path is appended to the base given to load, so "/a.png" under "." is opened as
// "./a.png".
auto asset_record(Tag<FiveTextures>) {
  return record<FiveTextures>(file("/a.png", &FiveTextures::a), file("/b.png", &FiveTextures::b),
                              file("/c.png", &FiveTextures::c), file("/d.png", &FiveTextures::d),
                              file("/e.png", &FiveTextures::e));
}

struct Screen {
  std::string readme;
  FiveTextures ui;
};
auto asset_record(Tag<Screen>) {
  // folder nests the inner record under base + "/ui", so its files open as "./ui/a.png" and so on.
  return record<Screen>(file("/readme.txt", &Screen::readme), folder("ui", &Screen::ui));
}

// A record that loads itself by hand rather than through a field list.
struct Sky {
  FakeTexture texture;
  // Builds its future from one texture load mapped into a Sky instead of from a field list; the
  // test expects folder to call it with "./assets" as base.
  static BoxedFuture<Sky> load_from(const FakeManager& manager, std::string_view base) {
    return map_future<Sky>(load<FakeTexture>(manager, std::string(base) + "/sky.png"),
                           [](FakeTexture texture) { return Sky{std::move(texture)}; });
  }
};
struct Scene {
  std::string readme;
  Sky sky;
};
auto asset_record(Tag<Scene>) { return record<Scene>(file("/readme.txt", &Scene::readme), folder("assets", &Scene::sky)); }

// Listed out of declaration order, members of one type: only the member
// pointers tell play from pause.
struct PlayerButtons {
  FakeTexture play;
  FakeTexture pause;
  std::string caption;
  FiveTextures icons;
};
// The list order differs from the declaration order, so a correct result shows that values are
// placed by member pointer and not by position.
auto asset_record(Tag<PlayerButtons>) {
  return record<PlayerButtons>(folder("icons", &PlayerButtons::icons), file("/pause.png", &PlayerButtons::pause),
                               file("/caption.txt", &PlayerButtons::caption), file("/play.png", &PlayerButtons::play));
}

struct Probes {
  Probe first, second, third;
};
auto asset_record(Tag<Probes>) {
  return record<Probes>(file("/1", &Probes::first), file("/2", &Probes::second), file("/3", &Probes::third));
}

// With five fields, each completed field adds 0.2 to the progress, so four done gives 0.8; once
// one field fails, progress and is_loaded both return that error instead of a value.
TEST(AssetRecord, ProgressIsTheMeanOfTheFieldsAndAFailedFieldNamesItsPath) {
  FakeManager manager;
  auto future = load<FiveTextures>(manager, ".");
  EXPECT_EQ(manager.opened, (std::vector<std::string>{"./a.png", "./b.png", "./c.png", "./d.png", "./e.png"}));
  EXPECT_EQ(future->progress().value(), 0.0);
  for (const char* path : {"./a.png", "./b.png", "./c.png", "./d.png"}) manager.complete(path);
  EXPECT_DOUBLE_EQ(future->progress().value(), 0.8);
  EXPECT_FALSE(future->is_loaded().value());

  manager.fail("./e.png", "corrupt PNG");
  const auto progress = future->progress();
  ASSERT_FALSE(progress.has_value());
  // Error(path, reason) displays as "path: reason".
  EXPECT_EQ(progress.error().display(), "./e.png: corrupt PNG");
  EXPECT_FALSE(future->is_loaded().has_value());
}

TEST(AssetRecord, NestedRecordsLoadFromTheirFolderAndUnwrapInFieldOrder) {
  FakeManager manager;
  auto future = load<Screen>(manager, ".");
  EXPECT_EQ(manager.opened, (std::vector<std::string>{"./readme.txt", "./ui/a.png", "./ui/b.png", "./ui/c.png",
                                                      "./ui/d.png", "./ui/e.png"}));
  // Skips the first entry, the readme, which is already loaded; only the texture futures have
  // producers to complete.
  for (const auto& path : std::vector<std::string>(manager.opened.begin() + 1, manager.opened.end())) {
    manager.complete(path);
  }
  ASSERT_TRUE(future->is_loaded().value());
  EXPECT_EQ(future->progress().value(), 1.0);
  const Screen screen = future->unwrap().value();
  EXPECT_EQ(screen.readme, "text of ./readme.txt");
  EXPECT_EQ(screen.ui.a.path, "./ui/a.png");
  EXPECT_EQ(screen.ui.e.path, "./ui/e.png");
}

// Completing every .png also completes the five icons; the caption is text and is loaded from the
// start.
TEST(AssetRecord, MembersListedOutOfOrderLandByTheirMemberPointers) {
  FakeManager manager;
  auto future = load<PlayerButtons>(manager, ".");
  for (const auto& path : manager.opened) {
    if (path.ends_with(".png")) manager.complete(path);
  }
  ASSERT_TRUE(future->is_loaded().value());
  const PlayerButtons buttons = future->unwrap().value();
  EXPECT_EQ(buttons.play.path, "./play.png");
  EXPECT_EQ(buttons.pause.path, "./pause.png");
  EXPECT_EQ(buttons.caption, "text of ./caption.txt");
  EXPECT_EQ(buttons.icons.a.path, "./icons/a.png");
  EXPECT_EQ(buttons.icons.e.path, "./icons/e.png");
}

TEST(AssetRecord, ARecordWithItsOwnLoadFromNestsLikeAnyOther) {
  FakeManager manager;
  auto future = load<Scene>(manager, ".");
  EXPECT_EQ(manager.opened, (std::vector<std::string>{"./readme.txt", "./assets/sky.png"}));
  // The nested Sky record counts as one field of two, so a ready readme and a pending sky give
  // 0.5.
  EXPECT_EQ(future->progress().value(), 0.5);
  manager.complete("./assets/sky.png");
  ASSERT_TRUE(future->is_loaded().value());
  EXPECT_EQ(future->unwrap().value().sky.texture.path, "./assets/sky.png");
}

// Probe 1 is loaded and probe 2 is not, so the check is expected to stop there and never ask probe
// 3.
TEST(AssetRecord, IsLoadedAsksFieldsOnlyUntilTheFirstNotLoaded) {
  FakeManager manager;
  manager.loaded_probes = {"base/1", "base/3"};
  auto future = load<Probes>(manager, "base");
  EXPECT_FALSE(future->is_loaded().value());
  EXPECT_EQ(manager.asked, (std::map<std::string, int>{{"base/1", 1}, {"base/2", 1}, {"base/3", 0}}));
}

TEST(AssetFutures, ReadyAndEmptyAssetsAreLoadedFromTheStart) {
  ReadyAsset<int> ready(7);
  EXPECT_EQ(ready.progress().value(), 1.0);
  EXPECT_TRUE(ready.is_loaded().value());
  EXPECT_EQ(ready.unwrap().value(), 7);

  FakeManager manager;
  auto nothing = load<Nothing>(manager, ".");
  // Nothing also opens no files, as the next check confirms.
  EXPECT_EQ(nothing->progress().value(), 1.0);  // no fields: no division by zero
  EXPECT_TRUE(nothing->is_loaded().value());
  EXPECT_TRUE(nothing->unwrap().has_value());
  EXPECT_TRUE(manager.opened.empty());
}

// is_loaded follows the inner future, and the function runs only at unwrap: 21 doubles to "42". An
// inner error passes through without the function being called.
TEST(AssetFutures, MappedFutureAppliesItsFunctionOnUnwrapAndPassesErrorsOn) {
  auto inner = std::make_unique<SimpleAssetFuture<int>>();
  auto handle = inner->get_handle();
  auto mapped = map_future<std::string>(std::move(inner), [](int v) { return std::to_string(v * 2); });
  EXPECT_FALSE(mapped->is_loaded().value());
  handle.store(21);
  EXPECT_TRUE(mapped->is_loaded().value());
  EXPECT_EQ(mapped->unwrap().value(), "42");

  auto failing = std::make_unique<SimpleAssetFuture<int>>();
  failing->get_handle().store(std::unexpected(Error("x.png", "broken")));
  auto mapped_failing = map_future<std::string>(std::move(failing), [](int v) { return std::to_string(v); });
  EXPECT_EQ(mapped_failing->unwrap().error().display(), "x.png: broken");
}

// In every case the only handle is destroyed without storing a result, either at once or when the
// joined thread's lambda ends; the last two cases rely on guard_thread keeping the fatal error and
// the exception inside that thread.
TEST(AssetFutures, AProducerThatEndsWithoutAResultReportsAnError) {
  struct Case {
    std::string name;
    std::function<void(SimpleAssetFuture<int>::Handle)> producer;
  };
  const std::vector<Case> cases = {
      {"handle dropped", [](SimpleAssetFuture<int>::Handle) {}},
      {"thread ended by a fatal error",
       [](SimpleAssetFuture<int>::Handle handle) {
         std::thread([h = std::move(handle)]() mutable {
           logging::guard_thread([] { logging::fatal("Decoder crashed"); });
         }).join();
       }},
      {"thread threw",
       [](SimpleAssetFuture<int>::Handle handle) {
         std::thread([h = std::move(handle)]() mutable {
           logging::guard_thread([] { throw std::runtime_error("out of memory"); });
         }).join();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimpleAssetFuture<int> future;
    // stderr is captured so the thread's failure report stays out of the test output, then thrown
    // away.
    testing::internal::CaptureStderr();
    c.producer(future.get_handle());
    testing::internal::GetCapturedStderr();
    const auto loaded = future.is_loaded();
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error().display(), "Asset producer ended without a result");
  }
}

// Each misuse is expected to exit with code 101 and print the matching message.
TEST(AssetFuturesDeathTest, UnwrapBeforeLoadOrTwiceStopsTheProgram) {
  EXPECT_EXIT((void)SimpleAssetFuture<int>().unwrap(), testing::ExitedWithCode(101), "before it was loaded");
  EXPECT_EXIT(
      {
        ReadyAsset<int> ready(1);
        (void)ready.unwrap();
        (void)ready.unwrap();
      },
      testing::ExitedWithCode(101), "unwrapped twice");
}

// ---- real files

class AssetFiles : public testing::Test {
 protected:
  // The directory name joins the process id and the test name, so concurrent runs and different
  // tests never share files.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vistrel_assets_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) const {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before any loader reads it.
    std::ofstream(path(name), std::ios::binary) << bytes;
  }

  // Polls like a loading screen, one frame at a time, until the asset is
  // loaded or has failed.
  template <typename T>
  static std::expected<bool, Error> wait(const AssetFuture<T>& future) {
    // Starts at false so that, if wait_until gives up, the last polled state is returned to the
    // caller.
    std::expected<bool, Error> loaded = false;
    EXPECT_TRUE(prelude_testing::wait_until(
        prelude_testing::generous,
        [&] {
          loaded = future.is_loaded();
          // !loaded is true when the expected holds an error, so polling stops on failure as well
          // as on success.
          return !loaded || *loaded;
        },
        "the asset to load or fail", {}, std::chrono::milliseconds(2)));
    return loaded;
  }

  std::filesystem::path dir_;
};

TEST_F(AssetFiles, ImagesDecodeOnAThreadToRgbaRowsInFileOrder) {
  // 2x2: red, green / blue, half-transparent white; saved as RGB+alpha PNG.
  const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  // Four channels with a row stride of 8 bytes, that is 2 pixels times 4 bytes per pixel.
  ASSERT_NE(stbi_write_png(path("four.png").c_str(), 2, 2, 4, pixels, 8), 0);
  auto future = start_image_decoding(path("four.png"));
  ASSERT_TRUE(wait(*future).value());
  const auto image = future->unwrap().value();
  EXPECT_EQ(image.width, 2u);
  EXPECT_EQ(image.height, 2u);
  // The decoded bytes must match the written array exactly, so rows keep file order and alpha
  // survives.
  EXPECT_EQ(image.pixels, std::vector<std::uint8_t>(std::begin(pixels), std::end(pixels)));
}

TEST_F(AssetFiles, MissingOrUndecodableImagesReportTheirPath) {
  // Contents that cannot be decoded as an image.
  write("broken.png", "\x89PNG\r\n\x1a\n not really");
  for (const std::string name : {"missing.png", "broken.png"}) {
    auto future = start_image_decoding(path(name));
    const auto loaded = wait(*future);
    ASSERT_FALSE(loaded.has_value()) << name;
    EXPECT_TRUE(loaded.error().display().starts_with(path(name) + ": ")) << loaded.error().display();
    // unwrap after a failed load returns the error again, and its message field holds the bare
    // path, while display adds ": reason".
    EXPECT_EQ(future->unwrap().error().message, path(name));
  }
}

TEST_F(AssetFiles, AnImageThatCannotBeOpenedGivesTheSystemsReason) {
  write("locked.png", "\x89PNG\r\n\x1a\n");
  // With no permission bits, opening the file fails for any user except root.
  std::filesystem::permissions(path("locked.png"), std::filesystem::perms::none);
  struct Case {
    std::string name;
    std::string reason;
  };
  std::vector<Case> cases = {{"missing.png", "No such file or directory (os error 2)"}};
  if (::geteuid() != 0) cases.push_back({"locked.png", "Permission denied (os error 13)"});  // root reads anything
  for (const Case& c : cases) {
    auto future = start_image_decoding(path(c.name));
    const auto loaded = wait(*future);
    ASSERT_FALSE(loaded.has_value()) << c.name;
    EXPECT_EQ(loaded.error().display(), path(c.name) + ": " + c.reason);
  }
}

// read_text_file returns at once, without a future; a byte that is not valid UTF-8 turns into an
// error prefixed with the path.
TEST_F(AssetFiles, TextsAreReadWholeAndMustBeUtf8) {
  write("hello.txt", "Привет\nworld");
  write("latin1.txt", "caf\xE9");
  EXPECT_EQ(read_text_file(path("hello.txt")).value(), "Привет\nworld");
  EXPECT_EQ(read_text_file(path("latin1.txt")).error().display(),
            path("latin1.txt") + ": stream did not contain valid UTF-8");
  EXPECT_EQ(read_text_file(path("none.txt")).error().message, path("none.txt"));
}

}  // namespace
