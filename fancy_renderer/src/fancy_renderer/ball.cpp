/*
 * Wraps one PlacedModel with sphere normals; the picture pass hands it the rotation as a model
 * matrix, the shadow pass the identity, both with the same position and radius.
 */
#include "fancy_renderer/ball.hpp"

namespace rovanta_fancy_renderer::ball {

Ball::Ball(const EngineServices& gpu, Assets assets)
    : model_(gpu, assets.model, Normals::Sphere, "ball", std::move(assets.texture)) {}

void Ball::draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float radius,
                const geom::Quat<float>& rotation, const CameraUniforms& camera) const {
  // ball_model_matrix is the only place the quaternion reaches the model.
  model_.draw(framebuffer, position, radius, ball_model_matrix(rotation), camera);
}

void Ball::draw_shadow(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float radius,
                       const CameraUniforms& camera, const ShadowUniforms& shadow) const {
  model_.draw_shadow(framebuffer, position, radius, geom::Mat4<float>::identity(), camera, shadow);
}

}  // namespace rovanta_fancy_renderer::ball
