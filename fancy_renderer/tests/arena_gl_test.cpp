// The textured arena on real pixels (plain synthetic textures, so colours are
// known), and its OBJ file read back by an independent reader.
#include "fancy_renderer/arena/arena.hpp"
#include "fancy_renderer/colors.hpp"
#include "gl_fixture.hpp"
#include "model/arena.hpp"

#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using fancy_test::gl;
using rovanta_fancy_renderer::ShadowMap;
namespace fancy_arena = rovanta_fancy_renderer::arena;

using fancy_test::grey;
using fancy_test::solid;
// Used as the pictures' starting colour, so a centre pixel that no part of the arena covers stays
// red and fails every grey or tinted expectation below.
const color::Color<float> clear_red = fancy_test::red;

// Grey opaque surfaces, white emission masks, fully transparent markings.
fancy_arena::Assets synthetic_assets() {
  using fancy_test::white;
  // Alpha 0 as well as black, so the marking textures that get it add nothing and the floor under
  // them shows through unchanged.
  const color::Color<float> clear{0, 0, 0, 0};
  // Thirteen textures in the Assets field order: grey for opaque surfaces, white where a part's
  // emission mask should let its glow through, and clear for four of them.
  return fancy_arena::Assets{solid(grey),  solid(grey),  solid(grey),  solid(white), solid(grey),
                             solid(white), solid(grey),  solid(grey),  solid(clear), solid(clear),
                             solid(clear), solid(clear), solid(white)};
}

using rovanta_model::client_view::default_arena;

// Each test builds its own arena and 16-texel shadow map; every centre() call within one test
// draws into a fresh picture but reuses these.
class ArenaGl : public ::testing::Test {
 protected:
  ArenaGl()
      : shaders_(fancy_test::shader_lib()),
        arena_(fancy_arena::Arena::create_with({.gl = gl(), .shaders = &shaders_}, default_arena(), synthetic_assets(),
                                               fancy_arena::ArenaTexturesProperties::defaults())),
        shadow_map_(gl(), 16) {
    // Cleared once before any draw, so the arena always samples a defined map rather than whatever
    // the new texture held.
    shadow_map_.clear();
  }

  // The centre pixel of a 32 x 32 picture from `eye` towards `target`: the
  // first pass, then the outside pass with the opacity when one is given.
  color::Color<float> centre(geom::Vec3<float> eye, geom::Vec3<float> target, std::optional<fancy_arena::GoalFlash> flash,
                             std::optional<double> outside_opacity) {
    // A fresh 32 x 32 target per call, so passes from an earlier call never leak into this
    // reading.
    fancy_test::Target picture(32, 32, clear_red);
    rovanta_abstract_renderer::camera::Camera camera;
    camera.position = eye;
    camera.look_at(target);
    const auto uniforms = rovanta_fancy_renderer::camera_uniforms(camera);
    // The first pass is always drawn, with true and 0.5; only the second call varies its flag and
    // opacity, so a test without an opacity sees the first pass alone.
    arena_.draw(picture.fb(), uniforms, shadow_map_, flash, true, 0.5);
    if (outside_opacity) arena_.draw(picture.fb(), uniforms, shadow_map_, flash, false, *outside_opacity);
    // (16, 16) is the middle of a 32 x 32 picture, where the camera's look direction lands.
    return picture.read().get_pixel(16, 16);
  }

  vistrel::shader_lib::ShaderLib shaders_;
  fancy_arena::Arena arena_;
  ShadowMap shadow_map_;
};

// Channel-by-channel product with alpha forced to 1, because the read-back pixels of opaque
// surfaces have alpha 1 whatever the tint's alpha is.
color::Color<float> times(color::Color<float> a, color::Color<float> b) { return {a.r * b.r, a.g * b.g, a.b * b.b, 1}; }

TEST_F(ArenaGl, FloorIsLitAndTransparentMarkingsHideNothing) {
  // Looking down at the centre square, whose texture is fully transparent.
  const float light = 0.4f + 0.6f / std::sqrt(6.0f);
  // The eye sits 2 units behind the target in z, so the view is steep but not exactly vertical.
  const auto got = centre({0, 10, -1}, {0, 0, 1}, std::nullopt, std::nullopt);
  // The grey texture at half brightness times the light factor above, the same for all three
  // channels since the floor is untinted.
  EXPECT_TRUE(fancy_test::near(got, {0.5f * light, 0.5f * light, 0.5f * light, 1})) << got.r << " " << got.g;
}

TEST_F(ArenaGl, GlowingCeilingTakesEachHalfsColourAndTheGoalFlash) {
  using namespace rovanta_fancy_renderer;
  struct Case {
    std::string name;
    float z;
    std::optional<fancy_arena::GoalFlash> flash;
    color::Color<float> tint;
  };
  const std::vector<Case> cases = {
      {"+z half", 35, std::nullopt, colors::orange},
      {"-z half", -35, std::nullopt, colors::green},
      {"flash over the +z half", 35, fancy_arena::GoalFlash{colors::green, 1.0}, colors::green},
      {"middle line", 0, std::nullopt, colors::neutral},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Looking up from y 10 towards y 20 with a 0.01 step in z, so the centre pixel hits the
    // ceiling directly above z. The expected colour is the texture times the tint with no light
    // factor, since the ceiling glows fully.
    const auto got = centre({0, 10, c.z}, {0, 20, c.z + 0.01f}, c.flash, std::nullopt);
    EXPECT_TRUE(fancy_test::near(got, times(grey, c.tint))) << got.r << " " << got.g << " " << got.b;
  }
}

TEST_F(ArenaGl, OutsidePassShowsWhatFacesAwayWithTheOpacity) {
  // From above the arena, the ceiling is seen from behind: the first pass
  // shows the floor through it, the outside pass lays the ceiling over it.
  const float light = 0.4f + 0.6f / std::sqrt(6.0f);
  const color::Color<float> floor{0.5f * light, 0.5f * light, 0.5f * light, 1};
  const color::Color<float> ceiling = times(grey, rovanta_fancy_renderer::colors::green);
  const geom::Vec3<float> eye{-1, 40, -30};
  const geom::Vec3<float> target{0, 0, -30};
  const auto first = centre(eye, target, std::nullopt, std::nullopt);
  EXPECT_TRUE(fancy_test::near(first, floor)) << first.r << " " << first.g << " " << first.b;
  // Opacity 0 lays the ceiling on with no weight, so the pixel must match the first pass's floor
  // exactly.
  EXPECT_TRUE(fancy_test::near(centre(eye, target, std::nullopt, 0.0), floor));
  const auto opaque = centre(eye, target, std::nullopt, 1.0);
  EXPECT_TRUE(fancy_test::near(opaque, ceiling)) << opaque.r << " " << opaque.g << " " << opaque.b;
  const auto half = centre(eye, target, std::nullopt, 0.5);
  // Half opacity must land midway between floor and ceiling in green, within three 8-bit steps of
  // rounding.
  EXPECT_NEAR(half.g, (floor.g + ceiling.g) / 2, 3.0f / 255.0f);
}

TEST_F(ArenaGl, ExportedFileHasEveryPartAndReadsBackInAnIndependentReader) {
  const std::string path = ::testing::TempDir() + "/fancy_arena_export.obj";
  // The exported file must exist before its contents are compared with the text the arena builds
  // in memory.
  ASSERT_TRUE(arena_.export_obj(path).has_value());
  std::ifstream file(path);
  std::stringstream whole;
  whole << file.rdbuf();
  // The file holds exactly the in-memory text, byte for byte, so the counts below describe both.
  EXPECT_EQ(whole.str(), arena_.obj_text());

  std::istringstream lines(whole.str());
  std::string line, last_face;
  std::map<std::string, int> counts;
  while (std::getline(lines, line)) {
    // The key is everything before the first space, which is the OBJ record kind for every line
    // the file has.
    counts[line.substr(0, line.find(' '))]++;
    if (line.starts_with("f ")) last_face = line;
  }
  // 5892 matches the plan's total over its 13 parts in the plan test, and positions, normals and
  // texture coordinates each get one line per vertex, so no vertex is shared.
  EXPECT_EQ(counts["v"], 5892);
  EXPECT_EQ(counts["vn"], 5892);
  EXPECT_EQ(counts["vt"], 5892);
  EXPECT_EQ(counts["usemtl"], 13);
  // 1964 faces times 3 is 5892, so each face is a triangle using its own three vertices.
  EXPECT_EQ(counts["f"], 1964);
  // Only the five kinds counted above appear; any other record kind would add a key.
  EXPECT_EQ(counts.size(), 5u);
  // The last face ends at the last index, as it must when indices run up one per vertex.
  EXPECT_TRUE(last_face.ends_with(" 5892/5892/5892")) << last_face;

  // Flag 0 asks assimp for no post-processing, so its mesh and face totals are the file's own.
  const aiScene* scene = aiImportFile(path.c_str(), 0);
  ASSERT_NE(scene, nullptr) << aiGetErrorString();
  unsigned vertices = 0, faces = 0;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    vertices += scene->mMeshes[m]->mNumVertices;
    faces += scene->mMeshes[m]->mNumFaces;
    for (unsigned f = 0; f < scene->mMeshes[m]->mNumFaces; ++f) ASSERT_EQ(scene->mMeshes[m]->mFaces[f].mNumIndices, 3u);
    EXPECT_TRUE(scene->mMeshes[m]->HasNormals());
    EXPECT_TRUE(scene->mMeshes[m]->HasTextureCoords(0));
  }
  EXPECT_EQ(vertices, 5892u);
  EXPECT_EQ(faces, 1964u);
  aiReleaseImport(scene);
  // The temporary file is removed only when every assertion above passed, since a failed ASSERT
  // returns early.
  std::remove(path.c_str());
}

TEST_F(ArenaGl, ExportToAnUnwritablePlaceReportsTheSystemError) {
  const auto result = arena_.export_obj(::testing::TempDir() + "/no such folder/arena.obj");
  ASSERT_FALSE(result.has_value());
  // The error text must carry the system's message for the missing folder.
  EXPECT_NE(result.error().find("No such file or directory"), std::string::npos) << result.error();
}

}  // namespace
