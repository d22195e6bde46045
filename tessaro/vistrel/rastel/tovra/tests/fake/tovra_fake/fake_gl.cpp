/*
 * Recording GL entry points and the loader that hands out their addresses. The FakeGl constructor
 * installs the instance in a file-level pointer. Every entry point reaches that instance through
 * `current()`, appends its call text with `record`, and answers from the fields the test has set.
 * The `entries` table is built from the `TOVRA_GL_FUNCTIONS` list, and each entry is checked at
 * compile time against the matching `tovra::Functions` member type. Linking copies the current
 * `interface` into `linked`, and all later program queries read that copy.
 */
#include "tovra_fake/fake_gl.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace tovra_fake {

namespace {

// Set by the FakeGl constructor and cleared by its destructor; at most one instance is installed
// at a time.
FakeGl* installed = nullptr;

// Throws `logic_error` when no FakeGl is installed, so any entry point called outside a FakeGl's
// lifetime throws instead of recording.
FakeGl& gl() { return FakeGl::current(); }

// Data pointers are recorded as "&" or "null" so that expected call text never depends on an
// address.
std::string_view ptr(const void* p) { return p ? "&" : "null"; }

// A program that was never linked gets a shared empty interface, so its active counts are 0 and
// its locations are -1.
const ProgramInterface& interface_of(GLuint program) {
  static const ProgramInterface empty;
  const auto it = gl().linked.find(program);
  return it == gl().linked.end() ? empty : it->second;
}

// An override in `max_name_length` wins. Otherwise the answer is the longest name plus one for the
// NUL: for "a_pos" and "i_offset" that is 9. An empty list answers 0.
GLint max_length(const std::vector<Variable>& variables) {
  if (gl().max_name_length) return *gl().max_name_length;
  std::size_t longest = 0;
  for (const auto& v : variables) longest = std::max(longest, v.name.size());
  return variables.empty() ? 0 : static_cast<GLint>(longest + 1);
}

// Every name comes from `new_name`, so a listed entry in `zero_names` turns all n names into 0.
// The call is recorded once, with n, not with the names.
void gen(std::string_view function, GLsizei n, GLuint* names) {
  for (GLsizei i = 0; i < n; ++i) names[i] = gl().new_name(function);
  gl().record(function, n);
}

// Truncates like GL: at most size-1 bytes plus a NUL, with `length` excluding the NUL. A 27-byte
// log with size 28 copies 27 bytes and reports 27; with size 5 it copies 4. A size of 0 or less
// writes nothing and leaves `length` untouched.
void write_log(const std::string& log, GLsizei size, GLsizei* length, GLchar* out) {
  if (size <= 0) return;
  const std::size_t n = std::min(log.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(out, log.data(), n);
  out[n] = '\0';
  if (length) *length = static_cast<GLsizei>(n);
}

// An index past the list throws `out_of_range` instead of setting a GL error. The name goes
// through `write_log`, so it is truncated by the same rule as the logs.
void active(const std::vector<Variable>& variables, GLuint index, GLsizei size, GLsizei* length,
            GLint* array_size, GLenum* type, GLchar* name) {
  if (index >= variables.size()) throw std::out_of_range("fake GL: no active variable at index");
  const Variable& v = variables[index];
  write_log(v.name, size, length, name);
  *array_size = v.size;
  *type = v.type;
}

// The first exact match wins. Its explicit location is used if set, otherwise its index; -1 means
// no match.
GLint location_of(const std::vector<Variable>& variables, const GLchar* name) {
  for (std::size_t i = 0; i < variables.size(); ++i) {
    if (variables[i].name == name) return variables[i].location.value_or(static_cast<GLint>(i));
  }
  return -1;
}

// Null data counts as zero bytes, so an allocation-only glBufferData still adds an empty entry to
// `uploads`.
void upload(const void* data, GLsizeiptr size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  gl().uploads.emplace_back(bytes, bytes + (bytes ? size : 0));
}

}  // namespace

// The fake entry points, one per entry of the table.
namespace entry {

void glGenBuffers(GLsizei n, GLuint* b) { gen("glGenBuffers", n, b); }
void glBindBuffer(GLenum t, GLuint b) { gl().record("glBindBuffer", t, b); }
// Records the count and only the first name; later names are not read.
void glDeleteBuffers(GLsizei n, const GLuint* b) { gl().record("glDeleteBuffers", n, b[0]); }
void glBufferData(GLenum t, GLsizeiptr s, const void* d, GLenum u) {
  gl().record("glBufferData", t, s, ptr(d), u);
  upload(d, s);
}
void glBufferSubData(GLenum t, GLintptr o, GLsizeiptr s, const void* d) {
  gl().record("glBufferSubData", t, o, s, ptr(d));
  upload(d, s);
}
void glClear(GLbitfield m) { gl().record("glClear", m); }
void glDrawArrays(GLenum m, GLint f, GLsizei c) { gl().record("glDrawArrays", m, f, c); }
void glDrawArraysInstanced(GLenum m, GLint f, GLsizei c, GLsizei i) {
  gl().record("glDrawArraysInstanced", m, f, c, i);
}
void glDrawElements(GLenum m, GLsizei c, GLenum t, const void* o) {
  // For element draws the pointer argument carries a byte offset, so it is recorded as a number
  // instead of "&".
  gl().record("glDrawElements", m, c, t, reinterpret_cast<std::uintptr_t>(o));
}
void glDrawElementsInstanced(GLenum m, GLsizei c, GLenum t, const void* o, GLsizei i) {
  gl().record("glDrawElementsInstanced", m, c, t, reinterpret_cast<std::uintptr_t>(o), i);
}
void glGenFramebuffers(GLsizei n, GLuint* f) { gen("glGenFramebuffers", n, f); }
void glBindFramebuffer(GLenum t, GLuint f) { gl().record("glBindFramebuffer", t, f); }
GLenum glCheckFramebufferStatus(GLenum t) {
  gl().record("glCheckFramebufferStatus", t);
  // Answers `framebuffer_status`, which is complete unless the test sets it.
  return gl().framebuffer_status;
}
void glDeleteFramebuffers(GLsizei n, const GLuint* f) { gl().record("glDeleteFramebuffers", n, f[0]); }
void glFramebufferRenderbuffer(GLenum t, GLenum a, GLenum rt, GLuint r) {
  gl().record("glFramebufferRenderbuffer", t, a, rt, r);
}
void glFramebufferTexture2D(GLenum t, GLenum a, GLenum tt, GLuint tex, GLint l) {
  gl().record("glFramebufferTexture2D", t, a, tt, tex, l);
}
void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p) {
  gl().record("glReadPixels", x, y, w, h, f, t, ptr(p));
  // Four bytes per pixel: a 2x3 read needs 24 bytes. The destination is filled only when
  // `read_pixels` has exactly that size; otherwise it is left untouched.
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  if (gl().read_pixels.size() == n) std::memcpy(p, gl().read_pixels.data(), n);
}
GLuint glCreateProgram() {
  // The name is taken before the call is recorded, so `zero_names` applies here as it does to the
  // Gen* entry points.
  const GLuint name = gl().new_name("glCreateProgram");
  gl().record("glCreateProgram");
  return name;
}
GLuint glCreateShader(GLenum t) {
  const GLuint name = gl().new_name("glCreateShader");
  gl().record("glCreateShader", t);
  return name;
}
void glAttachShader(GLuint p, GLuint s) { gl().record("glAttachShader", p, s); }
void glDetachShader(GLuint p, GLuint s) { gl().record("glDetachShader", p, s); }
// Each call replaces the shader's stored source. A null length array means every string is
// NUL-terminated; otherwise `length[i]` bytes are taken from string i.
void glShaderSource(GLuint s, GLsizei c, const GLchar* const* text, const GLint* length) {
  gl().record("glShaderSource", s, c);
  std::string& source = gl().shader_sources[s];
  source.clear();
  for (GLsizei i = 0; i < c; ++i) {
    source.append(text[i], length ? static_cast<std::size_t>(length[i]) : std::strlen(text[i]));
  }
}
void glCompileShader(GLuint s) { gl().record("glCompileShader", s); }
void glLinkProgram(GLuint p) {
  gl().record("glLinkProgram", p);
  // A snapshot: changing `interface` later does not alter programs that are already linked.
  gl().linked[p] = gl().interface;
}
void glUseProgram(GLuint p) { gl().record("glUseProgram", p); }
void glDeleteProgram(GLuint p) { gl().record("glDeleteProgram", p); }
void glDeleteShader(GLuint s) { gl().record("glDeleteShader", s); }
void glGetShaderiv(GLuint s, GLenum p, GLint* v) {
  gl().record("glGetShaderiv", s, p);
  // Other parameter names leave *v unwritten. A non-empty log reports its size plus one; an empty
  // log reports 0, which lets the context skip fetching it.
  if (p == GL_COMPILE_STATUS) *v = gl().compile_ok ? GL_TRUE : GL_FALSE;
  if (p == GL_INFO_LOG_LENGTH) *v = gl().shader_log.empty() ? 0 : GLint(gl().shader_log.size() + 1);
}
void glGetProgramiv(GLuint p, GLenum n, GLint* v) {
  gl().record("glGetProgramiv", p, n);
  const ProgramInterface& i = interface_of(p);
  switch (n) {
    case GL_LINK_STATUS: *v = gl().link_ok ? GL_TRUE : GL_FALSE; break;
    case GL_INFO_LOG_LENGTH: *v = gl().program_log.empty() ? 0 : GLint(gl().program_log.size() + 1); break;
    case GL_ACTIVE_ATTRIBUTES: *v = GLint(i.attributes.size()); break;
    case GL_ACTIVE_UNIFORMS: *v = GLint(i.uniforms.size()); break;
    case GL_ACTIVE_ATTRIBUTE_MAX_LENGTH: *v = max_length(i.attributes); break;
    case GL_ACTIVE_UNIFORM_MAX_LENGTH: *v = max_length(i.uniforms); break;
    // Any other parameter answers 0.
    default: *v = 0;
  }
}
void glGetShaderInfoLog(GLuint s, GLsizei size, GLsizei* length, GLchar* log) {
  gl().record("glGetShaderInfoLog", s, size);
  write_log(gl().shader_log, size, length, log);
}
void glGetProgramInfoLog(GLuint p, GLsizei size, GLsizei* length, GLchar* log) {
  gl().record("glGetProgramInfoLog", p, size);
  write_log(gl().program_log, size, length, log);
}
void glGenRenderbuffers(GLsizei n, GLuint* r) { gen("glGenRenderbuffers", n, r); }
void glBindRenderbuffer(GLenum t, GLuint r) { gl().record("glBindRenderbuffer", t, r); }
void glDeleteRenderbuffers(GLsizei n, const GLuint* r) { gl().record("glDeleteRenderbuffers", n, r[0]); }
void glRenderbufferStorage(GLenum t, GLenum f, GLsizei w, GLsizei h) {
  gl().record("glRenderbufferStorage", t, f, w, h);
}
void glEnable(GLenum c) { gl().record("glEnable", c); }
void glDisable(GLenum c) { gl().record("glDisable", c); }
void glBlendFunc(GLenum s, GLenum d) { gl().record("glBlendFunc", s, d); }
void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { gl().record("glClearColor", r, g, b, a); }
void glClearDepth(GLdouble d) {
  gl().record("glClearDepth", d);
  gl().clear_depths.push_back(d);
}
void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  gl().record("glColorMask", r, g, b, a);
}
void glCullFace(GLenum f) { gl().record("glCullFace", f); }
void glDepthFunc(GLenum f) { gl().record("glDepthFunc", f); }
void glDepthMask(GLboolean f) { gl().record("glDepthMask", f); }
void glLineWidth(GLfloat w) { gl().record("glLineWidth", w); }
GLenum glGetError() {
  gl().record("glGetError");
  if (gl().errors.empty()) return GL_NO_ERROR;
  const GLenum e = gl().errors.front();
  // Errors are answered first in, first out; once the list is empty the answer is GL_NO_ERROR.
  gl().errors.erase(gl().errors.begin());
  return e;
}
const GLubyte* glGetString(GLenum n) {
  gl().record("glGetString", n);
  // Every name n gets the same string. The pointer stays valid only while `version` is unchanged.
  return reinterpret_cast<const GLubyte*>(gl().version.c_str());
}
void glGetFloatv(GLenum n, GLfloat* v) {
  gl().record("glGetFloatv", n);
  // Writes two values whatever n is, so the destination must hold at least two floats.
  v[0] = gl().float_pair[0];
  v[1] = gl().float_pair[1];
}
void glGenTextures(GLsizei n, GLuint* t) { gen("glGenTextures", n, t); }
void glDeleteTextures(GLsizei n, const GLuint* t) { gl().record("glDeleteTextures", n, t[0]); }
void glActiveTexture(GLenum u) { gl().record("glActiveTexture", u); }
void glBindTexture(GLenum t, GLuint tex) { gl().record("glBindTexture", t, tex); }
void glTexParameteri(GLenum t, GLenum p, GLint v) { gl().record("glTexParameteri", t, p, v); }
void glGenerateMipmap(GLenum t) { gl().record("glGenerateMipmap", t); }
void glTexImage2D(GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty,
                  const void* p) {
  gl().record("glTexImage2D", t, l, i, w, h, b, f, ty, ptr(p));
}
void glTexSubImage2D(GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum ty,
                     const void* p) {
  gl().record("glTexSubImage2D", t, l, x, y, w, h, f, ty, ptr(p));
}
void glGetActiveAttrib(GLuint p, GLuint i, GLsizei s, GLsizei* l, GLint* a, GLenum* t, GLchar* n) {
  gl().record("glGetActiveAttrib", p, i, s);
  active(interface_of(p).attributes, i, s, l, a, t, n);
}
void glGetActiveUniform(GLuint p, GLuint i, GLsizei s, GLsizei* l, GLint* a, GLenum* t, GLchar* n) {
  gl().record("glGetActiveUniform", p, i, s);
  active(interface_of(p).uniforms, i, s, l, a, t, n);
}
GLint glGetAttribLocation(GLuint p, const GLchar* n) {
  gl().record("glGetAttribLocation", p, n);
  return location_of(interface_of(p).attributes, n);
}
GLint glGetUniformLocation(GLuint p, const GLchar* n) {
  gl().record("glGetUniformLocation", p, n);
  return location_of(interface_of(p).uniforms, n);
}
void glEnableVertexAttribArray(GLuint i) { gl().record("glEnableVertexAttribArray", i); }
void glDisableVertexAttribArray(GLuint i) { gl().record("glDisableVertexAttribArray", i); }
void glVertexAttribPointer(GLuint i, GLint s, GLenum t, GLboolean n, GLsizei st, const void* p) {
  gl().record("glVertexAttribPointer", i, s, t, n, st, reinterpret_cast<std::uintptr_t>(p));
}
void glVertexAttribDivisor(GLuint i, GLuint d) { gl().record("glVertexAttribDivisor", i, d); }
void glUniform1i(GLint l, GLint a) { gl().record("glUniform1i", l, a); }
void glUniform2i(GLint l, GLint a, GLint b) { gl().record("glUniform2i", l, a, b); }
void glUniform3i(GLint l, GLint a, GLint b, GLint c) { gl().record("glUniform3i", l, a, b, c); }
void glUniform4i(GLint l, GLint a, GLint b, GLint c, GLint d) { gl().record("glUniform4i", l, a, b, c, d); }
void glUniform1f(GLint l, GLfloat a) { gl().record("glUniform1f", l, a); }
void glUniform2f(GLint l, GLfloat a, GLfloat b) { gl().record("glUniform2f", l, a, b); }
void glUniform3f(GLint l, GLfloat a, GLfloat b, GLfloat c) { gl().record("glUniform3f", l, a, b, c); }
void glUniform4f(GLint l, GLfloat a, GLfloat b, GLfloat c, GLfloat d) {
  gl().record("glUniform4f", l, a, b, c, d);
}
void glUniformMatrix4fv(GLint l, GLsizei c, GLboolean t, const GLfloat* v) {
  gl().record("glUniformMatrix4fv", l, c, t, ptr(v));
  // Copies 16 floats per matrix: with c = 2 that is 32 values in one entry.
  gl().matrices.emplace_back(v, v + 16 * c);
}
void glGenVertexArrays(GLsizei n, GLuint* a) { gen("glGenVertexArrays", n, a); }
void glBindVertexArray(GLuint a) { gl().record("glBindVertexArray", a); }
void glDeleteVertexArrays(GLsizei n, const GLuint* a) { gl().record("glDeleteVertexArrays", n, a[0]); }
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { gl().record("glViewport", x, y, w, h); }

}  // namespace entry

namespace {
struct Entry {
  const char* name;
  void* address;
};

// Fails the build if a fake entry point's type differs from the function-pointer member of the
// same name in `tovra::Functions`.
#define TOVRA_FAKE_SIGNATURE(ret, name, params)                                              \
  static_assert(std::is_same_v<decltype(&entry::name), decltype(tovra::Functions{}.name)>, \
                "fake " #name " has the wrong signature");
TOVRA_GL_FUNCTIONS(TOVRA_FAKE_SIGNATURE)
#undef TOVRA_FAKE_SIGNATURE

#define TOVRA_FAKE_ENTRY(ret, name, params) Entry{#name, reinterpret_cast<void*>(&entry::name)},
const Entry entries[] = {TOVRA_GL_FUNCTIONS(TOVRA_FAKE_ENTRY)};
#undef TOVRA_FAKE_ENTRY
}  // namespace

// A second live FakeGl throws instead of replacing the first, so tests must scope each instance.
FakeGl::FakeGl() {
  if (installed != nullptr) throw std::logic_error("fake GL: one FakeGl at a time");
  installed = this;
}

// Clears the installed pointer without checking whose it was; the constructor allows only one
// instance, so it is always this one.
FakeGl::~FakeGl() { installed = nullptr; }

FakeGl& FakeGl::current() {
  if (installed == nullptr) throw std::logic_error("fake GL: no FakeGl installed");
  return *installed;
}

// `missing` is checked first, so a listed name answers null even though the table has it. The call
// also needs an installed FakeGl, because `current()` throws otherwise.
void* FakeGl::loader(const char* name) {
  if (current().missing.contains(std::string_view(name))) return nullptr;
  for (const Entry& e : entries) {
    if (std::strcmp(e.name, name) == 0) return e.address;
  }
  return nullptr;
}

// Loads a fresh context on every call; all contexts share the installed instance through `loader`.
tovra::implementation::Context FakeGl::context() const { return tovra::implementation::Context::load(&FakeGl::loader); }

std::vector<std::string> FakeGl::calls_of(std::initializer_list<std::string_view> names) const {
  std::vector<std::string> out;
  for (const std::string& c : calls) {
    // The entry-point name is the text before '('; every recorded call contains one, since `call`
    // always adds it.
    const std::string_view function = std::string_view(c).substr(0, c.find('('));
    if (std::find(names.begin(), names.end(), function) != names.end()) out.push_back(c);
  }
  return out;
}

std::size_t FakeGl::count(std::string_view name) const { return calls_of({name}).size(); }

// A listed function gets 0 without using up a number; the others get 1, 2, 3 and so on in call
// order, shared across all functions.
GLuint FakeGl::new_name(std::string_view function) {
  if (zero_names.contains(function)) return 0;
  return next_name++;
}

}  // namespace tovra_fake
