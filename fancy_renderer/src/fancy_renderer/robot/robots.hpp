#pragma once
// One team's robots in the 3D view: six separately modelled parts per robot,
// placed every draw by the pose, drawn into the picture or a shadow map. Each
// robot's small animation state (its tumble, where its hands were drawn) lives
// here by robot id.
#include "fancy_renderer/gpu.hpp"
#include "vistrel/obj.hpp"
#include "fancy_renderer/robot/parts.hpp"
#include "fancy_renderer/robot/pose.hpp"
#include "fancy_renderer/shadow/shadow_material.hpp"

#include "model/client_view.hpp"
#include "model/render_view.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/texture/texture2d.hpp"
#include "rastel/vertex/buffer.hpp"
#include "vistrel/asset/record.hpp"
#include "vistrel/obj.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rovanta_fancy_renderer::robot {

// One team's files: "/texture.png" and "/model.obj" in its folder.
struct Assets {
  rastel::Texture2d texture;
  std::string model;
};
inline auto asset_record(vistrel::asset::Tag<Assets>) {
  using vistrel::asset::file;
  return vistrel::asset::record<Assets>(file("/texture.png", &Assets::texture), file("/model.obj", &Assets::model));
}

extern const std::string_view robot_shader_source;

using States = std::map<std::uint64_t, RobotState>;

// The state step of a draw for every robot of `team` in the view, in list
// order: a robot that touches a surface, or is new, gets a fresh state with a
// spin axis turned by `random_angle()`; then its pose, whose hand positions
// are stored in the state. Robots of the other team are left alone.
std::vector<Pose> pose_team(States& states, unsigned team, const rovanta_model::render_view::Game& view,
                            const rovanta_model::client_view::Arena& arena, const std::function<double()>& random_angle);

// A spin angle drawn uniformly from [0, 2π) from the thread's generator.
double random_angle();

class Robots {
 public:
  // A model without one of the team's six parts, or with a part that cannot
  // be scaled, ends the program with the reason.
  Robots(const EngineServices& gpu, Assets assets, unsigned team);

  // Every robot of the view whose player index is this drawer's team, posed
  // (which updates its state) and drawn into the picture, or into a shadow map
  // with the map's uniforms.
  void draw(rastel::Framebuffer& framebuffer, const rovanta_model::client_view::Rules& rules,
            const rovanta_model::render_view::Game& view, const CameraUniforms& camera, bool shadow_pass,
            const std::optional<ShadowUniforms>& shadow = std::nullopt);
  // Robots already posed, into the picture (no `shadow`) or into a shadow map.
  void draw(rastel::Framebuffer& framebuffer, const std::vector<Pose>& poses, const CameraUniforms& camera,
            const ShadowUniforms* shadow = nullptr) const;

  States& states() { return states_; }

  // Where the robot's hands were drawn last; none for a robot not drawn here yet.
  std::optional<HandPositions> hands_pos(std::uint64_t id) const;

  const States& states() const { return states_; }
  // The part's mesh, placed by the pose's matrix for that part.
  const std::vector<vistrel::obj::Vertex>& part_vertices(Part part) const { return parts_[std::size_t(part)].data(); }
  unsigned team() const { return team_; }

 private:
  std::array<rastel::VertexBuffer<vistrel::obj::Vertex>, part_count> parts_;
  ShadowMaterial material_;
  rastel::Texture2d texture_;
  States states_;
  unsigned team_;
};

}  // namespace rovanta_fancy_renderer::robot
