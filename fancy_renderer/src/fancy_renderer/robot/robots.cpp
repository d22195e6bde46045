/*
 * Poses one team's robots from a game view and draws their six meshes. pose_team renews each
 * robot's entry in the id-keyed States map, computes its Pose and writes that pose's hand
 * positions back into the same entry, so hands_pos reads what the latest draw placed. The first
 * draw overload runs pose_team and hands the poses to the second, which draws every part with
 * either the picture program or the shadow program of the shared material. Part meshes and the
 * texture are uploaded once in the constructor and reused for every robot.
 */
#include "fancy_renderer/robot/robots.hpp"

#include "fancy_renderer/model_file.hpp"

#include "rastel/draw/draw.hpp"
#include "rng/global_rng.hpp"
#include "rng/uniform.hpp"

#include <numbers>

namespace rovanta_fancy_renderer::robot {

// Poses come out in the order of view.robots, with the other team's robots skipped, and
// random_angle is called only when a state is made afresh, not once per robot.
std::vector<Pose> pose_team(States& states, unsigned team, const rovanta_model::render_view::Game& view,
                            const rovanta_model::client_view::Arena& arena, const std::function<double()>& random_angle) {
  std::vector<Pose> poses;
  for (const auto& robot : view.robots) {
    if (robot.player_index != team) continue;
    auto found = states.find(robot.id);
    // While it touches a surface the tumble starts afresh at every draw.
    if (robot.last_touch || found == states.end()) {
      // A touching robot's state is replaced at every draw, so start_tick follows the current tick
      // and the spin axis is drawn again; once the robot touches nothing its last state is kept,
      // and the tumble runs from that tick.
      found = states.insert_or_assign(robot.id, fresh_state(robot.last_touch, view.current_tick, random_angle())).first;
    }
    RobotState& state = found->second;
    poses.push_back(pose({robot, state, view.current_tick, view.ticks_per_second, view.ball, arena}));
    // Written after posing, so hands_pos returns this draw's hand positions.
    state.hand_positions = poses.back().hands;
  }
  return poses;
}

namespace {

std::array<rastel::VertexBuffer<vistrel::obj::Vertex>, part_count> upload(const EngineServices& gpu, std::string_view text,
                                                                          unsigned team) {
  auto parts = part_meshes(text, team);
  // Any team other than 0, for example 1 or 2, is reported with the orange path.
  if (!parts) model_file_fatal("robots", team == 0 ? "robot/green/model.obj" : "robot/orange/model.obj", parts.error());
  const auto buffer = [&](Part part) {
    return rastel::VertexBuffer<vistrel::obj::Vertex>::new_static(gpu.gl, std::move((*parts)[std::size_t(part)]));
  };
  // Each mesh must sit at the index of its Part, because draw and part_vertices look meshes up by
  // std::size_t(part).
  return {buffer(Part::LeftLeg), buffer(Part::RightLeg), buffer(Part::LeftHand),
          buffer(Part::RightHand), buffer(Part::Head), buffer(Part::Body)};
}

}  // namespace

double random_angle() { return rng::uniform_f64(rng::global_rng(), 0.0, 2.0 * std::numbers::pi); }

Robots::Robots(const EngineServices& gpu, Assets assets, unsigned team)
    : parts_(upload(gpu, assets.model, team)),
      material_(ShadowMaterial::compile(*gpu.shaders, robot_shader_source)),
      texture_(std::move(assets.texture)),
      team_(team) {}

void Robots::draw(rastel::Framebuffer& framebuffer, const rovanta_model::client_view::Rules& rules,
                  const rovanta_model::render_view::Game& view, const CameraUniforms& camera, bool shadow_pass,
                  const std::optional<ShadowUniforms>& shadow) {
  const auto poses = pose_team(states_, team_, view, rules.arena, random_angle);
  // A shadow pass given no uniforms gets a null pointer and so draws with the picture program and
  // parameters.
  draw(framebuffer, poses, camera, shadow_pass && shadow ? &*shadow : nullptr);
}

void Robots::draw(rastel::Framebuffer& framebuffer, const std::vector<Pose>& poses, const CameraUniforms& camera,
                  const ShadowUniforms* shadow) const {
  using rastel::uniform::uniform;
  using rastel::uniform::uniform_ref;
  const auto parameters = shadow ? shadow_parameters() : picture_parameters(false);
  const rastel::Program& program = shadow ? material_.shadow_program : material_.program;
  for (const Pose& p : poses) {
    const std::array<std::pair<Part, const geom::Mat4<float>*>, part_count> order = {{
        {Part::Body, &p.body},
        {Part::LeftLeg, &p.left_leg},
        {Part::RightLeg, &p.right_leg},
        {Part::RightHand, &p.first_hand},
        {Part::LeftHand, &p.second_hand},
        {Part::Head, &p.head},
    }};
    for (const auto& [part, matrix] : order) {
      const auto& mesh = parts_[std::size_t(part)];
      // Texture and model matrix are set for each part; camera uniforms are added on both passes,
      // and shadow uniforms only on the shadow pass.
      const auto own = rastel::uniform::set(uniform_ref("u_texture", texture_), uniform("u_model_matrix", *matrix));
      if (shadow) {
        rastel::draw::draw(framebuffer, program, rastel::draw::DrawMode::triangles(), mesh,
                           rastel::uniform::set(own, std::cref(*shadow), std::cref(camera)), parameters);
      } else {
        rastel::draw::draw(framebuffer, program, rastel::draw::DrawMode::triangles(), mesh,
                           rastel::uniform::set(own, std::cref(camera)), parameters);
      }
    }
  }
}

std::optional<HandPositions> Robots::hands_pos(std::uint64_t id) const {
  const auto found = states_.find(id);
  // An id this drawer never posed, such as a robot of the other team, gives none.
  if (found == states_.end()) return std::nullopt;
  return found->second.hand_positions;
}

}  // namespace rovanta_fancy_renderer::robot
