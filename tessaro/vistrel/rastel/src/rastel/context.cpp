/*
 * Builds the shared GL context wrapper and sets its start-up state. create constructs the object
 * and then runs init once; check_errors turns a pending GL error into a fatal stop.
 */
#include "rastel/context.hpp"

#include "logging/debug_text.hpp"
#include "logging/log.hpp"
#include "rastel/detail/assert.hpp"

namespace rastel::context {

std::shared_ptr<Context> Context::create(tovra::implementation::Context raw) {
  auto context = std::make_shared<Context>(std::move(raw));
  context->init();
  return context;
}

Context::Context(tovra::implementation::Context raw) : raw_(std::move(raw)) {}

void Context::init() const {
  // The check skips fetching and quoting the version string when Info records would be dropped.
  if (logging::enabled(logging::Level::Info)) {
    logging::info("GL version: {}", logging::debug_quoted(raw_.get_version_string()));
  }
  raw_.enable(GL_DEPTH_TEST);
  raw_.enable(GL_PROGRAM_POINT_SIZE);
  raw_.enable(GL_POINT_SPRITE);
}

void Context::check_errors() const {
  const GLenum error = raw_.get_error();
  if (error != GL_NO_ERROR) rastel::detail::assert_eq_failed(error, GL_NO_ERROR, "OpenGL error");
}

}  // namespace rastel::context
