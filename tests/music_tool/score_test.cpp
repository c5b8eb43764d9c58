// The music tool's score reader, its module writer and its check. The tool is a separate
// program; its code is compiled in here so that the tests need no built binary.
#include "../../tools/music/score.cpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/module_player.h"
#include "support/temp_dir.h"

namespace {

// Two patterns, one played twice: three patterns of 64 rows in all.
const char* kScore =
    "# a test tune\n"
    "title \"tiny tune\"\n"
    "speed 5\n"
    "tempo 150\n"
    "sample 1 name=lead wave=pulse duty=25 cycle=32 volume=40\n"
    "sample 3 name=snare wave=noise length=100 decay=20 hold=2\n"
    "order 0 1 0\n"
    "pattern 0   # the tune\n"
    "00 C-2 01 ... | --- .. ... | --- .. ... | C#3 03 C20\n"
    "01 --- .. A01 | --- .. ... | --- .. ... | --- .. ...\n"
    "pattern 1\n"
    "63 B-3 01 ... | --- .. ... | --- .. ... | --- .. ...\n";

int word(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] << 8 | b[at + 1]; }

TEST(MusicScore, AScoreBecomesAModuleInTheClassicLayout) {
  const music::Score score = music::parse_score(kScore, "tiny.txt");
  const auto bytes = music::write_module(score);
  const std::size_t header = 20 + 31 * 30 + 2 + 128 + 4;
  ASSERT_EQ(bytes.size(), header + 2 * 1024 + 32 + 100);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 9), "tiny tune");
  // Sample 1 loops its one cycle whole; sample 3 plays once (loop length one word).
  EXPECT_EQ(word(bytes, 20 + 22), 16);
  EXPECT_EQ(bytes[20 + 25], 40);
  EXPECT_EQ(word(bytes, 20 + 28), 16);
  EXPECT_EQ(word(bytes, 20 + 2 * 30 + 22), 50);
  EXPECT_EQ(word(bytes, 20 + 2 * 30 + 28), 1);
  EXPECT_EQ(bytes[950], 3);  // song length
  EXPECT_EQ(bytes[952], 0);
  EXPECT_EQ(bytes[953], 1);
  EXPECT_EQ(bytes[954], 0);
  EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
  // Row 0: C-2 is period 428 with sample 1; speed and tempo ride in the first two cells
  // with no effect of their own.
  const std::size_t row0 = header;
  EXPECT_EQ(bytes[row0 + 0], 0x01);
  EXPECT_EQ(bytes[row0 + 1], 0xAC);
  EXPECT_EQ(bytes[row0 + 2], 0x1F);
  EXPECT_EQ(bytes[row0 + 3], 5);
  EXPECT_EQ(bytes[row0 + 4 + 2], 0x0F);
  EXPECT_EQ(bytes[row0 + 4 + 3], 150);
  EXPECT_EQ(bytes[row0 + 8 + 2], 0x00);
  EXPECT_EQ(bytes[row0 + 12 + 1], 202);  // C#3
  EXPECT_EQ(bytes[row0 + 12 + 2], 0x3C);
  EXPECT_EQ(bytes[row0 + 12 + 3], 0x20);
  // Pattern 1, row 63, channel 1: B-3 (period 113).
  EXPECT_EQ(bytes[header + 1024 + 63 * 16 + 1], 113);

  // The library plays it for exactly its rows: 192 rows of 5 ticks at 150 (2.5 / 150 s a tick).
  std::string error;
  auto player = rt::ModulePlayer::load(bytes, &error);
  ASSERT_NE(player, nullptr) << error;
  EXPECT_NEAR(player->duration_seconds(), 192 * 5 * 2.5 / 150, 1e-6);
}

TEST(MusicScore, WavesLoopWithoutAStepAndHitsEndInSilence) {
  music::Instrument tri;
  tri.wave = music::Wave::Triangle;
  tri.cycle = 32;
  const auto t = music::render_wave(tri);
  ASSERT_EQ(t.size(), 32u);
  EXPECT_LE(std::abs(t.front() - t.back()), 16);  // no larger than any step inside the cycle
  EXPECT_GT(*std::max_element(t.begin(), t.end()), 110);
  EXPECT_EQ(*std::max_element(t.begin(), t.end()), -*std::min_element(t.begin(), t.end()));

  music::Instrument pulse;
  pulse.duty = 25;
  const auto p = music::render_wave(pulse);
  EXPECT_EQ(std::count(p.begin(), p.end(), 127), 8);
  EXPECT_EQ(std::count(p.begin(), p.end(), -42), 24);  // its long side sits low enough to balance

  music::Instrument hit;
  hit.wave = music::Wave::Noise;
  hit.length = 2000;
  hit.decay = 300;
  const auto n = music::render_wave(hit);
  ASSERT_EQ(n.size(), 2000u);
  EXPECT_EQ(n[0], 0);
  EXPECT_EQ(n.back(), 0);
  EXPECT_GT(*std::max_element(n.begin(), n.begin() + 200), 40);
}

// A tone loops for as long as its note sounds, so its cycle must average zero (to within
// the rounding to 8 bits) or the whole mix rides off centre; its larger side still
// reaches the amplitude asked for.
TEST(MusicScore, EveryToneIsCentredOnZeroOverItsLoop) {
  struct Case { music::Wave wave; int duty; int cycle; int amplitude; };
  const Case cases[] = {
      {music::Wave::Pulse, 12, 32, 100}, {music::Wave::Pulse, 25, 32, 100}, {music::Wave::Pulse, 37, 32, 100},
      {music::Wave::Pulse, 50, 32, 100}, {music::Wave::Pulse, 75, 32, 100}, {music::Wave::Pulse, 12, 64, 70},
      {music::Wave::Pulse, 99, 32, 100},  {music::Wave::Triangle, 50, 64, 100}, {music::Wave::Saw, 50, 32, 80},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(k.wave) << " duty " << k.duty << " cycle " << k.cycle);
    music::Instrument in;
    in.wave = k.wave;
    in.duty = k.duty;
    in.cycle = k.cycle;
    in.amplitude = k.amplitude;
    const auto w = music::render_wave(in);
    ASSERT_EQ(w.size(), static_cast<std::size_t>(k.cycle));
    int sum = 0;
    for (std::int8_t v : w) sum += v;
    EXPECT_LE(2 * std::abs(sum), k.cycle);  // a mean of at most half a step
    const int reach = std::max<int>(*std::max_element(w.begin(), w.end()), -*std::min_element(w.begin(), w.end()));
    EXPECT_GE(reach, 127 * k.amplitude / 100 * 15 / 16);
    EXPECT_LE(reach, std::lround(127.0 * k.amplitude / 100));
  }
}

TEST(MusicScore, FaultsNameTheirLine) {
  struct Case { const char* what; std::string text; const char* message; };
  const std::string head = "title \"t\"\nsample 1 wave=pulse\n";
  const Case cases[] = {
      {"unknown line", head + "tempi 3\n", "t.txt:3: unknown line 'tempi'"},
      {"bad note", head + "order 0\npattern 0\n00 H-2 01 ... | --- .. ... | --- .. ... | --- .. ...\n", "t.txt:5: bad note 'H-2'"},
      {"note out of range", head + "order 0\npattern 0\n00 C-4 01 ... | --- .. ... | --- .. ... | --- .. ...\n", "t.txt:5: bad note 'C-4'"},
      {"three cells", head + "order 0\npattern 0\n00 C-2 01 ... | --- .. ... | --- .. ...\n", "t.txt:5: a row has 4 cells"},
      {"rows out of order", head + "order 0\npattern 0\n05 --- .. ... | --- .. ... | --- .. ... | --- .. ...\n03 --- .. ... | --- .. ... | --- .. ... | --- .. ...\n", "t.txt:6: row 3 out of order"},
      {"row 64", head + "order 0\npattern 0\n64 --- .. ... | --- .. ... | --- .. ... | --- .. ...\n", "t.txt:5: row 64"},
      {"bad effect", head + "order 0\npattern 0\n00 C-2 01 G00 | --- .. ... | --- .. ... | --- .. ...\n", "t.txt:5: bad effect 'G00'"},
      {"undefined sample", head + "order 0\npattern 0\n00 C-2 02 ... | --- .. ... | --- .. ... | --- .. ...\n", "plays sample 2, which is not defined"},
      {"order past patterns", head + "order 0 1\npattern 0\n", "order names missing pattern 1"},
      {"no order", head + "pattern 0\n", "no order list"},
      {"patterns skip", head + "order 0\npattern 1\n", "t.txt:4: patterns are numbered from 0"},
      {"odd cycle", "sample 1 wave=saw cycle=33\n", "t.txt:1: cycle must be even"},
      {"no wave", "sample 2 cycle=32\n", "t.txt:1: sample 2 has no wave"},
      {"unknown wave", "sample 2 wave=sine\n", "unknown wave 'sine'"},
      {"slot twice", "sample 2 wave=saw\nsample 2 wave=saw\n", "t.txt:2: sample 2 given twice"},
      {"volume", "sample 2 wave=saw volume=65\n", "volume out of 0..64"},
      {"long title", "title \"twenty-one characters\"\n", "title longer than 20"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    try {
      music::parse_score(k.text, "t.txt");
      ADD_FAILURE() << "accepted";
    } catch (const music::ScoreError& e) {
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
    }
  }
}

TEST(MusicScore, TheFirstRowPlayedNeedsRoomForSpeedAndTempo) {
  const std::string full = "sample 1 wave=saw\norder 0\npattern 0\n00 C-2 01 C10 | C-2 01 C10 | C-2 01 C10 | --- .. ...\n";
  EXPECT_THROW(music::write_module(music::parse_score(full, "t.txt")), music::ScoreError);
}

TEST(MusicScore, TheCheckFindsModulesThatDifferOrHaveNoScore) {
  test::TempDir scores, mods;
  std::ofstream(scores.path() / "tiny.txt") << kScore;
  std::ostringstream log;
  EXPECT_EQ(music::check(scores.path(), mods.path(), log), 1);  // not built yet
  EXPECT_NE(log.str().find("tiny.mod"), std::string::npos);
  ASSERT_EQ(music::build(scores.path(), mods.path(), log), 0);
  log.str("");
  EXPECT_EQ(music::check(scores.path(), mods.path(), log), 0) << log.str();

  std::string edited = kScore;
  edited.replace(edited.find("00 C-2"), 6, "00 D-2");
  std::ofstream(scores.path() / "tiny.txt") << edited;
  EXPECT_EQ(music::check(scores.path(), mods.path(), log), 1);
  ASSERT_EQ(music::build(scores.path(), mods.path(), log), 0);
  std::ofstream(mods.path() / "stray.mod") << "x";
  log.str("");
  EXPECT_EQ(music::check(scores.path(), mods.path(), log), 1);
  EXPECT_NE(log.str().find("stray.mod has no score"), std::string::npos);

  std::ofstream(scores.path() / "bad.txt") << "tempo 9\n";
  log.str("");
  EXPECT_EQ(music::build(scores.path(), mods.path(), log), 1);
  EXPECT_NE(log.str().find("bad.txt:1: tempo out of 32..255"), std::string::npos);
}

}  // namespace
