#pragma once
// Which puzzle file an attempt was played on: its length and the check sum of its bytes.
// An attempt kept from another file (an update of the game, a file of one's own) may lay
// the same moves on another board; it is told apart by this.
#include <string>

namespace tv {

// "18756-0123456789abcdef"; empty when the file cannot be read.
std::string puzzle_file_identity(const std::string& path);

}  // namespace tv
