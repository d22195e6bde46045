/*
 * Fills every service from one engine context, creating a new 2D drawer and window host, and keeps
 * the context so the borrowed shader library outlives them.
 */
#include "abstract_renderer/engine_services.hpp"

#include "vistrel/context.hpp"

namespace rovanta_abstract_renderer {

EngineServices EngineServices::of(std::shared_ptr<vistrel::context::Context> context) {
  return {context->rastel_context(),
          &context->shader_lib(),
          context->default_font(),
          std::make_shared<draw_2d::Context>(context),
          std::make_shared<EngineHost>(context),
          context};
}

}  // namespace rovanta_abstract_renderer
