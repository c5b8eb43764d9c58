/*
 * Passes the command line and standard streams to the replay tool.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/replay/replay.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return replay::replay_main(args, argv[0], std::cin, std::cerr);
}
