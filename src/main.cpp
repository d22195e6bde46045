#include "logging/fatal.hpp"
#include "prelude/interruption.hpp"
#include "rovanta/main.hpp"

#include <csignal>
#include <exception>
#include <initializer_list>

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails with "File too large" and is
  // reported like a full disk, instead of the signal ending the program
  // silently with a torn last line.
  std::signal(SIGXFSZ, SIG_IGN);
  // A reader of standard output that has gone (`| grep -m1`, a closed
  // terminal) must not end the match: the log line is dropped instead, and a
  // strategy that has left is an error value of its connection.
  std::signal(SIGPIPE, SIG_IGN);
  // Asked to stop from outside: the match ends where it stands with its lines
  // written whole, and the window closes as the user closing it does. Decided
  // here, before any other thread exists, so it holds for the whole run.
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) prelude::interruption::catch_signal(number);
  try {
    return rovanta::main(argc, argv);
  } catch (const std::exception& e) {
    // The program's own failure (no memory, no thread): never a player's verdict.
    logging::fatal("Internal error", e.what());
  }
}
