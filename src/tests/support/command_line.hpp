#pragma once
// The program's command line as the tests write it: the arguments after the
// program's name.
#include "rovanta/opt.hpp"

#include <string>
#include <variant>
#include <vector>

namespace test_support {

inline std::variant<rovanta::Opt, int> parse(std::vector<std::string> args) {
  args.insert(args.begin(), "rovanta");
  std::vector<const char*> argv;
  for (const auto& arg : args) argv.push_back(arg.c_str());
  return rovanta::parse_command_line(static_cast<int>(argv.size()), argv.data());
}

}  // namespace test_support
