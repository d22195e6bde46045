/*
 * Checks link_target on a temporary folder of links: direct, relative from a subfolder, chained,
 * absolute, dangling, missing and a two-link loop, and that a relative start name stays relative
 * to the working directory.
 */
#include "prelude/link_target.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(LinkTarget, FollowsEveryLinkToTheNameAtTheEnd) {
  const fs::path dir = fs::temp_directory_path() / ("rovanta_link_target_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "file") << "x";
  // Relative targets count from the link's own folder, not the working directory.
  fs::create_symlink("file", dir / "direct");
  // The resolved name keeps its "..": link_target joins the link's folder with the target text as
  // it stands and does not tidy the result.
  fs::create_symlink("../file", dir / "sub" / "up");
  fs::create_symlink("sub/up", dir / "chain");
  fs::create_symlink(dir / "chain", dir / "absolute");
  // Points to a name that does not exist, so the chain ends at that name instead of failing.
  fs::create_symlink("sub/missing", dir / "dangling");
  // Each of the two points to the other, so following them passes the limit of 40 links and gives
  // ELOOP's text.
  fs::create_symlink("loop_b", dir / "loop_a");
  fs::create_symlink("loop_a", dir / "loop_b");
  struct Case {
    std::string name;
    std::string expected;  // "" for the loop's error
  };
  const std::string d = dir.string() + "/";
  const Case cases[] = {
      {"file", d + "file"},
      {"direct", d + "file"},
      {"sub/up", d + "sub/../file"},
      {"chain", d + "sub/../file"},
      {"absolute", d + "sub/../file"},
      {"dangling", d + "sub/missing"},
      {"nothing", d + "nothing"},
      {"loop_a", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto target = prelude::link_target(d + c.name);
    if (c.expected.empty()) {
      ASSERT_FALSE(target.has_value()) << *target;
      EXPECT_EQ(target.error(), "Too many levels of symbolic links (os error 40)");
    } else {
      ASSERT_TRUE(target.has_value()) << target.error();
      EXPECT_EQ(*target, c.expected);
    }
  }
  // A relative name stays relative to the working directory.
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  // The folder of the relative name "chain" is empty, so "sub/up" and then "sub/../file" stay
  // relative.
  EXPECT_EQ(prelude::link_target("chain"), "sub/../file");
  fs::current_path(before);
  fs::remove_all(dir);
}

}  // namespace
