#pragma once
// The table of GL entry points, filled once by name through the window's (or a
// test's) procedure lookup. An entry the context does not offer stays null and
// stops the program on its first call.
#include "tovra/gl.hpp"

#include <functional>
#include <string_view>
#include <vector>

namespace tovra {

// Maps an entry-point name such as "glBindBuffer" to its address in the current
// GL context, or null (SDL_GL_GetProcAddress, eglGetProcAddress).
using Loader = std::function<void*(const char* name)>;

struct Functions {
#define TOVRA_FUNCTION_FIELD(ret, name, params) ret(APIENTRY* name) params = nullptr;
  TOVRA_GL_FUNCTIONS(TOVRA_FUNCTION_FIELD)
#undef TOVRA_FUNCTION_FIELD
};

// Asks the loader for every entry point, then for its "ARB" and "EXT" aliases
// when the standard name is missing.
Functions load_functions(const Loader& loader);

// Names of the entry points that stayed null.
std::vector<std::string_view> missing_functions(const Functions& functions);

}  // namespace tovra
