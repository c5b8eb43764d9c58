#pragma once
// What lives beside the world for the whole run of the program: the globals, the two
// fonts, where the puzzle file is and the records the run knows. The program owns it;
// the hub and the vector object hold it by reference.
#include <string>

#include "runtime/canvas.h"
#include "state/globals.h"
#include "state/known_records.h"
#include "state/made_play.h"

namespace tv {

struct Game {
  Globals g;
  rt::Font font16;
  rt::Font font_buttons;
  std::string assets_folder;
  KnownRecords records;
  MadeRecords made;
};

}  // namespace tv
