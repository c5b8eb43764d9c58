#include "maker/maker_v1.h"

#include <bit>

#include "maker/generator.h"

namespace maker {
namespace {

// The shipped set's parts: 11-50 easy, 51-100 medium, 101-170 hard. Each band keeps a
// puzzle within what that part's puzzles measure (the fewest reachable positions a little
// above that part's breathers, so that the made puzzles spread as the part's do); the
// climb is how far a room is improved.
constexpr Band kBands[kDifficulties] = {
    {11, 50, 250, 1160, 1, 5, 15, 63, 15, 0, 20},
    {51, 100, 1300, 4641, 5, 9, 30, 103, 17, 20, 60},
    {101, 170, 5000, 56'002, 8, 26, 44, 111, 27, 30, 80},
};

// A start is tried from the farthest layers of a room, a few from each.
constexpr std::size_t kLayersTried = 3;
constexpr int kTriesPerLayer = 3;

}  // namespace

const Band& band_v1(Difficulty difficulty) { return kBands[static_cast<int>(difficulty)]; }

void MakerV1::start(Difficulty difficulty, std::uint32_t seed) {
  band_ = band_v1(difficulty);
  rng_ = Rng(std::uint64_t{seed} * kDifficulties + static_cast<std::uint64_t>(difficulty) + 0x5EED0001ull);
  made_ = MadePuzzle{};
  // The place fixes the number of boxes, as the shipped set's plan gives it there.
  const int place = rng_.between(band_.first_place, band_.last_place);
  boxes_ = box_plan()[static_cast<std::size_t>(place - 1)];
  phase_ = Phase::Room;
}

void MakerV1::draw_room() {
  ++made_.rooms;
  Design d;
  d.floor = random_shape(rng_, boxes_ * 2 + 4);
  d.targets = random_cells(rng_, d.floor, boxes_);
  const int steps = rng_.between(band_.min_climb, band_.max_climb);
  if (steps > 0) {
    climb_.start(d, steps, kMaxRoomStates);
    phase_ = Phase::Climb;
  } else {
    search_room(d);
  }
}

void MakerV1::search_room(const Design& d) {
  room_ = room_from_floor(d.floor);
  room_.targets = d.targets;
  back_.start(room_, kMaxRoomStates);
  phase_ = Phase::Layers;
}

bool MakerV1::in_band(const Measures& m) const {
  const long long states = static_cast<long long>(m.reachable);
  return states >= band_.min_states && states <= band_.max_states && m.box_changes >= band_.min_changes &&
         m.box_changes <= band_.max_changes && m.moves >= band_.min_moves && m.moves <= band_.max_moves &&
         100 * m.pushes >= band_.min_push_percent * m.moves;
}

// The next start to try, or the next room when this one has given its tries.
void MakerV1::pick() {
  while (layer_back_ < kLayersTried && layer_back_ + 1 < back_.layer_count()) {
    if (tries_ == kTriesPerLayer) {
      ++layer_back_;
      tries_ = 0;
      continue;
    }
    ++tries_;
    const auto layer = back_.layer(back_.layer_count() - 1 - layer_back_);
    const State s = layer[static_cast<std::size_t>(rng_.below(static_cast<int>(layer.size())))];
    candidate_ = cropped(with_state(room_, s));
    if (one_push_from_solved(candidate_)) continue;
    // One past the band's most positions is enough to turn a start down.
    measure_.start(candidate_, static_cast<std::size_t>(band_.max_states) + 1);
    phase_ = Phase::Measure;
    return;
  }
  phase_ = Phase::Room;
}

std::size_t MakerV1::run(std::size_t budget) {
  std::size_t used = 0;
  auto left = [&] { return budget == 0 ? std::size_t{0} : budget - used; };
  while (phase_ != Phase::Done && (budget == 0 || used < budget)) {
    switch (phase_) {
      case Phase::Room:
        draw_room();
        used += kRoomCost;
        break;
      case Phase::Climb:
        used += climb_.run(rng_, left());
        if (climb_.done()) search_room(climb_.design());
        break;
      case Phase::Layers:
        used += back_.run(left());
        if (!back_.done()) break;
        layer_back_ = 0;
        tries_ = 0;
        if (back_.too_big() || back_.layer_count() < 2) {
          phase_ = Phase::Room;
        } else {
          pick();
        }
        used += 1;
        break;
      case Phase::Measure:
        used += measure_.run(left());
        if (!measure_.done()) break;
        measures_ = measure_.result();
        // A box that never moves is only a wall that looks like a box.
        if (!measures_.solved || measures_.gave_up || measures_.fixed_boxes != 0 || !in_band(measures_)) {
          pick();
        } else {
          greedy_.start(candidate_);
          phase_ = Phase::Greedy;
        }
        used += 1;
        break;
      case Phase::Greedy:
        used += greedy_.run(left());
        if (!greedy_.done()) break;
        if (greedy_.wins()) {
          pick();
        } else {
          proof_.start(candidate_);
          phase_ = Phase::Prove;
        }
        used += 1;
        break;
      case Phase::Prove: {
        used += proof_.run(left());
        if (!proof_.done()) break;
        const SolveResult r = proof_.result();
        used += 1;
        // The measuring search and the solver prune alike; were they ever to disagree,
        // the start is not one this maker can vouch for.
        if (!r.solved || r.moves != measures_.moves) {
          pick();
          break;
        }
        const int rooms = made_.rooms;
        made_.board = candidate_;
        made_.moves = r.moves;
        made_.pushes = measures_.pushes;
        made_.box_changes = measures_.box_changes;
        made_.states = measures_.reachable;
        made_.solution = r.solution;
        made_.rooms = rooms;
        phase_ = Phase::Done;
        break;
      }
      case Phase::Done: break;
    }
  }
  return used;
}

}  // namespace maker
