// The shared lighting include and the shadow maps, on real pixels: packing,
// the shadow test's bias and empty texels, the radial warp's centre, and
// geometry outside the stored height range.
#include "fancy_renderer/shadow/shadow_map.hpp"
#include "fancy_renderer/shadow/shadow_material.hpp"
#include "gl_fixture.hpp"

#include "rastel/vertex/attribute.hpp"
#include "rastel/vertex/buffer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using fancy_test::gl;
using rovanta_fancy_renderer::ShadowMap;
using rovanta_fancy_renderer::ShadowMaterial;

struct Vertex {
  geom::Vec3<float> a_pos;
};
auto vertex_record(rastel::vertex::Tag<Vertex>) {
  return rastel::vertex::record<Vertex>(rastel::vertex::field("a_pos", &Vertex::a_pos));
}

// Shadow variant: the geometry into a map. Visible variant: a full-screen quad
// whose colour is the light factor of one probe point.
const char* const probe_material = R"glsl(#include <rovanta>
varying vec3 v_pos;
#ifdef VERTEX_SHADER
attribute vec3 a_pos;
void main() {
    v_pos = a_pos;
#ifdef SHADOW_MATERIAL
    gl_Position = shadowmap_position(a_pos);
#else
    gl_Position = vec4(a_pos, 1.0);
#endif
}
#endif
#ifdef FRAGMENT_SHADER
uniform vec3 u_point;
uniform vec3 u_normal;
uniform float u_value;
uniform sampler2D u_shadowmap;
void main() {
#ifdef SHADOW_MATERIAL
    gl_FragColor = shadowmap_fragcolor(v_pos);
#else
    if (u_value >= 0.0) {
        gl_FragColor = pack4(u_value);
    } else {
        gl_FragColor = vec4(vec3(get_light_shadow(u_point, u_normal, u_shadowmap)), 1.0);
    }
#endif
}
#endif
)glsl";

// A horizontal square at height y, as two triangles.
std::vector<Vertex> square(float x0, float z0, float x1, float z1, float y) {
  return {{{x0, y, z0}}, {{x1, y, z0}}, {{x1, y, z1}}, {{x0, y, z0}}, {{x1, y, z1}}, {{x0, y, z1}}};
}

// The square in the x-y plane: the whole target.
const std::vector<Vertex> screen_quad = {{{-1, -1, 0}}, {{1, -1, 0}}, {{1, 1, 0}}, {{-1, -1, 0}}, {{1, 1, 0}}, {{-1, 1, 0}}};

// The light factor for a normal facing the light's reverse half-way: up.
const float up_lit = 0.4f + 0.6f * (1.0f / std::sqrt(6.0f));

class ShadowPixels : public ::testing::Test {
 protected:
  ShadowPixels() : shaders_(fancy_test::shader_lib()), material_(ShadowMaterial::compile(shaders_, probe_material)) {}

  void draw_occluder(ShadowMap& map, const std::vector<Vertex>& geometry, geom::Vec2<float> center) {
    auto buffer = rastel::VertexBuffer<Vertex>::new_static(gl(), geometry);
    rastel::Framebuffer& target = map.framebuffer();
    rastel::draw::DrawParameters parameters;
    parameters.depth_func = rastel::draw::DepthFunc::Greater;
    rastel::draw::draw(target, material_.shadow_program, rastel::draw::DrawMode::triangles(), buffer,
                       std::make_tuple(map.material_uniforms(), rastel::uniform::uniform("u_shadowmap_center", center)),
                       parameters);
  }

  // Colour of the visible variant for one probe.
  color::Color<float> probe(const ShadowMap& map, geom::Vec3<float> point, float value, geom::Vec2<float> center) {
    fancy_test::Target target(1, 1);
    auto buffer = rastel::VertexBuffer<Vertex>::new_static(gl(), screen_quad);
    rastel::draw::draw(target.fb(), material_.program, rastel::draw::DrawMode::triangles(), buffer,
                       std::make_tuple(map.uniforms(), rastel::uniform::uniform("u_shadowmap_center", center),
                                       rastel::uniform::uniform("u_point", point),
                                       rastel::uniform::uniform("u_normal", geom::Vec3<float>{0, 1, 0}),
                                       rastel::uniform::uniform("u_value", value)),
                       rastel::draw::DrawParameters{});
    return target.read().get_pixel(0, 0);
  }

  vistrel::shader_lib::ShaderLib shaders_;
  ShadowMaterial material_;
};

// The decoding the include's unpack4 does, from the stored bytes.
double unpack(color::Color<float> c) {
  auto byte = [](float v) { return std::round(v * 255.0); };
  return byte(c.r) / (256.0 * 256.0 * 256.0 * 256.0) + byte(c.g) / (256.0 * 256.0 * 256.0) +
         byte(c.b) / (256.0 * 256.0) + byte(c.a) / 256.0;
}

TEST_F(ShadowPixels, PackedValuesReadBackThroughEightBitChannels) {
  ShadowMap map(gl(), 16);
  map.clear();
  for (double value : {0.0, 0.5, 0.505, 0.75, 0.876543, 0.99}) {
    SCOPED_TRACE(value);
    EXPECT_NEAR(unpack(probe(map, {0, 0, 0}, static_cast<float>(value), {0, 0})), value, 2e-5);
  }
  // Out of range clamps to [0, 1]; 1 itself saturates the top byte.
  EXPECT_EQ(unpack(probe(map, {0, 0, 0}, 3.0f, {0, 0})), unpack(probe(map, {0, 0, 0}, 1.0f, {0, 0})));
  EXPECT_EQ(unpack(probe(map, {0, 0, 0}, 1.0f, {0, 0})), 255.0 / 256.0);
}

TEST_F(ShadowPixels, ShadowNeedsAnOccluderMoreThanAFifthOfAUnitHigherAlongTheLightRay) {
  // An occluder at height 5 over x, z in [-2, 2]: its shadow on the ground
  // (g = (x - y, z + 2y)) covers x in [-7, -3], z in [8, 12].
  for (bool warp : {false, true}) {
    SCOPED_TRACE(warp ? "warped" : "linear");
    ShadowMap map(gl());
    map.coverage = warp ? 150.0f : 20.0f;
    map.warp = warp;
    map.clear();
    draw_occluder(map, square(-2, -2, 2, 2, 5), {0, 0});
    struct Case {
      geom::Vec3<float> point;
      float light;
    };
    const std::vector<Case> cases = {
        {{-5, 0, 10}, 0.4f},      // on the ground under it
        {{0, 4.75f, 0}, 0.4f},    // 0.25 below it
        {{0, 4.85f, 0}, up_lit},  // 0.15 below it: within the bias
        {{0, 6, 0}, up_lit},      // above it
        {{5, 0, -10}, up_lit},    // elsewhere
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.point.z);
      EXPECT_NEAR(probe(map, c.point, -1.0f, {0, 0}).r, c.light, 2.5f / 255.0f);
    }
  }
}

TEST_F(ShadowPixels, EmptyTexelsAndGeometryOutsideTheHeightRangeCastNoShadow) {
  ShadowMap map(gl());
  map.coverage = 20.0f;
  map.warp = false;
  map.clear();
  EXPECT_NEAR(probe(map, {-5, 0, 10}, -1.0f, {0, 0}).r, up_lit, 2.5f / 255.0f);
  // Above y = 99 and below y = -1 lies beyond the clip depth of the pass.
  draw_occluder(map, square(-2, -2, 2, 2, 100), {0, 0});
  draw_occluder(map, square(-2, -2, 2, 2, -3), {0, 0});
  EXPECT_NEAR(probe(map, {-5, -2, 10}, -1.0f, {0, 0}).r, up_lit, 2.5f / 255.0f);
  EXPECT_NEAR(probe(map, {-102, -4, 200}, -1.0f, {0, 0}).r, up_lit, 2.5f / 255.0f);
}

TEST_F(ShadowPixels, WarpedMapCentreReadsTheCentreTexel) {
  // The shadow of a square at height 5 over x in [3, 7], z in [-12, -8]
  // covers the ground around the origin, the warped map's centre, where the
  // warp would divide 0 by 0.
  ShadowMap map(gl());
  map.clear();
  draw_occluder(map, square(3, -12, 7, -8, 5), {0, 0});
  EXPECT_NEAR(probe(map, {0, 0, 0}, -1.0f, {0, 0}).r, 0.4f, 2.5f / 255.0f);
  // The map follows its centre: moved away, the same point is lit.
  EXPECT_NEAR(probe(map, {0, 0, 0}, -1.0f, {50, 50}).r, up_lit, 2.5f / 255.0f);
}

}  // namespace
