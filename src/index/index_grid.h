#pragma once
// Where the 170 entries of the index stand, the pick targets under them, the keyboard and
// pad highlight, and the neighbour rules by which the highlight moves.
#include <nlohmann/json.hpp>

#include "runtime/instance.h"
#include "state/controller_state.h"

namespace tv {

constexpr int kDirRight = 0;
constexpr int kDirUp = 90;
constexpr int kDirLeft = 180;
constexpr int kDirDown = 270;

// A puzzle's entry on the index, under which a pointer picks it. It also draws its line
// and solved mark while it is in view, formatting the line again only when its record
// changes: the index has 170 entries and shows twenty.
class cursor : public rt::Instance {
 public:
  const char* kind() const override { return "cursor"; }
  void on_create() override;
  void on_draw(rt::Canvas& canvas) override;
  void dump_fields(nlohmann::json& f) const override { f["mID"] = mID; }

  int mID = 0;

 private:
  const std::string& line(const std::string& record);

  std::string line_;
  std::string line_record_;
  int line_for_ = 0;  // the mID the line was made for; 0 before the first
};

// The keyboard and pad highlight over the entry of mCurrentPuzzle.
class flatcursor : public rt::Instance {
 public:
  const char* kind() const override { return "flatcursor"; }
  void on_create() override;
};

void fill_indexXY(ControllerState& c);
// Builds the 170 pick targets anew.
void create_index(ControllerState& c);
// Puts the highlight on mCurrentPuzzle; with bring_into_view 1 the swiper jumps to its
// page when the entry is not on the page shown.
void set_flatcursor(ControllerState& c, int bring_into_view);
// The puzzle under the highlight, or -1.
int get_puzzle_number_from_flatcursor(ControllerState& c);
// The page (1..9) of a puzzle, or -1.
int get_page(int n);
// The neighbouring entry in a direction (0, 90, 180, 270), or -1.
int next_puzzle_nr(int n, int direction);
// The entry one page up (90) or down (270), or -1.
int next_puzzlepage_nr(int n, int direction);

}  // namespace tv
