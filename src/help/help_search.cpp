#include "help/help_search.h"

#include <algorithm>
#include <bit>

#include <nlohmann/json.hpp>

#include "help/dead_end.h"
#include "help/hint_command.h"
#include "help/hint_marker.h"
#include "play/pieces.h"
#include "state/controller_state.h"

namespace tv {
namespace {

// The cell whose corner is (x, y), or -1 for a point that is no corner of the grid.
int cell_at(double x, double y) {
  const double col = (x - kBoardX) / kCell, row = (y - kBoardY) / kCell;
  if (col != static_cast<int>(col) || row != static_cast<int>(row)) return -1;
  if (col < 0 || col >= solver::kCols || row < 0 || row >= solver::kRows) return -1;
  return solver::cell_index(static_cast<int>(row), static_cast<int>(col));
}

// Boxes and player packed as the solver packs a position; false when they do not stand
// where the layout has floor, or not one box for each of its targets.
bool pack_position(const solver::Board& layout, const std::vector<std::pair<double, double>>& boxes,
                   double px, double py, solver::State& out) {
  solver::Mask mask = 0;
  for (auto [x, y] : boxes) {
    const int cell = cell_at(x, y);
    if (!layout.walkable(cell) || (mask & solver::bit(cell))) return false;
    mask |= solver::bit(cell);
  }
  const int player = cell_at(px, py);
  if (static_cast<int>(boxes.size()) != layout.box_count || !layout.walkable(player) ||
      (mask & solver::bit(player))) {
    return false;
  }
  out = solver::pack(mask, player);
  return true;
}

}  // namespace

void help::on_create() {
  depth = kHelpDepth;
  sync();
}

double help::corner_x(int cell) { return kBoardX + (cell % solver::kCols) * kCell; }
double help::corner_y(int cell) { return kBoardY + (cell / solver::kCols) * kCell; }

bool help::refresh_layout() {
  const ControllerState& c = ctl(world());
  const int count = std::clamp(c.mPuzzleCount, 0, static_cast<int>(c.mPuzzle.size()) - 1);
  const auto first = c.mPuzzle.begin() + 1, last = first + count;
  // Looked at every frame: compared where it stands, copied only when it changed.
  if (std::equal(rows_.begin(), rows_.end(), first, last)) return false;
  // Another puzzle: nothing known of the last one holds.
  rows_.assign(first, last);
  layout_ = solver::board_from_rows(rows_);
  known_.clear();
  plan_.clear();
  plan_moves_.clear();
  return true;
}

bool help::walk_apart(solver::State a, solver::State b) const {
  const solver::Mask boxes = solver::boxes_of(a);
  if (solver::boxes_of(b) != boxes) return false;
  const int to = solver::player_of(b);
  solver::Mask seen = solver::bit(solver::player_of(a));
  int queue[solver::kCells];
  int head = 0, tail = 0;
  queue[tail++] = solver::player_of(a);
  while (head < tail) {
    const int cell = queue[head++];
    if (cell == to) return true;
    for (int d = 0; d < 4; ++d) {
      const int next = solver::neighbour(cell, d);
      if (!layout_.walkable(next) || (boxes & solver::bit(next)) || (seen & solver::bit(next))) continue;
      seen |= solver::bit(next);
      queue[tail++] = next;
    }
  }
  return false;
}

bool help::position_now(solver::State& out) const {
  const ControllerState& c = ctl(world());
  if (c.mLimit == -1 || !layout_.fits || layout_.box_count == 0 || layout_.box_count != layout_.target_count) {
    return false;
  }
  const player* figure = world().first<player>();
  if (figure == nullptr) return false;
  std::vector<std::pair<double, double>> boxes;
  for (const box* b : world().each<box>()) boxes.emplace_back(b->x, b->y);
  return pack_position(layout_, boxes, figure->x, figure->y, out);
}

bool help::position_of_entry(int k, solver::State& out) const {
  const auto entry = ctl(world()).mUndo_item.get(static_cast<std::size_t>(k));
  if (!entry || !entry->has_player) return false;
  std::vector<std::pair<double, double>> boxes(entry->boxes.begin(), entry->boxes.end());
  return pack_position(layout_, boxes, entry->player_x, entry->player_y, out);
}

solver::Board help::board_at(solver::State s) const {
  solver::Board b = layout_;
  b.boxes = solver::boxes_of(s);
  b.player = solver::player_of(s);
  return b;
}

void help::sync() {
  solver::State now = 0;
  const bool was_active = active_;
  const bool new_layout = refresh_layout();
  active_ = position_now(now);
  if (active_ && was_active && now == position_) return;
  const bool walked = active_ && was_active && !new_layout && walk_apart(position_, now);
  // A new position (or none): what was asked or shown for the old one goes.
  position_ = now;
  asked_ = false;
  safety_ = Safety{};
  hide_hint(world());
  if (walked) {
    // A step that pushes nothing asks nothing new: the verdict and the lost boxes stay
    // shown as known, or as the search under way finds them. Only the way on starts
    // where the figure stands now, off the way found.
    const auto on_plan = std::find(plan_.begin(), plan_.end(), position_);
    plan_at_ = on_plan != plan_.end() ? static_cast<int>(on_plan - plan_.begin()) : -1;
    if (verdict_ == solver::Verdict::Solvable && plan_at_ < 0 && !analysing_) start_analysis();
    return;
  }
  verdict_ = solver::Verdict::Unknown;
  lost_ = 0;
  analysing_ = false;
  plan_at_ = -1;
  if (!active_) return;
  const auto on_plan = std::find(plan_.begin(), plan_.end(), position_);
  if (on_plan != plan_.end()) {
    plan_at_ = static_cast<int>(on_plan - plan_.begin());
    verdict_ = solver::Verdict::Solvable;
    return;
  }
  if (const auto it = known_.find(position_); it != known_.end()) {
    verdict_ = it->second.verdict;
    lost_ = it->second.lost;
    if (verdict_ == solver::Verdict::Dead && it->second.lost_complete) return;
  }
  // A solvable position off the plan is searched again for its way on; a dead one, for
  // its lost boxes. The verdict already known shows meanwhile.
  start_analysis();
}

void help::start_analysis() {
  analysed_ = position_;
  analysis_.start(board_at(position_));
  analysing_ = true;
  take_answer();
}

void help::take_answer() {
  if (!analysing_) return;
  const solver::Verdict v = analysis_.verdict();
  if (v != solver::Verdict::Unknown) verdict_ = v;
  lost_ |= analysis_.lost_boxes();
  if (v == solver::Verdict::Solvable) {
    // The way found starts where the search did; the figure may have walked since.
    plan_moves_ = analysis_.solution();
    plan_.assign(1, analysed_);
    solver::Board b = board_at(analysed_);
    for (char m : plan_moves_) {
      solver::Board next;
      solver::replay(b, std::string(1, m), next);
      b = next;
      plan_.push_back(solver::pack(b.boxes, b.player));
    }
    for (solver::State s : plan_) known_[s] = Known{solver::Verdict::Solvable, 0, true};
    const auto on_plan = std::find(plan_.begin(), plan_.end(), position_);
    plan_at_ = on_plan != plan_.end() ? static_cast<int>(on_plan - plan_.begin()) : -1;
  }
  if (!analysis_.done()) return;
  analysing_ = false;
  if (v != solver::Verdict::Unknown) known_[analysed_] = Known{v, analysis_.lost_boxes(), true};
  if (v == solver::Verdict::Solvable && plan_at_ < 0) start_analysis();
}

char help::next_move() const {
  if (verdict_ != solver::Verdict::Solvable || plan_at_ < 0) return 0;
  if (plan_at_ >= static_cast<int>(plan_moves_.size())) return 0;
  return plan_moves_[static_cast<std::size_t>(plan_at_)];
}

void help::ask() {
  sync();
  if (!active_ || solver::boxes_of(position_) == layout_.targets) return;
  asked_ = true;
  answer_request();
}

void help::answer_request() {
  if (!asked_) return;
  if (const char m = next_move()) {
    show_hint(world(), m, player_cell());
    asked_ = false;
  } else if (verdict_ == solver::Verdict::Dead && !safety_.running) {
    start_safety();
  }
}

void help::on_step() {
  sync();
  if (!active_) return;
  std::size_t used = 0;
  if (safety_.running) used = step_safety(kHelpStatesPerFrame);
  if (analysing_ && used < kHelpStatesPerFrame) {
    analysis_.run(kHelpStatesPerFrame - used);
    take_answer();
  }
  answer_request();
}

void help::start_safety() {
  const ControllerState& c = ctl(world());
  safety_ = Safety{};
  safety_.running = true;
  safety_.dead = c.mUndo_N;
  // Along the history a dead end stays one: every later entry was reached from it. So
  // what is known bounds the search, and halving the rest finds the last solvable entry.
  for (int k = 1; k < c.mUndo_N; ++k) {
    solver::State s = 0;
    if (!position_of_entry(k, s)) {
      safety_ = Safety{};
      asked_ = false;
      return;
    }
    const auto it = known_.find(s);
    if (it == known_.end()) continue;
    if (it->second.verdict == solver::Verdict::Solvable) safety_.safe = std::max(safety_.safe, k);
    if (it->second.verdict == solver::Verdict::Dead) safety_.dead = std::min(safety_.dead, k);
  }
}

std::size_t help::step_safety(std::size_t budget) {
  std::size_t used = 0;
  while (safety_.running && used < budget) {
    if (safety_.probing == 0) {
      if (safety_.dead - safety_.safe <= 1) {
        finish_safety();
        break;
      }
      // start_safety() has read every entry between, so this one reads too.
      safety_.probing = (safety_.safe + safety_.dead) / 2;
      position_of_entry(safety_.probing, safety_.probed);
      probe_.start(board_at(safety_.probed), false);
    }
    used += probe_.run(budget - used);
    if (!probe_.done()) break;
    const solver::Verdict v = probe_.verdict();
    if (v == solver::Verdict::Unknown) {  // too large to decide: no way back is guessed
      safety_ = Safety{};
      asked_ = false;
      break;
    }
    known_.try_emplace(safety_.probed, Known{v, probe_.lost_boxes(), false});
    if (v == solver::Verdict::Solvable) safety_.safe = safety_.probing;
    else safety_.dead = safety_.probing;
    safety_.probing = 0;
  }
  return used;
}

void help::finish_safety() {
  const int safe = safety_.safe;
  safety_ = Safety{};
  asked_ = false;
  if (safe < 1) return;  // the attempt never stood on a solvable position
  ControllerState& c = ctl(world());
  // The same way as the undo command, as often as it takes: the count, the history and
  // the tutorial's notices follow as if undo had been pressed that many times.
  for (int n = c.mUndo_N - safe; n > 0 && c.requests.undo_move; --n) c.requests.undo_move(c);
  sync();
}

void help::on_draw(rt::Canvas& canvas) {
  draw_hint_help(ctl(world()), canvas);
  // What shows belongs to the position the answers are for; a box moved since this
  // frame's step waits for the next one.
  solver::State now = 0;
  if (!active_ || !position_now(now) || now != position_) return;
  if (verdict_ == solver::Verdict::Dead) draw_dead_end(ctl(world()), lost_, canvas);
}

void help::dump_fields(nlohmann::json& f) const {
  static const char* const kVerdicts[] = {"unknown", "solvable", "dead"};
  f["active"] = active_;
  f["verdict"] = kVerdicts[static_cast<int>(verdict_)];
  f["next_move"] = next_move() ? std::string(1, next_move()) : std::string();
  f["asked"] = asked_;
  f["safety_running"] = safety_.running;
}

nlohmann::json help_state(const rt::World& world) {
  nlohmann::json d = {{"hint", nullptr}, {"dead_end", false}, {"lost_boxes", nlohmann::json::array()}};
  if (const hint_marker* m = world.first<hint_marker>()) d["hint"] = {m->x, m->y};
  const help* h = world.first<help>();
  if (h == nullptr || !h->active() || h->verdict() != solver::Verdict::Dead) return d;
  d["dead_end"] = true;
  for (solver::Mask rest = h->lost_boxes(); rest; rest &= rest - 1) {
    const int cell = std::countr_zero(rest);
    d["lost_boxes"].push_back({help::corner_x(cell), help::corner_y(cell)});
  }
  return d;
}

void start_help(ControllerState& c) {
  c.world().create<help>(0, 0);
  if (c.g().mController == 5) c.world().create<hint>(kHintAt.x, kHintAt.y);
}

}  // namespace tv
