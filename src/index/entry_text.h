#pragma once
// An index entry's line and its solved mark, from the puzzle's record.
#include <string>

namespace tv {

// The state of an index entry from its record (0 unsolved, 1 solved, 2 within the limit).
int entry_state(const std::string& record);
// The whole text of index entry i: number, blanks, record or placeholder.
std::string index_entry_text(const std::string& record, int i);

}  // namespace tv
