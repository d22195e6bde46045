/*
 * Tests 2D textures against a FakeRastel that records GL calls. Covers the parameter and upload
 * calls of each constructor and the power-of-two rules for mipmaps and repeat wrapping. Also
 * covers size and byte-length checks that stop the program, sub-image uploads, and framebuffers
 * built over a texture or over the window. In recorded calls, "&" marks a non-null pixel pointer
 * and "null" a null one.
 */
#include "rastel/texture/texture2d.hpp"

#include "fake_rastel.hpp"
#include "rastel/framebuffer/framebuffer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using rastel::Texture2d;
using rastel::texture::Image;
using rastel::texture::WrapMode;
using rastel_test::call;
using rastel_test::FakeRastel;

// Builds an all-zero RGBA image of w×h×4 bytes; w is widened to size_t first, so the product is
// not computed in 32 bits.
Image image(std::uint32_t w, std::uint32_t h) { return Image{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4, 0)}; }

// Every texture gets linear filtering and edge clamping, with a bind before each parameter group.
// Only power-of-two sizes get mipmaps: 256x128 does, 300x200 does not, and 1x1 does because 1 is
// 2^0.
TEST(Texture2d, ImagesGetMipmapsOnlyWhenPowerOfTwo) {
  struct Case {
    std::uint32_t width;
    std::uint32_t height;
    bool mipmaps;
  };
  for (const Case c : {Case{256, 128, true}, Case{300, 200, false}, Case{1, 1, true}}) {
    FakeRastel fake;
    auto texture = Texture2d::from_image(fake.context, image(c.width, c.height));
    const GLuint t = texture.handle().name;
    std::vector<std::string> expected = {
        call("glGenTextures", 1),
        call("glBindTexture", GL_TEXTURE_2D, t),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR),
        call("glBindTexture", GL_TEXTURE_2D, t),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR),
        call("glBindTexture", GL_TEXTURE_2D, t),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE),
        call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE),
        call("glBindTexture", GL_TEXTURE_2D, t),
        call("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, c.width, c.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, "&"),
    };
    if (c.mipmaps) {
      expected.push_back(call("glBindTexture", GL_TEXTURE_2D, t));
      expected.push_back(call("glGenerateMipmap", GL_TEXTURE_2D));
      // After mipmaps are generated, the min filter switches to a mipmap filter.
      expected.push_back(call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR));
    }
    EXPECT_EQ(fake.gl.calls, expected) << c.width << "x" << c.height;
    EXPECT_EQ(texture.get_size(), (geom::Vec2<std::uint64_t>{c.width, c.height}));
  }
}

TEST(Texture2d, EveryConstructorAllocatesStorageOfItsSize) {
  // A render target over a raw texture (the shadow maps) needs storage, or the
  // framebuffer is incomplete.
  struct Case {
    const char* name;
    std::function<Texture2d(const rastel::SharedContext&)> make;
    const char* data;
  };
  // The two constructors without pixel data still call glTexImage2D with a null pointer, so
  // storage of 8x4 is allocated; new_with uploads the generated pixels.
  const Case cases[] = {
      {"new_raw", [](const auto& c) { return Texture2d::new_raw(c, {8, 4}); }, "null"},
      {"new_uninitialized", [](const auto& c) { return Texture2d::new_uninitialized(c, {8, 4}); }, "null"},
      {"new_with", [](const auto& c) { return Texture2d::new_with(c, {8, 4}, [](auto) { return color::Color<float>{}; }); },
       "&"},
  };
  for (const Case& c : cases) {
    FakeRastel fake;
    const Texture2d texture = c.make(fake.context);
    EXPECT_EQ(fake.gl.calls_of({"glTexImage2D"}),
              std::vector<std::string>{call("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, 8, 4, 0, GL_RGBA,
                                            GL_UNSIGNED_BYTE, c.data)})
        << c.name;
  }
}

// 2^31 = 2147483648 is one past the largest GL int, so the size check fires before any GL object
// or pixel is made.
TEST(Texture2dDeathTest, SizeBeyondGlRangeStopsBeforeAnythingIsMade) {
  // The generator aborts (a different death) if it is ever called.
  EXPECT_EXIT(
      {
        FakeRastel fake;
        Texture2d::new_with(fake.context, {std::uint64_t{1} << 31, 1}, [](auto) -> color::Color<float> { std::abort(); });
      },
      testing::ExitedWithCode(101), "^Internal error: texture size 2147483648 is too large for GL\n$");
}

TEST(Texture2d, RepeatWrapNeedsPowerOfTwoClampWorksForAnySize) {
  FakeRastel fake;
  auto pot = Texture2d::new_uninitialized(fake.context, {256, 256});
  auto npot = Texture2d::new_uninitialized(fake.context, {300, 200});
  fake.gl.clear_calls();
  pot.set_wrap_mode(WrapMode::Repeat);
  npot.set_wrap_mode(WrapMode::Clamp);
  // A power-of-two texture accepts Repeat; Clamp works at 300x200. Both set the S and T wrap modes
  // together.
  EXPECT_EQ(fake.gl.calls_of({"glTexParameteri"}),
            (std::vector<std::string>{call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT),
                                      call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT),
                                      call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE),
                                      call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)}));
}

// Repeat wrapping and mipmap generation assert a power-of-two size, so 300x200 stops the program
// in both cases.
TEST(Texture2dDeathTest, PowerOfTwoAssertionsStop) {
  EXPECT_EXIT(
      {
        FakeRastel fake;
        Texture2d::new_uninitialized(fake.context, {300, 200}).set_wrap_mode(WrapMode::Repeat);
      },
      testing::ExitedWithCode(101), "^assertion failed: self.is_pot\\(\\) \\|\\| wrap_mode == WrapMode::Clamp\n$");
  EXPECT_EXIT(
      {
        FakeRastel fake;
        Texture2d::new_uninitialized(fake.context, {300, 200}).gen_mipmaps();
      },
      testing::ExitedWithCode(101), "^assertion failed: self.is_pot\\(\\)\n$");
  // A 2x2 RGBA image needs 2×2×4 = 16 bytes; 15 stops the program before upload.
  EXPECT_EXIT(
      {
        FakeRastel fake;
        Texture2d::from_image(fake.context, Image{2, 2, std::vector<std::uint8_t>(15)});
      },
      testing::ExitedWithCode(101), "^Internal error: image of 2x2 pixels holds 15 bytes, expected 16\n$");
}

// The generator is called once per pixel with x advancing first, so a 2x1 texture yields (0,0)
// then (1,0).
TEST(Texture2d, NewWithCallsTheGeneratorRowByRow) {
  FakeRastel fake;
  std::vector<geom::Vec2<std::uint64_t>> seen;
  auto texture = Texture2d::new_with(fake.context, {2, 1}, [&](geom::Vec2<std::uint64_t> p) {
    seen.push_back(p);
    return color::Color<float>{1.0f, 0.5f, 0.0f, 1.0f};
  });
  EXPECT_EQ(seen, (std::vector<geom::Vec2<std::uint64_t>>{{0, 0}, {1, 0}}));
  // Even though 2x1 is a power of two, new_with generates no mipmaps.
  EXPECT_EQ(fake.gl.count("glGenerateMipmap"), 0u);
}

TEST(Texture2d, SubImageRejectsAWrongLength) {
  // A 2x2 sub-image needs 16 bytes, so 15 stops the program.
  EXPECT_EXIT(
      {
        FakeRastel fake;
        auto texture = Texture2d::new_uninitialized(fake.context, {16, 16});
        const std::vector<std::uint8_t> data(2 * 2 * 4 - 1);
        texture.sub_image({0, 0}, {2, 2}, data);
      },
      testing::ExitedWithCode(101), "Internal error: sub-image of 2x2 pixels given 15 bytes");
  FakeRastel fake;
  auto texture = Texture2d::new_uninitialized(fake.context, {16, 16});
  const std::vector<std::uint8_t> data(2 * 3 * 4);
  fake.gl.clear_calls();
  // A 2x3 region at (4,5) takes 2×3×4 = 24 bytes and is uploaded to level 0 at that offset.
  texture.sub_image({4, 5}, {2, 3}, data);
  EXPECT_EQ(fake.gl.calls_of({"glTexSubImage2D"}),
            std::vector<std::string>{call("glTexSubImage2D", GL_TEXTURE_2D, 0, 4, 5, 2, 3, GL_RGBA, GL_UNSIGNED_BYTE, "&")});
}

TEST(Framebuffer, RenderTargetTakesTheColourSizeWindowTakesTheContextSize) {
  FakeRastel fake;
  auto color = Texture2d::new_uninitialized(fake.context, {4096, 4096});
  auto depth = rastel::Renderbuffer::new_depth(fake.context, {4096, 4096});
  fake.gl.clear_calls();
  {
    // A render target takes its size from the colour texture, attaches colour then depth to the
    // bound framebuffer, and checks completeness once.
    rastel::Framebuffer target(fake.context, &color, &depth);
    EXPECT_EQ(target.get_size(), (geom::Vec2<std::uint64_t>{4096, 4096}));
    const GLuint f = target.fbo().handle()->name;
    EXPECT_EQ(fake.gl.calls,
              (std::vector<std::string>{
                  call("glGenFramebuffers", 1), call("glBindFramebuffer", GL_FRAMEBUFFER, f),
                  call("glFramebufferTexture2D", GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.handle().name, 0),
                  call("glFramebufferRenderbuffer", GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.handle().name),
                  call("glCheckFramebufferStatus", GL_FRAMEBUFFER)}));
    // destruct gives back the attachment pointers and deletes the framebuffer object. The count
    // stays at 1 after the scope ends, so it is not deleted a second time.
    const auto [c, d] = std::move(target).destruct();
    EXPECT_EQ(c, &color);
    EXPECT_EQ(d, &depth);
    EXPECT_EQ(fake.gl.count("glDeleteFramebuffers"), 1u);
  }
  EXPECT_EQ(fake.gl.count("glDeleteFramebuffers"), 1u);

  fake.context->set_size({1280, 720});
  fake.gl.clear_calls();
  {
    // The window framebuffer creates no GL object and reports the context size set just above.
    auto window = rastel::Framebuffer::window(fake.context);
    EXPECT_EQ(window.get_size(), (geom::Vec2<std::uint64_t>{1280, 720}));
  }
  EXPECT_TRUE(fake.gl.calls.empty());  // nothing created, nothing deleted
}

TEST(FramebufferDeathTest, IncompleteFramebufferAndOutOfRangePixelsStop) {
  // When the status reported after attaching is not complete, the program stops with a left/right
  // message.
  EXPECT_EXIT(
      {
        FakeRastel fake;
        auto color = Texture2d::new_uninitialized(fake.context, {4, 4});
        fake.gl.framebuffer_status = GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
        rastel::Framebuffer target(fake.context, &color, nullptr);
      },
      testing::ExitedWithCode(101), "Framebuffer check failed\n  left: 36054\n right: 36053");
  // Pixel (1,0) is bytes 4..7, {0,0,255,51}; each byte is divided by 255, giving {0, 0, 1, 0.2}.
  const rastel::framebuffer::ColorData data{2, 1, {255, 0, 0, 255, 0, 0, 255, 51}};
  EXPECT_EQ(data.get_pixel(1, 0), (color::Color<float>{0.0f, 0.0f, 1.0f, 0.2f}));
  EXPECT_EXIT((void)data.get_pixel(2, 0), testing::ExitedWithCode(101), "^assertion failed: x < self.width\n$");
  EXPECT_EXIT((void)data.get_pixel(0, 1), testing::ExitedWithCode(101), "^assertion failed: y < self.height\n$");
}

}  // namespace
