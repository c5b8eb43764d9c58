#include "play/board.h"

#include <filesystem>
#include <string>

#include "play/path_grid.h"
#include "play/pieces.h"
#include "play/puzzle_file.h"
#include "play/undo.h"
#include "records/records_file.h"
#include "state/debug.h"

namespace tv {

void init_puzzle(ControllerState& c) {
  for (int i = 1; i <= kBoardRows; ++i) c.mPuzzle[i].clear();
  c.mPuzzleCount = -1;
  c.mLimit = -1;
  c.mCurrentMoves = 0;
  c.mTime = 0;
  c.mSave_Moves = 0;
  c.mSave_Time = 0;
}

namespace {

// A made puzzle comes from the maker, not the file: its rows once it has been made.
play::PuzzleText made_puzzle_text(const ControllerState& c) {
  play::PuzzleText text;
  if (c.mMade.limit < 0) {
    text.problem = "the made puzzle is not made yet";
    return text;
  }
  text.found = true;
  text.rows = c.mMade.rows;
  text.limit = c.mMade.limit;
  return text;
}

}  // namespace

int read_puzzle(ControllerState& c, int n) {
  init_puzzle(c);
  const auto path = std::filesystem::path(c.game.assets_folder) / c.mSaveFile;
  play::PuzzleText text = n == kMadePuzzle ? made_puzzle_text(c) : play::read_puzzle_file(path.string(), n);
  init_maze_vars(c.g());
  if (!text.found) {
    if (c.g().mDebug == 1) {
      c.world().platform().debug_line("DEBUG : puzzle " + std::to_string(n) + ": " + text.problem);
    }
    return 0;
  }
  // The row table holds eight rows; the board never has more than six.
  int rows = 0;
  for (const auto& row : text.rows) {
    if (rows + 1 >= static_cast<int>(c.mPuzzle.size())) break;
    c.mPuzzle[++rows] = row;
  }
  c.mPuzzleCount = rows;
  c.mLimit = text.limit;
  copy_maze(c.g(), c.mPuzzle);
  return 1;
}

namespace {

template <class Kind>
void remove_all(rt::World& world) {
  for (auto* i : world.each<Kind>()) world.remove(*i);
}

}  // namespace

void set_puzzle(ControllerState& c, int n) {
  init_puzzle(c);
  read_puzzle(c, n);
  get_puzzle_save(c, n);
  if (n == kMadePuzzle) {
    c.mSave_Moves = c.mMade.best_moves;
    c.mSave_Time = c.mMade.best_seconds;
  }
  if (c.mLimit == -1) {
    // A puzzle missing from the file can't be solved: a solve carried over from the last
    // board must not put its banner (and a record) over the empty one.
    c.mSolved = 0;
    return;
  }
  c.mSolved = 0;
  rt::World& w = c.world();
  remove_all<border>(w);
  remove_all<background>(w);
  remove_all<player>(w);
  remove_all<box>(w);
  remove_all<dot>(w);
  // Only the board's 8 x 6 cells are laid out, and only one figure: whatever a puzzle
  // file holds, the board stays a board (and the work of a frame stays small).
  bool off_board = false;
  bool figure = false, more_figures = false;
  for (int i = 1; i <= c.mPuzzleCount; ++i) {
    const std::string& row = c.mPuzzle[i];
    const int cells = static_cast<int>(row.size());
    for (int j = 1; j <= cells; ++j) {
      if (i > kBoardRows || j > kBoardColumns) {
        off_board = off_board || row[j - 1] != '%';
        continue;
      }
      const double x = cell_x(j), y = cell_y(i);
      char cell = row[j - 1];
      if (cell == '@' || cell == '+') {
        if (figure) {
          more_figures = true;
          cell = cell == '@' ? ' ' : '.';
        }
        figure = true;
      }
      switch (cell) {
        case 'X': w.create<border>(x, y); break;
        case '@': w.create<background>(x, y); w.create<player>(x, y); break;
        case '$': w.create<background>(x, y); w.create<box>(x, y); break;
        case '.': w.create<dot>(x, y); break;
        case '*': w.create<dot>(x, y); w.create<box>(x, y); break;
        case '+': w.create<dot>(x, y); w.create<player>(x, y); break;
        case '%': break;
        default: w.create<background>(x, y); break;
      }
    }
  }
  if (off_board) {
    debug_message(w, c.g(), "puzzle " + std::to_string(n) + ": cells off the 8 x 6 board not laid out");
  }
  if (more_figures) {
    debug_message(w, c.g(), "puzzle " + std::to_string(n) + ": more than one player figure, the first kept");
  }
  undo_init(c);
}

}  // namespace tv
