#include "shell/offered_keys.h"

#include "index/swiper.h"
#include "made/code_entry.h"
#include "input/input_mapping.h"
#include "play/solved.h"
#include "shell/controller.h"

namespace tv {
namespace {

using rt::Key;

const std::vector<Key> kIndexKeys = {Key::PageUp, Key::PageDown};
// While a code is typed: the key that plays it (a page shows the typing larger then).
const std::vector<Key> kCodeKeys = {Key::Return};
// Undo, restart, back to the index, music, hint, redo.
const std::vector<Key> kPuzzleKeys = {Key::Left, Key::Right, Key::Up, Key::Down, Key::F1,
                                      Key::F2,   Key::F3,    Key::F6, Key::F8,   Key::F9};
// Under the banner, the key that closes it: on the puzzle screen it chooses no scheme.
const std::vector<Key> kBannerKeys = {Key::Space};
// A made puzzle's banner also shares it.
const std::vector<Key> kMadeBannerKeys = {Key::Space, Key::F4};
const std::vector<Key> kNone;

}  // namespace

const std::vector<rt::Key>& offered_keys(controller& c) {
  if (!keys_answer(c.g())) return kNone;
  const std::string& screen = c.world().screen();
  // The page keys rest while a code is typed or the pad's highlight is on the made puzzles.
  if (screen == kScreenIndex) {
    if (c.world().exists<swiper>()) return kIndexKeys;
    return c.world().exists<code_entry>() ? kCodeKeys : kNone;
  }
  // Under the banner, only what closes it (and, for a made puzzle, its share).
  if (screen == kScreenPuzzle && !c.world().exists<solved>()) return kPuzzleKeys;
  if (screen == kScreenPuzzle) return c.mCurrentPuzzle == kMadePuzzle ? kMadeBannerKeys : kBannerKeys;
  return kNone;
}

void offer_keys(controller& c) {
  auto& offered = c.world().platform().offered_keys;
  const auto& keys = offered_keys(c);
  if (keys != offered) offered = keys;
}

}  // namespace tv
