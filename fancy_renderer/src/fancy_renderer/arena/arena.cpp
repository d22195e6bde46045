/*
 * Builds the arena's GPU resources and draws them. create_with checks the repeating textures'
 * sides, turns each planned part into a vertex buffer tied to shared colour and emission textures,
 * and compiles one shader program for each distinct set of specialisation defines, so parts that
 * need the same defines share a program. draw and draw_parts issue one triangle draw per part,
 * using either that part's specialised program or the material's general one. obj_text and
 * export_obj write the same parts as OBJ, passing each part the count of vertices written before
 * it.
 */
#include "fancy_renderer/arena/arena.hpp"

#include "fancy_renderer/arena/obj_export.hpp"
#include "fancy_renderer/texture_alpha.hpp"

#include "abstract_renderer/compile_or_stop.hpp"
#include "logging/fatal.hpp"
#include "prelude/file.hpp"
#include "rastel/draw/draw.hpp"
#include "vistrel/context.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace rovanta_fancy_renderer::arena {

namespace {

// Repeating needs power-of-two sides; a texture file that has none is named
// at start-up instead of stopping inside the GL wrapper.
void set_repeat(const rastel::Texture2d& texture, std::string_view file) {
  // The message names the file and gives its actual size.
  if (!texture.is_pot()) {
    const auto size = texture.get_size();
    logging::fatal("Arena texture \"" + std::string(file) + "\" repeats, so its sides must be powers of two",
                   fmt::format("it is {} x {}", size.x, size.y));
  }
  texture.set_wrap_mode(rastel::texture::WrapMode::Repeat);
}

// A shared const pointer lets several parts use one texture and keeps it alive while any of them
// does.
SharedTexture share(rastel::Texture2d texture) {
  return std::make_shared<const rastel::Texture2d>(std::move(texture));
}

// A 1x1 texture of one colour: white for full emission, black for parts with no emission texture.
rastel::Texture2d single_texel(const rastel::SharedContext& gl, color::Color<float> colour) {
  return rastel::Texture2d::new_with(gl, {1, 1}, [colour](geom::Vec2<std::uint64_t>) { return colour; });
}

}  // namespace

Arena Arena::create_with(const EngineServices& gpu, const rovanta_model::client_view::Arena& arena, Assets assets,
                         const ArenaTexturesProperties& scales) {
  const rastel::SharedContext& gl = gpu.gl;
  // Only these eight textures are set to repeat; the overlay and extend_goal textures are neither
  // checked nor changed here.
  set_repeat(assets.ground, "/ground.png");
  set_repeat(assets.bottom_corner, "/bottom_corner.png");
  set_repeat(assets.goal_outline, "/goal_outline.png");
  set_repeat(assets.top_corner, "/top_corner.png");
  set_repeat(assets.ceiling, "/ceiling.png");
  set_repeat(assets.hexagon, "/hexagon.png");
  set_repeat(assets.top_corner_alfa, "/top_corner_alfa.png");
  set_repeat(assets.goal_outline_alfa, "/goal_outline_alfa.png");

  // The general material, compiled from the source with no defines; every part uses it when
  // specialisation is off.
  ShadowMaterial material = ShadowMaterial::compile(*gpu.shaders, arena_shader_source);
  ArenaPlan plan = plan_arena(arena, scales);

  // Each asset is wrapped once, so parts that use the same texture share one GPU texture, and
  // alpha_of can cache by that pointer.
  const SharedTexture ground = share(std::move(assets.ground));
  const SharedTexture bottom_corner = share(std::move(assets.bottom_corner));
  const SharedTexture goal_outline = share(std::move(assets.goal_outline));
  const SharedTexture goal_outline_alfa = share(std::move(assets.goal_outline_alfa));
  const SharedTexture top_corner = share(std::move(assets.top_corner));
  const SharedTexture top_corner_alfa = share(std::move(assets.top_corner_alfa));
  const SharedTexture ceiling = share(std::move(assets.ceiling));
  const SharedTexture hexagon = share(std::move(assets.hexagon));
  const SharedTexture overlay_center = share(std::move(assets.overlay_center));
  const SharedTexture overlay_line = share(std::move(assets.overlay_line));
  const SharedTexture overlay_goal = share(std::move(assets.overlay_goal));
  const SharedTexture extend_goal = share(std::move(assets.extend_goal));
  const SharedTexture extend_goal_alfa = share(std::move(assets.extend_goal_alfa));
  const SharedTexture white = share(single_texel(gl, {1.0f, 1.0f, 1.0f, 1.0f}));

  // Maps a planned role to its shared texture; a value outside the enum falls through to ground.
  auto texture = [&](Texture role) -> SharedTexture {
    switch (role) {
      case Texture::Ground: return ground;
      case Texture::BottomCorner: return bottom_corner;
      case Texture::GoalOutline: return goal_outline;
      case Texture::TopCorner: return top_corner;
      case Texture::Ceiling: return ceiling;
      case Texture::Hexagon: return hexagon;
      case Texture::OverlayCenter: return overlay_center;
      case Texture::OverlayLine: return overlay_line;
      case Texture::OverlayGoal: return overlay_goal;
      case Texture::ExtendGoal: return extend_goal;
    }
    return ground;
  };
  auto emission = [&](Emission role) -> std::optional<SharedTexture> {
    switch (role) {
      case Emission::None: return std::nullopt;
      case Emission::Full: return white;
      case Emission::GoalOutline: return goal_outline_alfa;
      case Emission::TopCorner: return top_corner_alfa;
      case Emission::ExtendGoal: return extend_goal_alfa;
    }
    return std::nullopt;
  };

  // Only None and Full emit the same amount everywhere (0 and 1); the other roles vary by texel,
  // get no constant, and so read their texture.
  auto constant_emission = [](Emission role) -> std::optional<float> {
    if (role == Emission::None) return 0.0f;
    if (role == Emission::Full) return 1.0f;
    return std::nullopt;
  };
  // Lowest alpha per texture, cached by address, so a texture that several parts share is measured
  // only once.
  std::map<const rastel::Texture2d*, std::uint8_t> alphas;
  auto alpha_of = [&](const SharedTexture& t) {
    auto found = alphas.find(t.get());
    if (found == alphas.end()) found = alphas.emplace(t.get(), lowest_alpha(gl, *t)).first;
    return found->second;
  };

  std::vector<ArenaPart> parts;
  std::vector<std::string> variants;
  std::vector<rastel::Program> programs;
  parts.reserve(plan.size());
  for (PartPlan& p : plan) {
    ArenaPart part{p.name, texture(p.texture), emission(p.emission),
                   rastel::VertexBuffer<Vertex>::new_static(gl, std::move(p.vertices)), p.texture_scale,
                   constant_emission(p.emission)};
    // A lowest alpha above 0 means no fragment is discarded; exactly 255 means fully opaque, which
    // is what opaque_lead counts.
    part.opaque_texture = alpha_of(part.texture) > 0;
    part.fully_opaque_texture = alpha_of(part.texture) == 255;
    const std::string defines = specialisation_defines(part);
    // Linear search over the define strings seen so far; three flags allow at most six distinct
    // strings, so at most six programs.
    auto found = std::find(variants.begin(), variants.end(), defines);
    if (found == variants.end()) {
      programs.push_back(rovanta_abstract_renderer::compile_or_stop(*gpu.shaders, defines + std::string(arena_shader_source),
                                                                    "arena"));
      // variants and programs grow in step, so a variant's index is also its program's index, and
      // that index is what part.program stores.
      found = variants.insert(variants.end(), defines);
    }
    part.program = static_cast<std::size_t>(found - variants.begin());
    parts.push_back(std::move(part));
  }
  // The black texel is bound as the emission texture for parts that have none.
  return Arena(std::move(parts), std::move(material), std::move(programs), single_texel(gl, {0.0f, 0.0f, 0.0f, 1.0f}));
}

// For example, a part with alpha above 0 in every texel and Emission::Full gets OPAQUE_TEXTURE,
// CONSTANT_EMISSION and UNSHADOWED; a part with Emission::GoalOutline and some alpha-0 texels gets
// the empty string.
std::string specialisation_defines(const ArenaPart& part) {
  std::string defines;
  if (part.opaque_texture) defines += "#define OPAQUE_TEXTURE\n";
  if (part.constant_emission) {
    defines += "#define CONSTANT_EMISSION\n";
    // Fully self-lit: the light factor is multiplied by 1 - e = 0.
    if (*part.constant_emission == 1.0f) defines += "#define UNSHADOWED\n";
  }
  return defines;
}

void Arena::draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera, const ShadowMap& shadow_map,
                 const std::optional<GoalFlash>& goal_flash, bool first_pass, double outside_wall_opacity) const {
  // A whole pass is draw_parts over every part.
  draw_parts(framebuffer, camera, shadow_map, goal_flash, first_pass, outside_wall_opacity, 0, parts_.size());
}

// Counts only the unbroken run of fully opaque parts at the start: the flags true, true, false,
// true give 2.
std::size_t Arena::opaque_lead() const {
  std::size_t n = 0;
  while (n < parts_.size() && parts_[n].fully_opaque_texture) ++n;
  return n;
}

void Arena::draw_parts(rastel::Framebuffer& framebuffer, const CameraUniforms& camera, const ShadowMap& shadow_map,
                       const std::optional<GoalFlash>& goal_flash, bool first_pass, double outside_wall_opacity,
                       std::size_t first, std::size_t last) const {
  using rastel::uniform::uniform;
  using rastel::uniform::uniform_ref;
  // The first pass draws at full opacity, the second at the outside-wall opacity.
  const float alpha = first_pass ? 1.0f : static_cast<float>(outside_wall_opacity);
  const TeamColors team = team_colors(goal_flash);

  rastel::draw::DrawParameters parameters;
  // Both passes test and write depth and blend by alpha; only the culled face differs between
  // them.
  parameters.depth_func = rastel::draw::DepthFunc::Less;
  parameters.write_depth = true;
  parameters.blend_mode = rastel::draw::BlendMode::Alpha;
  parameters.cull_face = first_pass ? rastel::draw::CullFace::Back : rastel::draw::CullFace::Front;

  // Shadow uniforms are fetched once per call and used for every part.
  const auto shadow = shadow_map.uniforms();
  // last is clamped to the part count, so a larger end is allowed; first >= last draws nothing.
  for (std::size_t i = first; i < std::min(last, parts_.size()); ++i) {
    const ArenaPart& part = parts_[i];
    // Parts without an emission texture get the black texel, so u_alpha_texture is always bound.
    const rastel::Texture2d& emission = part.alpha_texture ? **part.alpha_texture : no_emission_texture_;
    // part.program indexes specialised_programs_ only; with specialisation off, every part uses
    // the material's program.
    const rastel::Program& program = specialised_ ? specialised_programs_[part.program] : material_.program;
    rastel::draw::draw(framebuffer, program, rastel::draw::DrawMode::triangles(), part.geometry,
                       std::make_tuple(uniform_ref("u_texture", *part.texture), uniform_ref("u_alpha_texture", emission),
                                       uniform("u_emission", part.constant_emission.value_or(0.0f)),
                                       uniform("u_texture_scale", part.texture_scale), uniform("u_alpha", alpha),
                                       uniform("u_teamcolor_positive", team.positive),
                                       uniform("u_teamcolor_negative", team.negative), std::cref(shadow),
                                       std::cref(camera)),
                       parameters);
  }
}

std::string Arena::obj_text() const {
  std::string out;
  // Running total of vertices, handed to each part as the number written before it.
  std::uint64_t written = 0;
  for (const ArenaPart& part : parts_) {
    append_obj_part(out, part.name, part.geometry.data(), part.texture_scale, written);
    written += part.geometry.size();
  }
  return out;
}

std::expected<void, std::string> Arena::export_obj(const std::string& path) const {
  // If opening fails, its error is returned before anything is written.
  auto file = prelude::File::create(path);
  if (!file) return std::unexpected(file.error());
  // Part by part: a failed write leaves what was written before it.
  std::uint64_t written = 0;
  // One reused buffer holds a single part's text at a time, never the whole file.
  std::string chunk;
  for (const ArenaPart& part : parts_) {
    chunk.clear();
    append_obj_part(chunk, part.name, part.geometry.data(), part.texture_scale, written);
    written += part.geometry.size();
    // The first failed write returns at once, and the parts written before it stay in the file.
    if (auto ok = file->write_all(chunk); !ok) return ok;
  }
  // Closing can fail too, and its result is what the call returns.
  return file->close();
}

}  // namespace rovanta_fancy_renderer::arena
