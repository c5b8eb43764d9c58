// torvelo-art build|check|sheet: see docs/art.md.
#include <cstdlib>
#include <iostream>
#include <string>

#include "art.h"

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (argc == 4 && command == "build") return art::build(argv[2], argv[3], std::cout);
  // The list of mismatches goes to the error stream, while the other two commands report on
  // standard output.
  if (argc == 4 && command == "check") return art::check(argv[2], argv[3], std::cerr);
  if ((argc == 4 || argc == 5) && command == "sheet") {
    // atoi gives 0 for text that is no number, which the range test turns into 2. A zoom of 9 also
    // becomes 2, not 8.
    int zoom = argc == 5 ? std::atoi(argv[4]) : 2;
    if (zoom < 1 || zoom > 8) zoom = 2;
    return art::contact_sheet(argv[2], argv[3], zoom, std::cout);
  }
  std::cerr << "usage: torvelo-art build SOURCES_DIR OUT_DIR\n"
               "       torvelo-art check SOURCES_DIR OUT_DIR\n"
               "       torvelo-art sheet SOURCES_DIR SHEET.png [ZOOM]\n";
  return 2;
}
