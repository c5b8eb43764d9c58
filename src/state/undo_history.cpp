#include "state/undo_history.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "state/text_format.h"

namespace tv {
namespace {

constexpr std::int16_t kNoPlayer = std::numeric_limits<std::int16_t>::min();

// Board corners are a few hundred pixels; anything beyond the short range is pinned to it.
std::int16_t small(int v) {
  return static_cast<std::int16_t>(std::clamp(v, -32767, 32767));
}

std::uint16_t bits(std::int16_t v) { return static_cast<std::uint16_t>(v); }
std::int16_t value(std::uint16_t v) { return static_cast<std::int16_t>(v); }

}  // namespace

std::string undo_text(const UndoPosition& p) {
  std::string text;
  text.reserve(10 + 7 * p.boxes.size());
  // Below 1000 the count keeps the fixed three digits; from there on only the whole
  // number tells the truth.
  text += p.moves < 1000 ? pad3(p.moves) : std::to_string(p.moves);
  text += '|';
  for (const auto& [x, y] : p.boxes) {
    text += pad3(x);
    text += pad3(y);
    text += '|';
  }
  if (p.has_player) {
    text += pad3(p.player_x);
    text += pad3(p.player_y);
  }
  return text;
}

template <class V, class T>
void UndoHistory::push(V& v, const T& item) {
  // Grows by half rather than doubling, so the slack never outweighs what is held.
  if (v.size() == v.capacity()) v.reserve(v.capacity() + v.capacity() / 2 + 16);
  v.push_back(item);
}

std::string UndoHistory::operator[](std::size_t k) const {
  const auto p = get(k);
  return p ? undo_text(*p) : std::string();
}

std::optional<UndoPosition> UndoHistory::get(std::size_t k) const {
  if (k == 0 || k > entries_.size()) return std::nullopt;
  std::size_t start = k - 1;
  while (entries_[start].box != kKeyframe) --start;  // entry 1 always is one
  UndoPosition p;
  read_keyframe(start, p);
  for (std::size_t i = start + 1; i < k; ++i) apply_box(entries_[i], p);
  read_rest(entries_[k - 1], p);
  return p;
}

void UndoHistory::read_keyframe(std::size_t i, UndoPosition& p) const {
  const Entry& key = entries_[i];
  std::size_t at = static_cast<std::size_t>(key.a) | (static_cast<std::size_t>(key.b) << 16);
  const auto count = static_cast<std::size_t>(static_cast<std::uint16_t>(pool_[at++]));
  p.boxes.resize(count);
  for (auto& [x, y] : p.boxes) {
    x = pool_[at++];
    y = pool_[at++];
  }
}

void UndoHistory::apply_box(const Entry& e, UndoPosition& p) {
  if (e.box == kKeyframe || e.box == kNoBoxMoved) return;
  p.boxes[e.box - 1u] = {value(e.a), value(e.b)};
}

void UndoHistory::read_rest(const Entry& e, UndoPosition& p) {
  p.moves = static_cast<int>(static_cast<std::uint32_t>(e.moves_lo) | (static_cast<std::uint32_t>(e.moves_hi) << 16));
  p.has_player = e.player_x != kNoPlayer;
  p.player_x = p.has_player ? e.player_x : 0;
  p.player_y = p.has_player ? e.player_y : 0;
}

void UndoHistory::visit(const std::function<void(std::size_t k, const UndoPosition& p)>& each) const {
  UndoPosition p;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].box == kKeyframe) read_keyframe(i, p);
    else apply_box(entries_[i], p);
    read_rest(entries_[i], p);
    each(i + 1, p);
  }
}

void UndoHistory::touched() {
  // One count for every history there is: no two states of any histories share a number
  // unless one was copied from the other.
  static std::atomic<std::uint64_t> next{0};
  revision_ = ++next;
}

void UndoHistory::append(const UndoPosition& p) {
  const auto moves = static_cast<std::uint32_t>(std::max(p.moves, 0));
  Entry e{static_cast<std::uint16_t>(moves & 0xFFFF), static_cast<std::uint16_t>(moves >> 16),
          p.has_player ? small(p.player_x) : kNoPlayer, p.has_player ? small(p.player_y) : std::int16_t{0},
          kNoBoxMoved, 0, 0};
  // Usually one box moved or none; anything else, and every so often, the whole list is kept.
  bool keyframe = entries_.empty() || entries_.size() % kKeyframeEvery == 0 || p.boxes.size() > 0xFFF0;
  if (!keyframe) {
    const auto before = get(entries_.size());
    if (!before || before->boxes.size() != p.boxes.size()) {
      keyframe = true;
    } else {
      int moved = 0;
      for (std::size_t i = 0; i < p.boxes.size(); ++i) {
        const std::pair<int, int> kept{small(p.boxes[i].first), small(p.boxes[i].second)};
        if (kept == before->boxes[i]) continue;
        if (++moved > 1) break;
        e.box = static_cast<std::uint16_t>(i + 1);
        e.a = bits(kept.first);
        e.b = bits(kept.second);
      }
      keyframe = moved > 1;
    }
  }
  if (keyframe) {
    const std::size_t at = pool_.size();
    e.box = kKeyframe;
    e.a = static_cast<std::uint16_t>(at & 0xFFFF);
    e.b = static_cast<std::uint16_t>(at >> 16);
    const std::size_t count = std::min<std::size_t>(p.boxes.size(), 0xFFFF);
    push(pool_, static_cast<std::int16_t>(static_cast<std::uint16_t>(count)));
    for (std::size_t i = 0; i < count; ++i) {
      push(pool_, small(p.boxes[i].first));
      push(pool_, small(p.boxes[i].second));
    }
  }
  push(entries_, e);
}

void UndoHistory::set(std::size_t k, const UndoPosition& p) {
  if (k == 0) return;
  if (k <= entries_.size()) {
    // The keyframes of the dropped entries go with them.
    for (std::size_t i = k - 1; i < entries_.size(); ++i) {
      if (entries_[i].box == kKeyframe) {
        pool_.resize(static_cast<std::size_t>(entries_[i].a) | (static_cast<std::size_t>(entries_[i].b) << 16));
        break;
      }
    }
    entries_.resize(k - 1);
  }
  while (entries_.size() + 1 < k) append(p);  // a gap takes the same position
  append(p);
  touched();
}

void UndoHistory::clear() {
  entries_.clear();
  pool_.clear();
  touched();
}

std::size_t UndoHistory::bytes() const {
  return sizeof(*this) + entries_.capacity() * sizeof(Entry) + pool_.capacity() * sizeof(std::int16_t);
}

}  // namespace tv
