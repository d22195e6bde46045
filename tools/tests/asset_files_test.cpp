// Every file the viewer and the 3D view read, loaded through the engine's own readers.
#include "vistrel/asset/image_decoding.hpp"
#include "vistrel/obj.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Root that every asset path below is joined to, taken from the ROVANTA_STATIC_DIR macro.
const std::string static_dir = ROVANTA_STATIC_DIR;

// n & (n - 1) clears the lowest set bit, so it is zero only when one bit is set: 512 & 511 = 0,
// but 96 & 95 = 64. Zero is excluded first because 0 & (0 - 1) is also 0.
bool power_of_two(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string rather
// than an error.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Failures are recorded as non-fatal expectations and an empty Model is returned, so the calling
// test keeps running and the failure shows up again as missing objects.
vistrel::obj::Model parse_file(const std::string& rel) {
  const std::string text = read_text(static_dir + "/" + rel);
  EXPECT_FALSE(text.empty()) << rel;
  auto model = vistrel::obj::try_parse(text);
  EXPECT_TRUE(model.has_value()) << rel << ": " << (model ? "" : model.error().display());
  return model ? *model : vistrel::obj::Model{};
}

TEST(AssetImages, DecodeWithTheirSizesAndRepeatTexturesArePowersOfTwo) {
  struct Case {
    std::string path;
    std::uint32_t width, height;
    bool repeat;      // wrap mode Repeat: both sides must be powers of two
    bool has_clear;   // some pixels fully transparent (icons, overlays)
  };
  // Widths and heights are the exact decoded sizes; only rows with repeat set are held to powers
  // of two, so UI images such as 320 x 48 pass.
  const std::vector<Case> cases = {
      {"ui/fullscreen_button.png", 64, 64, false, true},
      {"ui/settings_button.png", 64, 64, false, true},
      {"ui/play_button.png", 64, 64, false, true},
      {"ui/pause_button.png", 64, 64, false, true},
      {"ui/help_button.png", 64, 64, false, true},
      {"assets/arena/ground.png", 1024, 1024, true, false},
      {"assets/arena/bottom_corner.png", 512, 256, true, false},
      {"assets/arena/goal_outline.png", 512, 128, true, false},
      {"assets/arena/goal_outline_alfa.png", 512, 128, true, false},
      {"assets/arena/top_corner.png", 1024, 128, true, false},
      {"assets/arena/top_corner_alfa.png", 1024, 128, true, false},
      {"assets/arena/ceiling.png", 512, 512, true, true},
      {"assets/arena/hexagon.png", 512, 256, true, true},
      {"assets/arena/overlay_center.png", 512, 512, false, true},
      {"assets/arena/overlay_line.png", 128, 8, false, true},
      {"assets/arena/overlay_goal.png", 256, 512, false, true},
      {"assets/arena/extend_goal.png", 512, 256, false, false},
      {"assets/arena/extend_goal_alfa.png", 512, 256, false, false},
      {"assets/skybox.png", 2048, 1536, false, false},
      {"assets/robot/green/texture.png", 512, 512, false, false},
      {"assets/robot/orange/texture.png", 512, 512, false, false},
      {"assets/buildings/ArenaBridge.png", 512, 512, false, false},
      {"assets/buildings/ArenaBuilding.png", 512, 512, false, false},
      {"assets/buildings/MainArena.png", 512, 512, false, false},
      {"assets/buildings/SatelliteDish.png", 512, 512, false, false},
      {"assets/buildings/Spotlight.png", 256, 256, false, false},
      {"assets/ball/texture.png", 1024, 512, false, false},
      {"assets/nitropack/texture.png", 512, 512, false, false},
      {"assets/ui/board_bg.png", 512, 96, false, true},
      {"assets/ui/nitro_shape.png", 320, 48, false, true},
      {"assets/ui/nitro_line_empty.png", 288, 12, false, true},
      {"assets/ui/nitro_line_full.png", 288, 12, false, true},
      {"assets/ui/goal_shape_green.png", 1024, 192, false, true},
      {"assets/ui/goal_shape_orange.png", 1024, 192, false, true},
      {"assets/ui/score_green.png", 64, 64, false, true},
      {"assets/ui/score_orange.png", 64, 64, false, true},
      {"assets/ui/one.png", 256, 256, false, true},
      {"assets/ui/two.png", 256, 256, false, true},
      {"assets/ui/three.png", 256, 256, false, true},
      {"assets/loading_screen/logo.png", 1200, 360, false, true},
      {"assets/loading_screen/ball.png", 512, 512, false, true},
      {"assets/loading_screen/background.png", 1920, 1080, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto image = vistrel::asset::decode_image(static_dir + "/" + c.path);
    ASSERT_TRUE(image.has_value()) << image.error().display();
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    // Four bytes per pixel (RGBA). This is asserted before the alpha scan so the loop below stays
    // inside the buffer.
    ASSERT_EQ(image->pixels.size(), std::size_t{c.width} * c.height * 4);
    if (c.repeat) EXPECT_TRUE(power_of_two(image->width) && power_of_two(image->height));
    bool clear = false;
    bool opaque = false;
    // Starting at 3 and stepping by 4 visits only the alpha byte of each pixel.
    for (std::size_t i = 3; i < image->pixels.size(); i += 4) {
      clear = clear || image->pixels[i] == 0;
      // Alpha 32 or below does not count as visible, so a faint haze alone still fails the
      // "nothing visible" check.
      opaque = opaque || image->pixels[i] > 32;
    }
    EXPECT_EQ(clear, c.has_clear);
    EXPECT_TRUE(opaque) << "nothing visible";
  }
}

// lo starts huge and hi tiny so the first add sets both; a Bounds that never had a point added
// keeps hi below lo.
struct Bounds {
  float lo[3] = {1e30f, 1e30f, 1e30f};
  float hi[3] = {-1e30f, -1e30f, -1e30f};
  void add(const geom::Vec3<float>& p) {
    const float v[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], v[k]);
      hi[k] = std::max(hi[k], v[k]);
    }
  }
};

TEST(AssetModels, ParseWithTheExpectedObjectsAndSoundTriangles) {
  struct Case {
    std::string path;
    std::set<std::string> objects;  // exactly these
  };
  const std::vector<Case> cases = {
      {"assets/robot/green/model.obj", {"FA2LegL", "FA2LegR", "FA2HandL", "FA2HandR", "FA2Head", "FA2Body"}},
      {"assets/robot/orange/model.obj", {"FALegL", "FALegR", "FAHandL", "FAHandR", "FAHead", "FABody"}},
      {"assets/ball/model.obj", {"Ball"}},
      {"assets/nitropack/model.obj", {"NitroPack"}},
      {"assets/environment.obj", {"Land", "LandStones"}},
      {"assets/buildings/ArenaGroup.obj", {"ArenaBridge", "ArenaBuilding", "MainArena", "SatelliteDish"}},
      {"assets/buildings/Spotlight.obj", {"Spotlight"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto model = parse_file(c.path);
    std::set<std::string> names;
    for (const auto& [name, list] : model) names.insert(name);
    EXPECT_EQ(names, c.objects);
    for (const auto& [name, list] : model) {
      SCOPED_TRACE(name);
      ASSERT_FALSE(list.empty());
      // Each list holds three vertices per triangle, so size / 3 is the triangle count.
      EXPECT_LE(list.size() / 3, 6000u) << "too many triangles for a software renderer";
      Bounds b;
      std::size_t against = 0;
      // The i + 2 bound ignores a trailing group of fewer than three vertices.
      for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
        const auto& p0 = list[i].a_v;
        const auto& p1 = list[i + 1].a_v;
        const auto& p2 = list[i + 2].a_v;
        const geom::Vec3<float> e1{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
        const geom::Vec3<float> e2{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
        // face is e1 x e2. By the right-hand rule it points towards a viewer who sees p0, p1, p2
        // counter-clockwise.
        const geom::Vec3<float> face{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        float along = 0;
        for (int k = 0; k < 3; ++k) {
          const auto& v = list[i + k];
          b.add(v.a_v);
          const float len = std::sqrt(v.a_vn.x * v.a_vn.x + v.a_vn.y * v.a_vn.y + v.a_vn.z * v.a_vn.z);
          EXPECT_NEAR(len, 1.0f, 1e-3f);
          EXPECT_TRUE(v.a_vt.x >= -1e-4f && v.a_vt.x <= 1.0001f && v.a_vt.y >= -1e-4f && v.a_vt.y <= 1.0001f);
          // Sums face . n over the triangle's three vertex normals. For face (0, 0, 2) with every
          // normal (0, 0, 1), along = 6 and the triangle counts as correctly wound.
          along += face.x * v.a_vn.x + face.y * v.a_vn.y + face.z * v.a_vn.z;
        }
        // Counter-clockwise seen from the side the normals point to (the outside).
        if (along <= 0) ++against;
      }
      EXPECT_EQ(against, 0u) << "triangles wound against their normals";
      // Only the x and y extents must be non-zero; an object that is flat in z still passes.
      EXPECT_GT(b.hi[0] - b.lo[0], 0.0f);
      EXPECT_GT(b.hi[1] - b.lo[1], 0.0f);
    }
  }
}

TEST(AssetModels, BallIsCentredAndMastStandsOnZeroFacingPlusZ) {
  // The result is iterated as a single vertex list spanning all objects in the file.
  const auto ball = vistrel::obj::united(parse_file("assets/ball/model.obj"));
  Bounds b;
  for (const auto& v : ball) b.add(v.a_v);
  for (int k = 0; k < 3; ++k) {
    // lo = -hi on every axis means the ball is centred on the origin, and hi near 1 means its
    // radius is 1.
    EXPECT_NEAR(b.lo[k], -b.hi[k], 1e-4f) << "axis " << k;
    EXPECT_NEAR(b.hi[k], 1.0f, 1e-3f);
  }
  const auto mast = vistrel::obj::united(parse_file("assets/buildings/Spotlight.obj"));
  Bounds m;
  for (const auto& v : mast) m.add(v.a_v);
  EXPECT_FLOAT_EQ(m.lo[1], 0.0f);
  EXPECT_GT(m.hi[1], 0.0f);
  // The lamp bank: the vertices facing +z near the top.
  std::size_t lamp = 0;
  // Counts vertices whose normal points almost exactly along +z and that lie in the top tenth of
  // the mast's height.
  for (const auto& v : mast) lamp += (v.a_vn.z > 0.99f && v.a_v.y > 0.9f * m.hi[1]) ? 1 : 0;
  EXPECT_GE(lamp, 6u);
}

// Distance outside the built-in arena's plan: the field (60 x 80, vertical corners of
// radius 13) and the two goals (30 wide with their rounded edges, 10 deep).
float outside_footprint(float x, float z) {
  // The field term is a rounded rectangle with half-sizes 30 and 40: the distance to the inner
  // corner box, minus r. At (40, 0): dx = 23, so field = 10; gx = 24, so goal = 24; the result is
  // 10. At the centre, field = -13.
  const float r = 13.0f;
  const float dx = std::max(std::abs(x) - (30.0f - r), 0.0f);
  const float dz = std::max(std::abs(z) - (40.0f - r), 0.0f);
  const float field = std::sqrt(dx * dx + dz * dz) - r;
  // The goal term is the distance outside the box |x| <= 16, |z| <= 50. It is zero anywhere inside
  // that box, so the whole box counts as arena.
  const float gx = std::max(std::abs(x) - 16.0f, 0.0f);
  const float gz = std::max(std::abs(z) - 50.0f, 0.0f);
  const float goal = std::sqrt(gx * gx + gz * gz);
  return std::min(field, goal);
}

TEST(AssetModels, SceneryStaysClearOfTheArena) {
  // The 3D view doubles the scenery's positions, then (x, y, z) -> (-5 - z, y - 1, x).
  for (const std::string path : {"assets/environment.obj", "assets/buildings/ArenaGroup.obj"}) {
    SCOPED_TRACE(path);
    for (const auto& [name, list] : parse_file(path)) {
      std::size_t inside = 0;
      for (const auto& v : list) {
        // Applies the doubling and the axis swap from the comment above. y is 2y - 1, since the
        // vertex is doubled before the shift.
        const float x = -5.0f - 2.0f * v.a_v.z;
        const float y = 2.0f * v.a_v.y - 1.0f;
        const float z = 2.0f * v.a_v.x;
        // Vertices below ground (y <= -0.05) are allowed under the arena; only vertices above
        // ground within 3 units of the plan are counted.
        if (y > -0.05f && outside_footprint(x, z) < 3.0f) ++inside;
      }
      EXPECT_EQ(inside, 0u) << name;
    }
  }
  // Masts: top scaled to 25 (arena height + 5), standing 5 units outside the corners and sides.
  const auto mast = vistrel::obj::united(parse_file("assets/buildings/Spotlight.obj"));
  float top = 0;
  for (const auto& v : mast) top = std::max(top, v.a_v.y);
  // The corner arcs are centred at (17, 27). Moving 18 along the diagonal adds 18 / sqrt 2, about
  // 12.73, giving roughly (29.73, 39.73).
  const float a = 30.0f - 13.0f + 18.0f / 1.4142135f;
  const float b = 40.0f - 13.0f + 18.0f / 1.4142135f;
  const float spots[6][2] = {{a, b}, {a, -b}, {-a, -b}, {-a, b}, {-35.0f, 0.0f}, {35.0f, 0.0f}};
  for (const auto& [px, pz] : spots) {
    // phi turns the mast by its spot's angle plus a quarter turn. For spot (35, 0), phi = pi/2
    // gives x = 35 - Z and z = X, so model +z, the lamp side, points towards the arena's centre.
    const float phi = std::atan2(pz, px) + 1.5707964f;
    for (const auto& v : mast) {
      // Scales the mast uniformly so its top lands at 25; x and z use the same factor.
      const float X = 25.0f * v.a_v.x / top;
      const float Z = 25.0f * v.a_v.z / top;
      const float x = X * std::cos(phi) - Z * std::sin(phi) + px;
      const float z = X * std::sin(phi) + Z * std::cos(phi) + pz;
      // ASSERT stops at the first vertex that comes within 2 units of the plan, rather than
      // reporting every vertex of that mast.
      ASSERT_GT(outside_footprint(x, z), 2.0f) << "mast at " << px << ", " << pz;
    }
  }
}

}  // namespace
