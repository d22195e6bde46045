/*
 * Tests how DrawParameters turns its fields into GL state calls and how its debug text reads,
 * using a FakeRastel that records each GL call as a string. Also tests the context's start-up
 * state, its version logging and its error check. The cases show that apply always issues depth
 * function, blending, culling, viewport and depth mask, in that order, whatever the field values.
 */
#include "rastel/draw/parameters.hpp"

#include "fake_rastel.hpp"
#include "logging_testing/captured_log.hpp"

#include <gtest/gtest.h>

namespace {

using rastel::draw::BlendMode;
using rastel::draw::CullFace;
using rastel::draw::DepthFunc;
using rastel::draw::DrawParameters;
using rastel_test::call;
using rastel_test::FakeRastel;

TEST(DrawParameters, ApplyIssuesEveryPieceOfStateInOrder) {
  struct Case {
    const char* name;
    DrawParameters parameters;
    std::vector<std::string> expected;
  };
  // The default case shows that apply turns every state off or to its base value rather than
  // skipping it: depth test ALWAYS, blend and cull disabled, depth writes on, and the viewport
  // taken from the framebuffer size passed to apply.
  const std::vector<Case> cases = {
      {"default",
       {},
       {call("glDepthFunc", GL_ALWAYS), call("glDisable", GL_BLEND), call("glDisable", GL_CULL_FACE),
        call("glViewport", 0, 0, 800, 600), call("glDepthMask", 1)}},
      {"less, alpha, back, no depth writes",
       {DepthFunc::Less, BlendMode::Alpha, CullFace::Back, std::nullopt, false},
       {call("glDepthFunc", GL_LESS), call("glEnable", GL_BLEND),
        call("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), call("glEnable", GL_CULL_FACE),
        call("glCullFace", GL_BACK), call("glViewport", 0, 0, 800, 600), call("glDepthMask", 0)}},
      {"viewport rectangle ignores the framebuffer size",
       {DepthFunc::LessOrEqual, std::nullopt, CullFace::Front, geom::Rect<std::uint64_t>{{10, 20}, {110, 70}}, true},
       {call("glDepthFunc", GL_LEQUAL), call("glDisable", GL_BLEND), call("glEnable", GL_CULL_FACE),
        call("glCullFace", GL_FRONT), call("glViewport", 10, 20, 100, 50), call("glDepthMask", 1)}},
      {"viewport beyond the i32 range is cut",
       {DepthFunc::Greater, std::nullopt, std::nullopt, geom::Rect<std::uint64_t>{{0, 0}, {1ull << 40, 5}}, true},
       {call("glDepthFunc", GL_GREATER), call("glDisable", GL_BLEND), call("glDisable", GL_CULL_FACE),
        call("glViewport", 0, 0, 2147483647, 5), call("glDepthMask", 1)}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh fake, so its recorded call list starts empty.
    FakeRastel fake;
    // {800, 600} is the framebuffer size that apply falls back to when the viewport field is
    // empty.
    c.parameters.apply(fake.context->raw(), {800, 600});
    EXPECT_EQ(fake.gl.calls, c.expected) << c.name;
  }
}

TEST(DrawParameters, DebugFormListsFieldsInDeclaredOrder) {
  EXPECT_EQ(rastel::draw::parameters::debug_string(DrawParameters{}),
            "DrawParameters { depth_func: None, blend_mode: None, cull_face: None, viewport: None, "
            "write_depth: true }");
  // This pins the defaults: default_depth_func prints as Less and default_blend_mode as Alpha.
  EXPECT_EQ(rastel::draw::parameters::debug_string(
                DrawParameters{rastel::draw::parameters::default_depth_func(),
                               rastel::draw::parameters::default_blend_mode(), CullFace::Back, std::nullopt, false}),
            "DrawParameters { depth_func: Some(Less), blend_mode: Some(Alpha), cull_face: Some(Back), "
            "viewport: None, write_depth: false }");
}

TEST(RastelContext, InitSetsStartUpStateAndLogsTheVersionOnlyWhenInfoIsLogged) {
  {
    // With Info filtered out, the expected calls below contain no glGetString, so init does not
    // query the version at all.
    FakeRastel fake;  // no logger installed yet: Info is filtered out
    fake.context->init();
    EXPECT_EQ(fake.gl.calls,
              (std::vector<std::string>{call("glEnable", GL_DEPTH_TEST), call("glEnable", GL_PROGRAM_POINT_SIZE),
                                        call("glEnable", GL_POINT_SPRITE)}));
    // A context that has not been sized reports 1x1.
    EXPECT_EQ(fake.context->get_size(), (geom::Vec2<std::uint64_t>{1, 1}));
  }
  // Calling captured_log before the second context is built lets Info records through, so this
  // init first queries GL_VERSION and then logs it.
  logging_testing::captured_log();
  FakeRastel fake;
  fake.gl.version = "4.5 \"Fake\"";
  fake.context->init();
  EXPECT_EQ(fake.gl.calls.front(), call("glGetString", GL_VERSION));
  const auto lines = logging_testing::captured_log().take();
  ASSERT_FALSE(lines.empty());
  // The version goes into the log in quoted debug form, with its inner quotes escaped.
  EXPECT_EQ(lines.back(), "INFO - GL version: \"4.5 \\\"Fake\\\"\"");
}

TEST(RastelContextDeathTest, CheckErrorsStopsOnAGlError) {
  // The first check_errors finds no error and returns; once the fake reports an error, the second
  // one ends the process with code 101 and a left/right comparison message.
  EXPECT_EXIT(
      {
        FakeRastel fake;
        fake.context->check_errors();  // no error: goes on
        fake.gl.errors = {GL_INVALID_OPERATION};
        fake.context->check_errors();
      },
      testing::ExitedWithCode(101), "OpenGL error\n  left: 1282\n right: 0");
}

}  // namespace
