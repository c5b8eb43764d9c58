#pragma once
// The command line of torvelo-puzzles: verify, solve and generate.
#include <ostream>
#include <string>
#include <vector>

namespace puzzles {

// args excludes the program name; exe_path is the running executable (used to
// find the shipped puzzle file beside it). Returns the exit code.
int run_cli(const std::vector<std::string>& args, const std::string& exe_path, std::ostream& out,
            std::ostream& err);

// The puzzle file used when none is named: assets/Torvelo.txt in the
// executable's folder if it exists there, else assets/Torvelo.txt from the
// current folder.
std::string default_puzzle_file(const std::string& exe_path);

}  // namespace puzzles
