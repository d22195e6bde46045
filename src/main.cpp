#include "logging/fatal.hpp"
#include "rovanta/main.hpp"

#include <csignal>
#include <exception>

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails with "File too large" and is
  // reported like a full disk, instead of the signal ending the program
  // silently with a torn last line.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return rovanta::main(argc, argv);
  } catch (const std::exception& e) {
    // The program's own failure (no memory, no thread): never a player's verdict.
    logging::fatal("Internal error", e.what());
  }
}
