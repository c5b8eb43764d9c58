/*
 * Resets the path grid and the search arrays, and marks the walls of the loaded rows.
 */
#include "play/path_grid.h"

#include "state/constants.h"

namespace tv {

void init_maze_vars(Globals& g) {
  g.mMaze.fill(-1);
  g.mMazeWork.fill(-1);
  g.mMazeBack.fill(-1);
  g.mMazeQueue.fill(-1);
  g.mMazeLast = -1;
}

void copy_maze(Globals& g, const std::array<std::string, 9>& rows) {
  for (int r = 0; r < kBoardRows; ++r) {
    const std::string& row = rows[r + 1];
    for (int k = 0; k < kBoardColumns; ++k) {
      // The length test comes first: cells beyond a short row count as open.
      const bool wall = k < static_cast<int>(row.size()) && row[k] == 'X';
      g.mMaze[r * kBoardColumns + k] = wall ? -2 : -1;
    }
  }
}

}  // namespace tv
