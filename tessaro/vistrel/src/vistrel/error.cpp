/*
 * Stops the program through logging's fatal call, passing the cause when there is one.
 */
#include "vistrel/error.hpp"

#include "logging/fatal.hpp"

namespace vistrel {

void fatal_error(const Error& error) {
  if (error.cause) logging::fatal(error.message, *error.cause);
  logging::fatal(error.message);
}

}  // namespace vistrel
