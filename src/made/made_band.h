#pragma once
// The made puzzles' entries on the index's first page, in the free band below its ten
// puzzles: the day's puzzle (with whether it is solved and the days in a row), a new
// puzzle of each difficulty, and a puzzle by its code. A tap or click on one takes it;
// the keyboard takes them by their first letters and a pad through a highlight of its own
// (the shell's dispatch hands them over), so the index's own keys keep their rules.
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "made/daily_streak.h"
#include "runtime/instance.h"
#include "state/controller_state.h"

namespace tv {

enum class MadeEntry { Daily, Easy, Medium, Hard, Code };
inline constexpr int kMadeEntries = 5;

// Where the band stands on the first page (index coordinates).
constexpr double kBandTextY = 376;
constexpr double kBandTop = 368;  // below the pick areas of the last row of entries
constexpr double kBandBottom = 400;

class made_band : public rt::Instance {
 public:
  const char* kind() const override { return "made_band"; }
  void on_create() override;
  void on_step() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_pointer_pressed() override;
  void on_pointer_released() override;
  void dump_fields(nlohmann::json& f) const override;

  // The pad's highlight comes onto the band (the view goes to the first page with it).
  void focus();
  bool focused() const { return focus_ >= 0; }
  const DailyStatus& daily() const { return daily_; }

 private:
  void unfocus();

  DailyStatus daily_;
  int focus_ = -1;       // the entry under the pad's highlight, -1 while it is off the band
  std::uint64_t focused_at_ = 0;  // the frame the highlight came in: its press is spent
  int pressed_ = -1;     // the entry a press began on
};

// The entry at a point of the index, or -1.
int made_entry_at(const made_band& band, double x, double y);
// Takes an entry: opens its puzzle, or the code's entry for a code.
void take_made_entry(ControllerState& c, MadeEntry entry);
// At the start of the index: the band, and the puzzle the page's address asks for.
void start_made_index(ControllerState& c);

}  // namespace tv
