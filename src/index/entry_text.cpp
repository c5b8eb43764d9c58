/*
 * Builds an index entry's text from number and record, with one blank between when unsolved and
 * two otherwise.
 */
#include "index/entry_text.h"

#include "records/records_file.h"
#include "state/text_format.h"

namespace tv {

int entry_state(const std::string& record) { return is_solved(record); }

std::string index_entry_text(const std::string& record, int i) {
  return pad_zero5(i, 3) + (entry_state(record) == 0 ? " " : "  ") + get_index_line(record, i);
}

}  // namespace tv
