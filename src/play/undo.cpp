#include "play/undo.h"

#include "play/pieces.h"
#include "shell/text_format.h"

namespace tv {
namespace {

constexpr std::size_t kHead = 4;      // "005|"
constexpr std::size_t kPerBox = 7;    // "271104|"
constexpr std::size_t kPlayer = 6;    // "223056"

// The number written in s[from, from + 3); -1 when those are not three digits.
int three_digits(const std::string& s, std::size_t from) {
  if (from + 3 > s.size()) return -1;
  int v = 0;
  for (std::size_t k = from; k < from + 3; ++k) {
    if (s[k] < '0' || s[k] > '9') return -1;
    v = v * 10 + (s[k] - '0');
  }
  return v;
}

void store(controller& c, int n, std::string entry) {
  if (c.mUndo_item.size() <= static_cast<std::size_t>(n)) c.mUndo_item.resize(static_cast<std::size_t>(n) + 1);
  c.mUndo_item[static_cast<std::size_t>(n)] = std::move(entry);
}

}  // namespace

std::string undo_getline(const controller& c) {
  const rt::World& w = c.world();
  const auto boxes = w.each<box>();
  std::string entry;
  entry.reserve(kHead + kPerBox * boxes.size() + kPlayer);
  entry += pad3(c.mCurrentMoves);
  entry += '|';
  for (const box* b : boxes) {
    entry += pad3(static_cast<long long>(b->x));
    entry += pad3(static_cast<long long>(b->y));
    entry += '|';
  }
  if (const player* p = w.first<player>()) {
    entry += pad3(static_cast<long long>(p->x));
    entry += pad3(static_cast<long long>(p->y));
  }
  return entry;
}

void undo_init(controller& c) {
  c.mUndo_N = 1;
  store(c, 1, undo_getline(c));
}

void undo_add(controller& c) {
  ++c.mUndo_N;
  store(c, c.mUndo_N, undo_getline(c));
}

void undo_undo_move(controller& c) {
  if (c.mUndo_N <= 1) return;
  rt::World& w = c.world();
  player* p = w.first<player>();
  const auto boxes = w.each<box>();
  // The history belongs to the board it was written on: with no figure (a puzzle that
  // was not found) or an entry that does not fit this board's boxes, nothing is touched.
  if (p == nullptr || static_cast<std::size_t>(c.mUndo_N - 1) >= c.mUndo_item.size()) return;
  const std::string& entry = c.mUndo_item[static_cast<std::size_t>(c.mUndo_N - 1)];
  if (entry.size() != kHead + kPerBox * boxes.size() + kPlayer) return;
  const int moves = three_digits(entry, 0);
  const int px = three_digits(entry, entry.size() - kPlayer);
  const int py = three_digits(entry, entry.size() - 3);
  if (moves < 0 || px < 0 || py < 0) return;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (three_digits(entry, kHead + kPerBox * i) < 0 || three_digits(entry, kHead + kPerBox * i + 3) < 0) return;
  }

  --c.mUndo_N;
  c.mCurrentMoves = moves;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    boxes[i]->x = three_digits(entry, kHead + kPerBox * i);
    boxes[i]->y = three_digits(entry, kHead + kPerBox * i + 3);
  }
  p->x = px;
  p->y = py;
}

}  // namespace tv
