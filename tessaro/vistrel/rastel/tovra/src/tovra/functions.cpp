/*
 * Fills the entry-point table by expanding the GL function list once per entry, resolving each
 * name through the loader with suffix fallbacks; a second expansion collects the names still null.
 */
#include "tovra/functions.hpp"

#include <string>

namespace tovra {

namespace {
void* look_up(const Loader& loader, const char* name) {
  if (void* address = loader(name)) return address;
  // Aliases are tried only after the plain name fails, ARB before EXT.
  for (const char* suffix : {"ARB", "EXT"}) {
    const std::string alias = std::string(name) + suffix;
    if (void* address = loader(alias.c_str())) return address;
  }
  return nullptr;
}
}  // namespace

Functions load_functions(const Loader& loader) {
  Functions f;
#define TOVRA_LOAD(ret, name, params) \
  f.name = reinterpret_cast<ret(APIENTRY*) params>(look_up(loader, #name));
  TOVRA_GL_FUNCTIONS(TOVRA_LOAD)
#undef TOVRA_LOAD
  return f;
}

std::vector<std::string_view> missing_functions(const Functions& f) {
  std::vector<std::string_view> missing;
#define TOVRA_CHECK(ret, name, params) \
  if (f.name == nullptr) missing.push_back(#name);
  TOVRA_GL_FUNCTIONS(TOVRA_CHECK)
#undef TOVRA_CHECK
  return missing;
}

}  // namespace tovra
