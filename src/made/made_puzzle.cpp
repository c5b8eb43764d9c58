/*
 * Makes the puzzle named by the hub's code over many frames, then plays it and keeps its solve.
 * Entering the screen reads mMade.code and starts the maker only while mMade.limit is negative.
 * Each step gives the maker one slice of work; the slice that finishes writes rows and limit back
 * to mMade and starts the clock. Later steps watch for a solved instance and record it once.
 */
#include "made/made_puzzle.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "input/touch_buttons.h"
#include "made/made_file.h"
#include "maker/board.h"
#include "play/board.h"
#include "play/puzzle_file.h"
#include "play/solved.h"
#include "state/constants.h"

namespace tv {
namespace {

// The board of the puzzle screen, where the making is shown.
constexpr double kBoardMiddleX = kBoardX + kBoardColumns * kCell / 2.0;
constexpr double kMakingLineY = 168;
constexpr double kLampsY = 208;
constexpr int kLamps = 8;
constexpr double kLamp = 16;
constexpr double kLampGap = 8;
constexpr int kFramesPerLamp = 6;
constexpr rt::Rgb kLampLit = 0xFFFFFF;
constexpr rt::Rgb kLampDark = 0x405080;

// The maker's rows as the puzzle file's reader leaves a puzzle's rows.
std::vector<std::string> reader_rows(const maker::MadePuzzle& puzzle) {
  std::vector<std::string> rows;
  for (std::string row : maker::board_to_rows(puzzle.board)) {
    std::replace(row.begin(), row.end(), '#', 'X');
    rows.push_back(play::cleanup(row));
  }
  return rows;
}

}  // namespace

void made_puzzle::on_create() {
  depth = -10000;  // with the screen texts
  ControllerState& c = ctl(world());
  const maker::CodeReading code = maker::read_code(c.mMade.code);
  // A code that does not read leaves difficulty_ empty and making_ false, so neither the panel
  // text nor the making is drawn.
  if (code.error != maker::CodeError::None) return;
  difficulty_ = maker::difficulty_name(code.code.difficulty);
  for (char& ch : difficulty_) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (c.mMade.limit >= 0) return;  // made before: the screen laid its board out already
  if (!maker_.start(code.code)) return;
  making_ = true;
  c.timer[0] = -1;  // the clock starts with the board
}

void made_puzzle::lay_out() {
  ControllerState& c = ctl(world());
  // Rows and limit go into the hub before set_puzzle, which is handed no board, only the hub and
  // kMadePuzzle. A limit of 0 or more also tells on_create and share_made_puzzle that the board
  // exists.
  c.mMade.rows = reader_rows(maker_.puzzle());
  c.mMade.limit = maker_.puzzle().moves;
  making_ = false;
  set_puzzle(c, kMadePuzzle);
  show_redcross(c);
  c.timer[0] = c.mTick;
}

void made_puzzle::on_step() {
  ++frames_;
  if (making_ && maker_.step(kMakingWorkPerFrame)) lay_out();
  // The solved instance can last for many steps; recorded_ keeps the solve from being recorded
  // again at each of them.
  if (!recorded_ && world().exists<solved>()) {
    recorded_ = true;
    record_made_solve(ctl(world()));
  }
}

void made_puzzle::on_draw(rt::Canvas& canvas) {
  const ControllerState& c = ctl(world());
  const rt::Font& font = c.game.font16;
  const double glyph = font.glyph_width();
  if (!difficulty_.empty()) {
    canvas.text(font, 16, 120, difficulty_);
    if (!c.mMade.day.empty()) canvas.text(font, 16, 136, c.mMade.code);
  }
  if (making_) {
    const std::string line = "MAKING THE PUZZLE";
    canvas.text(font, kBoardMiddleX - glyph * static_cast<double>(line.size()) / 2, kMakingLineY, line);
    // The row of lamps is 8 * 16 + 7 * 8 = 184 wide, so it begins 92 left of the middle.
    const double left = kBoardMiddleX - (kLamps * kLamp + (kLamps - 1) * kLampGap) / 2;
    // A lamp stays lit for 6 frames and the row repeats after 48: frame 13 lights lamp 2, frame 48
    // lamp 0 again.
    const int lit = frames_ / kFramesPerLamp % kLamps;
    for (int i = 0; i < kLamps; ++i) {
      canvas.fill_rect(left + i * (kLamp + kLampGap), kLampsY, kLamp, kLamp, i == lit ? kLampLit : kLampDark);
    }
    return;
  }
  if (!world().exists<solved>()) return;
  const int scheme = c.g().mController;
  if (shared_) {
    canvas.text(font, 16, 312, "SHARED!");
  } else if (scheme == 0) {
    canvas.text(font, 16, 312, "F4: SHARE");
  } else if (scheme >= 1 && scheme <= 4) {
    // Entry 0 only pads the table, so that schemes 1 to 4 index it directly.
    static const char* const kTopFace[] = {"", "4", "y", "Y", "t"};
    canvas.text(c.game.font_buttons, 16, 308, kTopFace[scheme]);
    canvas.text(font, 16, 312, "  SHARE");
  }
}

void made_puzzle::dump_fields(nlohmann::json& f) const {
  f["making"] = making_;
  f["work"] = maker_.work();
  f["recorded"] = recorded_;
  f["shared"] = shared_;
}

void start_made_puzzle(ControllerState& c) { c.world().create<made_puzzle>(0, 0); }

bool made_puzzle_making(const rt::World& world) {
  const made_puzzle* m = world.first<made_puzzle>();
  return m && m->making();
}

}  // namespace tv
