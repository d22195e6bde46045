#pragma once
// A recording stand-in for the GL entry points, for unit tests without a GPU.
// `FakeGl` answers the loader by name with functions that append each call to
// `calls` as text ("glViewport(0, 0, 800, 600)": the arguments formatted as
// numbers, data pointers as "&") and answer queries from its fields. Build
// expected lines with `call(...)`, which formats the same way.
// One FakeGl at a time, on the test's thread.
#include "tovra/context.hpp"

#include <fmt/format.h>

#include <cstdio>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tovra_fake {

template <typename... Args>
std::string call(std::string_view name, const Args&... args) {
  std::string text(name);
  text += '(';
  bool first = true;
  ((text += (first ? "" : ", ") + fmt::format("{}", args), first = false), ...);
  text += ')';
  return text;
}

struct Variable {
  Variable(std::string name, GLint size = 1, GLenum type = GL_FLOAT, std::optional<GLint> location = std::nullopt)
      : name(std::move(name)), size(size), type(type), location(location) {}

  std::string name;
  GLint size = 1;
  GLenum type = GL_FLOAT;
  std::optional<GLint> location;  // default: the variable's index
};

// What a linked program reports as active.
struct ProgramInterface {
  std::vector<Variable> attributes;
  std::vector<Variable> uniforms;
};

class FakeGl {
 public:
  FakeGl();
  ~FakeGl();
  FakeGl(const FakeGl&) = delete;
  FakeGl& operator=(const FakeGl&) = delete;

  static FakeGl& current();

  // The loader: the address of the fake entry point, null for unknown names and
  // for names listed in `missing`.
  static void* loader(const char* name);
  // A raw context over this fake (loaded through `loader`).
  tovra::implementation::Context context() const;

  // Calls whose entry-point name is one of `names`, in order.
  std::vector<std::string> calls_of(std::initializer_list<std::string_view> names) const;
  // Calls whose entry-point name is `name`.
  std::size_t count(std::string_view name) const;
  void clear_calls() { calls.clear(); }

  std::vector<std::string> calls;
  // Also writes each call, one per line, to standard error: death tests see
  // the calls made before the stop.
  bool echo = false;

  // ---- answers
  std::set<std::string, std::less<>> missing;  // names the loader reports as absent
  std::set<std::string, std::less<>> zero_names;  // Gen*/Create* entry points that answer 0
  GLuint next_name = 1;
  bool compile_ok = true;
  std::string shader_log;  // reported with a terminating NUL counted in its length
  bool link_ok = true;
  std::string program_log;
  ProgramInterface interface;  // given to every program at link time
  // Overrides the reported maximum active name length (default: longest + 1).
  std::optional<GLint> max_name_length;
  GLenum framebuffer_status = GL_FRAMEBUFFER_COMPLETE;
  std::vector<GLenum> errors;  // glGetError answers these first to last, then 0
  std::string version = "4.5 (Fake)";
  std::array<float, 2> float_pair{1.0f, 10.0f};  // every two-value glGetFloatv
  std::vector<std::uint8_t> read_pixels;  // copied into glReadPixels' destination

  // ---- what reached GL beyond the call text
  std::map<GLuint, std::string> shader_sources;
  std::map<GLuint, ProgramInterface> linked;
  std::vector<double> clear_depths;
  std::vector<std::vector<std::uint8_t>> uploads;  // bytes of each glBufferData / glBufferSubData
  std::vector<std::vector<float>> matrices;         // values of each glUniformMatrix4fv

  // Used by the fake entry points.
  GLuint new_name(std::string_view function);
  template <typename... Args>
  void record(std::string_view name, const Args&... args) {
    calls.push_back(call(name, args...));
    if (echo) fmt::print(stderr, "{}\n", calls.back());
  }
};

}  // namespace tovra_fake
