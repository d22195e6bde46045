/*
 * Checks CameraSave's JSON form and CameraSaveFile, which writes that record to a .json file
 * beside the given name and reads it back. The JSON tests pin the exact written text and which
 * record shapes the reader takes. The file tests work in a per-process temporary folder and read
 * the captured log. They check that a save leaves no temporary and no record with a non-finite
 * camera value behind, and that repeated failures are logged once.
 */
#include "abstract_renderer/camera_save.hpp"
#include "logging/debug_text.hpp"
#include "logging_testing/captured_log.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace rovanta_abstract_renderer {
namespace {

namespace fs = std::filesystem;

TEST(CameraSave, FollowModeIsWrittenAsTwoNestedObjects) {
  // Floats show in their shortest decimal form, with -40 written as -40.0, and Follow nests its
  // robot_id inside a "Follow" object.
  const CameraSave save{camera_mode::Follow{3}, {-40, 40.5f, 0.1f}, 4.712389f, 0.7853982f, 1, 0.5};
  EXPECT_EQ(json::to_pretty_string(save),
            "{\n"
            "  \"mode\": {\n"
            "    \"Follow\": {\n"
            "      \"robot_id\": 3\n"
            "    }\n"
            "  },\n"
            "  \"position\": {\n"
            "    \"x\": -40.0,\n"
            "    \"y\": 40.5,\n"
            "    \"z\": 0.1\n"
            "  },\n"
            "  \"rotation\": 4.712389,\n"
            "  \"attack_angle\": 0.7853982,\n"
            "  \"renderer\": 1,\n"
            "  \"outside_wall_opacity\": 0.5\n"
            "}");
  const CameraSave free{camera_mode::Free{}, {0, 0, 0}, 0, 0, 0, std::numeric_limits<double>::quiet_NaN()};
  const std::string text = json::to_pretty_string(free);
  // Modes without data are written as a bare string.
  EXPECT_NE(text.find("\"mode\": \"Free\",\n"), std::string::npos);
  EXPECT_NE(text.find("\"outside_wall_opacity\": null\n}"), std::string::npos);
  // A non-finite opacity is written as null, and null is not read back.
  EXPECT_FALSE(json::from_string<CameraSave>(text));
}

TEST(CameraSave, ReaderAcceptsTheRecordFormsAndRejectsTheRest) {
  const std::string tail = R"("position": {"x": 1, "y": 2, "z": 3}, "rotation": 0.5, "attack_angle": -0.25,
                              "renderer": 1, "outside_wall_opacity": 0.75})";
  struct Case {
    std::string text;
    std::optional<CameraMode> mode;  // none: rejected
  };
  // Accepted: a mode as a bare name, or as a one-key object holding null, an object with extra
  // members, or a one-element array for Follow. Also accepted: unknown top-level keys, a
  // positional array of the whole record and trailing whitespace. Rejected: Follow without an id,
  // unknown names, two or zero mode keys, a negative or fractional id and Free with a value. Also
  // rejected: a null mode, a repeated key, a missing or null field, a short position, a negative
  // renderer, a short array and trailing text.
  const Case cases[] = {
      {R"({"mode": "Free", )" + tail, camera_mode::Free{}},
      {R"({"mode": "Auto", )" + tail, camera_mode::Auto{}},
      {R"({"mode": {"Free": null}, )" + tail, camera_mode::Free{}},
      {R"({"mode": {"Auto": null}, )" + tail, camera_mode::Auto{}},
      {R"({"mode": {"Follow": {"robot_id": 4, "extra": [1]}}, )" + tail, camera_mode::Follow{4}},
      {R"({"mode": {"Follow": [5]}, )" + tail, camera_mode::Follow{5}},
      {R"({"extra": {"a": 1}, "mode": "Auto", )" + tail, camera_mode::Auto{}},
      {R"(["Free", [1, 2, 3], 0.5, -0.25, 1, 0.75])", camera_mode::Free{}},
      {R"({"mode": "Auto", )" + tail + " \n\t\r ", camera_mode::Auto{}},
      {R"({"mode": "Follow", )" + tail, std::nullopt},
      {R"({"mode": "Chase", )" + tail, std::nullopt},
      {R"({"mode": {"Free": null, "Auto": null}, )" + tail, std::nullopt},
      {R"({"mode": {}, )" + tail, std::nullopt},
      {R"({"mode": {"Follow": {"robot_id": -1}}, )" + tail, std::nullopt},
      {R"({"mode": {"Follow": {"robot_id": 1.5}}, )" + tail, std::nullopt},
      {R"({"mode": {"Free": 1}, )" + tail, std::nullopt},
      {R"({"mode": null, )" + tail, std::nullopt},
      {R"({"mode": "Auto", "mode": "Free", )" + tail, std::nullopt},
      {R"({"mode": "Auto", "position": {"x": 1, "y": 2, "z": 3}, "rotation": 0.5, "attack_angle": -0.25,
           "renderer": 1})",
       std::nullopt},
      {R"({"mode": "Auto", "position": [1, 2], "rotation": 0.5, "attack_angle": -0.25, "renderer": 1,
           "outside_wall_opacity": 0.75})",
       std::nullopt},
      {R"({"mode": "Auto", "position": {"x": 1, "y": 2, "z": 3}, "rotation": null, "attack_angle": -0.25,
           "renderer": 1, "outside_wall_opacity": 0.75})",
       std::nullopt},
      {R"({"mode": "Auto", "position": {"x": 1, "y": 2, "z": 3}, "rotation": 0.5, "attack_angle": -0.25,
           "renderer": -1, "outside_wall_opacity": 0.75})",
       std::nullopt},
      {R"(["Free", [1, 2, 3], 0.5, -0.25, 1])", std::nullopt},
      {R"({"mode": "Auto", )" + tail + " x", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto read = json::from_string<CameraSave>(c.text);
    ASSERT_EQ(read.has_value(), c.mode.has_value()) << c.text;
    // A rejected case has nothing more to compare; every accepted one decodes the same tail.
    if (!read) continue;
    EXPECT_EQ(read->mode, *c.mode) << c.text;
    EXPECT_EQ(read->position, (geom::Vec3<float>{1, 2, 3}));
    EXPECT_EQ(read->rotation, 0.5f);
    EXPECT_EQ(read->attack_angle, -0.25f);
    EXPECT_EQ(read->renderer, 1u);
    EXPECT_EQ(read->outside_wall_opacity, 0.75);
  }
}

class CameraSaveFileTest : public testing::Test {
 protected:
  // Each test gets a fresh folder named by the process id, and the log is drained so only this
  // test's lines are counted.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rovanta_camera_save_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    logging_testing::captured_log().take();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
    return out;
  }
  fs::path dir;
};

TEST_F(CameraSaveFileTest, RoundTripsThroughATemporaryRenamedIntoPlace) {
  CameraSaveFile file((dir / "save").string());
  // Before any save there is nothing to load: the result is empty and one warning names the failed
  // open.
  EXPECT_FALSE(file.load());
  const auto missing = logging_testing::captured_log().take();
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_TRUE(missing[0].starts_with("WARN - Failed to open ")) << missing[0];

  const CameraSave record{camera_mode::Follow{2}, {1.5f, 2, -3}, 0.25f, 0.125f, 1, 0.3};
  file.save(record);
  // Saving under the name save leaves only save.json, with no temporary beside it.
  EXPECT_EQ(files(), std::vector<std::string>{"save.json"});
  EXPECT_EQ(file.load(), record);
  EXPECT_EQ(logging_testing::captured_log().take(),
            std::vector<std::string>{"INFO - Successfully loaded " + logging::debug_quoted((dir / "save.json").string())});
}

TEST_F(CameraSaveFileTest, ANumberThatIsNotFiniteIsNeverWritten) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  CameraSaveFile file((dir / "save").string());
  const CameraSave lost{camera_mode::Free{}, {inf, 2, 3}, 0.5f, 0.25f, 1, 0.5};
  // An infinite position with no earlier save writes no file and logs one line.
  file.save(lost);
  EXPECT_TRUE(files().empty()) << "nothing whole to write yet";
  EXPECT_EQ(logging_testing::captured_log().take().size(), 1u);

  const CameraSave good{camera_mode::Free{}, {1, 2, 3}, 0.5f, 0.25f, 1, 0.5};
  file.save(good);
  struct Case {
    CameraSave given;
    CameraSave written;
  };
  // A non-finite position, rotation or attack angle leaves the last good record in the file. An
  // infinite opacity does not stop the write: the new position 7, 8, 9 is loaded back with opacity
  // 0.5.
  const Case cases[] = {
      {{camera_mode::Auto{}, {1, inf, 3}, 0.5f, 0.25f, 0, 0.75}, {camera_mode::Auto{}, {1, 2, 3}, 0.5f, 0.25f, 0, 0.75}},
      {{camera_mode::Free{}, {7, 8, 9}, std::numeric_limits<float>::quiet_NaN(), 0.25f, 1, 0.5},
       {camera_mode::Free{}, {1, 2, 3}, 0.5f, 0.25f, 1, 0.5}},
      {{camera_mode::Free{}, {7, 8, 9}, 0.5f, -inf, 1, 0.5}, {camera_mode::Free{}, {1, 2, 3}, 0.5f, 0.25f, 1, 0.5}},
      {{camera_mode::Free{}, {7, 8, 9}, 0.5f, 0.25f, 1, std::numeric_limits<double>::infinity()},
       {camera_mode::Free{}, {7, 8, 9}, 0.5f, 0.25f, 1, 0.5}},
  };
  for (const Case& c : cases) {
    file.save(c.given);
    EXPECT_EQ(file.load(), c.written) << json::to_pretty_string(c.given);
    // Restoring the good record makes every case start from the same file.
    file.save(good);
  }
}

TEST_F(CameraSaveFileTest, AFolderThatCannotBeWrittenIsReportedOnceUntilASaveSucceeds) {
  // A folder that is not there cannot be written, whoever runs the test.
  CameraSaveFile file((dir / "gone" / "save").string());
  const CameraSave record{camera_mode::Auto{}, {0, 10, 0}, 0, 0, 0, 0.5};
  // Five failing saves log only one ERROR line.
  for (int second = 0; second < 5; ++second) file.save(record);
  const auto lines = logging_testing::captured_log().take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("ERROR - Failed to create ")) << lines[0];
  fs::create_directories(dir / "gone");
  // Once the folder exists the save succeeds, which re-arms the report. After the folder is
  // removed again, two more failing saves log exactly one line.
  file.save(record);
  EXPECT_TRUE(fs::exists(dir / "gone" / "save.json"));
  fs::remove_all(dir / "gone");
  file.save(record);
  file.save(record);
  EXPECT_EQ(logging_testing::captured_log().take().size(), 1u);
}

TEST_F(CameraSaveFileTest, AFailingTargetIsReportedOnce) {
  // A folder where the file should be: the rename fails, whoever runs the test.
  fs::create_directories(dir / "save.json" / "inner");
  CameraSaveFile file((dir / "save").string());
  const CameraSave record{camera_mode::Auto{}, {0, 10, 0}, 0, 0, 0, 0.5};
  // Each save fails at its final step here, yet five attempts still give one ERROR line.
  for (int second = 0; second < 5; ++second) file.save(record);
  const auto lines = logging_testing::captured_log().take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("ERROR - Failed to save ")) << lines[0];
  // No temporary is left behind.
  EXPECT_EQ(files(), std::vector<std::string>{"save.json"});
}

}  // namespace
}  // namespace rovanta_abstract_renderer
