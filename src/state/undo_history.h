#pragma once
// The undo history held compactly. An entry reads as text ("005|271104|319152|223056":
// moves, then each box's cell corner, then the player's) wherever it is shown, but is
// kept as the move count, the player's corner and the one box that moved, with the
// whole list of boxes every 64 entries: a long game costs a few bytes a move, not a
// line of text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

struct UndoPosition {
  int moves = 0;
  std::vector<std::pair<int, int>> boxes;  // cell corners, in list order
  bool has_player = false;
  int player_x = 0, player_y = 0;

  bool operator==(const UndoPosition&) const = default;
};

// The entry's text form: the move count zero-padded to three digits (in full from 1000
// on), per box x and y of three digits and a bar, then the player's x and y.
std::string undo_text(const UndoPosition& p);

class UndoHistory {
 public:
  // Numbered from 1 as the game counts; size() is one more than the last entry, as for
  // an array whose entry 0 is unused.
  std::size_t size() const { return entries_.size() + 1; }
  // The text of entry k; empty for 0 and beyond the last.
  std::string operator[](std::size_t k) const;
  std::optional<UndoPosition> get(std::size_t k) const;
  // Entry k (1 to size()) becomes p; the entries after it are dropped: after an undo and
  // a new move they can never be reached again.
  void set(std::size_t k, const UndoPosition& p);
  void clear();
  // Memory held, in bytes.
  std::size_t bytes() const;
  // Entries 1 to the last, in order, each read once: a walk along the whole history costs
  // a read of one entry per entry, where get() of each would start from its keyframe.
  void visit(const std::function<void(std::size_t k, const UndoPosition& p)>& each) const;
  // Names the entries as they stand: it changes whenever an entry is set or the history
  // cleared, and two histories of one revision (one a copy of the other) hold the same
  // entries. Whoever wrote the history somewhere knows by it when that went stale.
  std::uint64_t revision() const { return revision_; }

 private:
  static constexpr std::uint16_t kNoBoxMoved = 0;
  static constexpr std::uint16_t kKeyframe = 0xFFFF;
  static constexpr std::size_t kKeyframeEvery = 64;

  struct Entry {
    std::uint16_t moves_lo, moves_hi;
    std::int16_t player_x, player_y;  // player_x kNoPlayer when there is none
    std::uint16_t box;                // kNoBoxMoved, the moved box's number + 1, or kKeyframe
    std::uint16_t a, b;               // the moved box's corner, or the keyframe's place in pool_
  };

  void append(const UndoPosition& p);
  void read_keyframe(std::size_t i, UndoPosition& p) const;
  static void apply_box(const Entry& e, UndoPosition& p);
  static void read_rest(const Entry& e, UndoPosition& p);
  template <class V, class T>
  static void push(V& v, const T& value);

  void touched();

  std::vector<Entry> entries_;
  std::vector<std::int16_t> pool_;  // keyframes: box count, then x and y of each box
  std::uint64_t revision_ = 0;
};

}  // namespace tv
