// The headless backend's clipboard and date, which tests and replays stand on: what the
// game shares lands on it, a paste the game asks for comes in the next frame (once), and
// it has no date unless given one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/headless/headless.h"

namespace {

// Asks for a paste in the frame given, and notes each frame's pasted text.
class Paster : public rt::Instance {
 public:
  Paster(std::vector<std::string>& seen, std::uint64_t ask_at) : seen_(seen), ask_at_(ask_at) {}
  const char* kind() const override { return "paster"; }
  void on_step() override {
    seen_.push_back(world().input().pasted);
    if (world().frame() == ask_at_) world().platform().ask_paste();
  }

 private:
  std::vector<std::string>& seen_;
  std::uint64_t ask_at_;
};

TEST(HeadlessClipboard, SharedTextLandsThereAndAPasteAskedForComesNextFrameOnce) {
  std::vector<std::string> seen;
  rt::Headless h(rt::Assets{}, rt::Storage{}, rt::Platform{});
  EXPECT_FALSE(h.world().platform().today());
  h.start([&](rt::World& w) { w.create<Paster>(0, 0, seen, 2); });  // asked in the second frame
  h.world().platform().share({"a line", "play=X"});
  EXPECT_EQ(h.clipboard(), "a line");
  EXPECT_EQ(h.world().platform().last_shared->fragment, "play=X");
  h.run(5);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen, (std::vector<std::string>{"", "", "a line", "", ""}));
}

TEST(HeadlessClipboard, APlatformsOwnSinksAndDateAreKept) {
  std::vector<std::string> shared;
  int asked = 0;
  rt::Platform p;
  p.share_sink = [&](const rt::SharedText& s) { shared.push_back(s.text); };
  p.paste_sink = [&] { ++asked; };
  p.utc_today = [] { return std::optional<rt::CalendarDate>(rt::CalendarDate{2027, 1, 4}); };
  rt::Headless h(rt::Assets{}, rt::Storage{}, std::move(p));
  h.world().platform().share({"x", ""});
  h.world().platform().ask_paste();
  EXPECT_EQ(shared, std::vector<std::string>{"x"});
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(h.clipboard());
  EXPECT_EQ(h.world().platform().today(), (rt::CalendarDate{2027, 1, 4}));
}

}  // namespace
