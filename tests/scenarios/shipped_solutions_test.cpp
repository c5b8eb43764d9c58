// Every shipped puzzle played through the whole game as a player would: the exact solver
// finds a solution of the fewest moves, and the game must accept it step by step, put up
// the banner after its last move and no sooner, and store the record as optimal.
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "maker/board.h"
#include "app/puzzles/puzzle_reader.h"
#include "solver/solver.h"
#include "index/index_flow.h"
#include "index/index_grid.h"
#include "play/pieces.h"
#include "play/solved.h"
#include "state/constants.h"

namespace {

constexpr int kShipped = 170;

std::string shipped_file() {
  std::ifstream in(TORVELO_SOURCE_DIR "/assets/Torvelo.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Solved {
  solver::Board board;
  int limit = -1;
  std::string moves;  // "lurd" steps, "LURD" pushes
};

// The tool's reading of the file and a fewest-moves solution of each puzzle, found once for
// the whole test run.
const std::vector<Solved>& solutions() {
  static const std::vector<Solved> all = [] {
    std::istringstream in(shipped_file());
    const auto texts = puzzles::read_all_puzzles(in, kShipped);
    std::vector<Solved> out(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (!texts[i].found) continue;
      out[i].board = solver::board_from_rows(texts[i].rows);
      out[i].limit = texts[i].limit;
      const solver::SolveResult r = solver::solve(out[i].board);
      if (r.solved) out[i].moves = r.solution;
    }
    return out;
  }();
  return all;
}

std::string pad3(int v) {
  std::string s = std::to_string(v);
  return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

int cell_of(const rt::Instance& i) {
  return solver::cell_index(static_cast<int>(i.y - tv::kBoardY) / tv::kCell,
                             static_cast<int>(i.x - tv::kBoardX) / tv::kCell);
}

// The board as the game laid it out, in the solver's terms.
solver::Board board_on_screen(rt::World& w) {
  solver::Board b;
  b.cells.fill(solver::Cell::Outside);
  auto floor = [&](int c) {
    if (b.cells[c] != solver::Cell::Wall) b.cells[c] = solver::Cell::Floor;
  };
  for (auto* i : w.each<tv::background>()) floor(cell_of(*i));
  for (auto* i : w.each<tv::dot>()) {
    floor(cell_of(*i));
    b.targets |= solver::bit(cell_of(*i));
  }
  for (auto* i : w.each<tv::box>()) b.boxes |= solver::bit(cell_of(*i));
  for (auto* i : w.each<tv::border>()) b.cells[cell_of(*i)] = solver::Cell::Wall;
  for (auto* i : w.each<tv::player>()) {
    b.player = cell_of(*i);
    ++b.players;
  }
  return b;
}

std::string cells_text(const solver::Board& b) {
  std::string s;
  for (int c = 0; c < solver::kCells; ++c) {
    const bool wall = b.cells[c] == solver::Cell::Wall;
    const bool floor = b.cells[c] == solver::Cell::Floor;
    const bool box = b.boxes & solver::bit(c), target = b.targets & solver::bit(c);
    char ch = wall ? '#' : floor ? ' ' : '%';
    if (c == b.player) ch = target ? '+' : '@';
    else if (box) ch = target ? '*' : '$';
    else if (target) ch = '.';
    s += ch;
    if (c % solver::kCols == solver::kCols - 1) s += '\n';
  }
  return s;
}

rt::Key key_of(char move) {
  switch (move) {
    case 'l': case 'L': return rt::Key::Left;
    case 'u': case 'U': return rt::Key::Up;
    case 'r': case 'R': return rt::Key::Right;
    default: return rt::Key::Down;
  }
}

// The index keys that take the highlight from one entry to another, fewest first.
std::vector<rt::Key> index_keys(int from, int to) {
  struct Step { rt::Key key; int dir; bool page; };
  const Step steps[] = {{rt::Key::Down, tv::kDirDown, false}, {rt::Key::Up, tv::kDirUp, false},
                        {rt::Key::Right, tv::kDirRight, false}, {rt::Key::Left, tv::kDirLeft, false},
                        {rt::Key::PageDown, tv::kDirDown, true}, {rt::Key::PageUp, tv::kDirUp, true}};
  std::map<int, std::pair<int, rt::Key>> came;  // entry -> (previous entry, key)
  std::deque<int> todo{from};
  came[from] = {0, rt::Key::Down};
  while (!todo.empty() && !came.count(to)) {
    const int n = todo.front();
    todo.pop_front();
    for (const Step& s : steps) {
      const int m = s.page ? tv::next_puzzlepage_nr(n, s.dir) : tv::next_puzzle_nr(n, s.dir);
      if (m < 1 || came.count(m)) continue;
      came[m] = {n, s.key};
      todo.push_back(m);
    }
  }
  std::vector<rt::Key> keys;
  if (!came.count(to)) return keys;
  for (int n = to; n != from; n = came[n].first) keys.insert(keys.begin(), came[n].second);
  return keys;
}

std::vector<std::string> records_file(test::GameRun& run) {
  std::ifstream in(run.storage_folder() / "torvelo.sav", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// From the index with the highlight anywhere: to puzzle n, its solution key by key, the
// banner, and back to the index.
void play_through(test::GameRun& run, int n, const Solved& s) {
  ASSERT_EQ(run.world().screen(), "index");
  const std::vector<rt::Key> keys = index_keys(run.c().mCurrentPuzzle, n);
  ASSERT_TRUE(run.c().mCurrentPuzzle == n || !keys.empty()) << "no index keys lead here";
  for (rt::Key k : keys) {
    run.tap(k);
    test::wait_until_at_rest(run);
  }
  ASSERT_EQ(run.c().mCurrentPuzzle, n) << "the index highlight is elsewhere";
  run.tap(rt::Key::Space);
  ASSERT_EQ(run.world().screen(), "puzzle");
  ASSERT_EQ(run.c().mCurrentPuzzle, n);
  ASSERT_EQ(run.c().mLimit, s.limit) << "the game reads another limit";
  const solver::Board shown = board_on_screen(run.world());
  ASSERT_EQ(shown.players, 1);
  ASSERT_EQ(cells_text(shown), cells_text(s.board)) << "the game lays out another board";
  run.frames(1);

  for (std::size_t i = 0; i < s.moves.size(); ++i) {
    run.tap(key_of(s.moves[i]));
    ASSERT_EQ(run.c().mCurrentMoves, static_cast<int>(i + 1))
        << "move " << i + 1 << " (" << s.moves[i] << ") of " << s.moves << " was refused";
    const bool last = i + 1 == s.moves.size();
    ASSERT_EQ(run.c().mSolved, last ? 1 : 0) << "after move " << i + 1 << " of " << s.moves.size();
    run.frames(1);  // the key is up for a frame; a banner comes up in it
    ASSERT_EQ(run.world().exists<tv::solved>(), last) << "banner after move " << i + 1 << " of "
                                                      << s.moves.size();
  }
  EXPECT_EQ(run.c().mCurrentMoves, s.limit);
  const std::string record = pad3(s.limit) + "|" + pad3(run.c().mTime) + "|1";
  EXPECT_EQ(run.c().mPuzzleList[static_cast<std::size_t>(n)], record);
  const std::vector<std::string> lines = records_file(run);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kShipped));
  EXPECT_EQ(lines[static_cast<std::size_t>(n - 1)], record) << "in torvelo.sav";

  run.tap(rt::Key::Space);
  ASSERT_EQ(run.world().screen(), "index");
  ASSERT_FALSE(run.world().exists<tv::solved>());
  test::wait_until_at_rest(run);
}

TEST(ShippedSolutions, EveryPuzzlePlaysToItsLimitInTheGame) {
  const std::vector<Solved>& all = solutions();
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kShipped));
  const std::string file = shipped_file();
  auto fresh = [&file] {
    auto run = std::make_unique<test::GameRun>(file);
    test::enter_index(*run, 0);
    return run;
  };
  auto run = fresh();
  ASSERT_EQ(run->world().screen(), "index");
  for (int n = 1; n <= kShipped; ++n) {
    SCOPED_TRACE("puzzle " + std::to_string(n));
    const Solved& s = all[static_cast<std::size_t>(n - 1)];
    if (s.limit < 0) {
      ADD_FAILURE() << "puzzle " << n << " is not in the puzzle file";
      continue;
    }
    if (s.moves.empty()) {
      ADD_FAILURE() << "puzzle " << n << " has no solution";
      continue;
    }
    solver::Board end;
    ASSERT_TRUE(solver::replay(s.board, s.moves, end));
    ASSERT_EQ(end.boxes, s.board.targets);
    EXPECT_EQ(static_cast<int>(s.moves.size()), s.limit)
        << "puzzle " << n << ": the fewest moves are " << s.moves.size() << ", its Limit line says "
        << s.limit;
    if (static_cast<int>(s.moves.size()) != s.limit) continue;
    play_through(*run, n, s);
    // A puzzle gone wrong leaves the game anywhere: the next one starts in a new game.
    if (::testing::Test::HasFailure() && run->world().screen() != "index") run = fresh();
  }
  // Every record of the file holds the Limit, and each is marked optimal.
  const std::vector<std::string> lines = records_file(*run);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kShipped));
  for (int n = 1; n <= kShipped; ++n) {
    const std::string& line = lines[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(line.substr(0, 4) + line.substr(7), pad3(all[static_cast<std::size_t>(n - 1)].limit) + "||1")
        << "record of puzzle " << n;
  }
}

}  // namespace
