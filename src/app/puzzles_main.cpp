// torvelo-puzzles: proves the shipped puzzles, solves one, or makes the set.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/puzzles/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string exe = "/proc/self/exe";
  std::error_code ec;
  // The real path of the running program, so the shipped file is found beside it.
  const auto resolved = std::filesystem::read_symlink(exe, ec);
  exe = ec ? std::string(argc > 0 ? argv[0] : "") : resolved.string();
  return puzzles::run_cli(args, exe, std::cout, std::cerr);
}
