// The team colours reach the code from a data file through the build, which the
// asset scripts read too; a slip on that way (a swapped component, an integer
// division) would recolour both views and the viewer's highlight at once.
#include "abstract_renderer/team_colors.hpp"
#include "abstract_renderer/ui/widget.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace rovanta_abstract_renderer {
namespace {

TEST(TeamColors, AreTheBytesOverTwoHundredFiftyFiveInSinglePrecision) {
  struct Case {
    std::string_view name;
    color::Color<float> colour;
    color::Color<float> expected;
  };
  const Case cases[] = {
      {"green", team_colors::green, {0.023529412f, 0.96862745f, 0.62352943f, 1.0f}},
      {"orange", team_colors::orange, {0.96862745f, 0.42352942f, 0.023529412f, 1.0f}},
      {"neutral", team_colors::neutral, {0.31764707f, 0.8745098f, 0.99607843f, 1.0f}},
      {"highlight", ui::highlight, {0.31764707f, 0.8745098f, 0.99607843f, 1.0f}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.colour, c.expected) << c.name;
}

}  // namespace
}  // namespace rovanta_abstract_renderer
