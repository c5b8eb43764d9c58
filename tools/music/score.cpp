/*
 * Turns text scores into 4-channel tracker modules and compares modules on disk with what their
 * scores produce now. Text goes through parse_score into a Score, render_wave computes the sample
 * bytes of an instrument, and write_module lays out the file in memory. build writes that result
 * to disk, while check renders it again and compares the bytes, so the same score must give the
 * same output on each run. write_module indexes tables by note, slot and pattern number without
 * testing them: it relies on the bounds parse_score has enforced, and a Score made another way
 * must keep them too.
 */
#include "score.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace music {
namespace {

// The classic Amiga periods of three octaves, finetune 0.
constexpr std::array<int, 36> kPeriods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

constexpr const char* kNoteNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                         "F#", "G-", "G#", "A-", "A#", "B-"};

// Holds the position that error messages name. parse_score advances it line by line, and the
// parsing helpers take it by const reference, so they can report a fault but not move the
// position.
class Reader {
 public:
  Reader(const std::string& file, int line) : file_(file), line_(line) {}
  // Being noreturn lets a function such as parse_note end in a call to fail without returning a
  // value.
  [[noreturn]] void fail(const std::string& message) const {
    throw ScoreError(file_ + ":" + std::to_string(line_) + ": " + message);
  }
  void set_line(int line) { line_ = line; }

 private:
  std::string file_;
  int line_;
};

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Accepts a token only if the whole of it is a decimal number. stoi throws when there are no
// digits or the value overflows, and the count of used characters catches a tail such as "12x".
// Signs are accepted, so callers check the range themselves.
int to_int(const std::string& text, const Reader& r, const std::string& what) {
  if (text.empty()) r.fail("missing " + what);
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used, 10);
  } catch (const std::exception&) {
    r.fail("bad " + what + " '" + text + "'");
  }
  if (used != text.size()) r.fail("bad " + what + " '" + text + "'");
  return value;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Builds the value from left to right: "2F" gives 2, then 2 * 16 + 15 = 47. parse_cell passes two
// digits, which keeps the result in 0..255.
int parse_hex(const std::string& text, const Reader& r, const std::string& what) {
  int value = 0;
  for (char c : text) {
    const int d = hex_digit(c);
    if (d < 0) r.fail("bad " + what + " '" + text + "'");
    value = value * 16 + d;
  }
  return value;
}

// Gives an index into kPeriods, or -1 for no note. "F#2" matches name 6 in octave 2, so (2 - 1) *
// 12 + 6 = 18, whose period is 302. Names must match exactly, including upper case.
int parse_note(const std::string& text, const Reader& r) {
  if (text == "---") return -1;
  if (text.size() == 3) {
    const std::string name = text.substr(0, 2);
    for (int i = 0; i < 12; ++i) {
      if (name == kNoteNames[i] && text[2] >= '1' && text[2] <= '3') return (text[2] - '1') * 12 + i;
    }
  }
  r.fail("bad note '" + text + "' (C-1 .. B-3 or ---)");
}

// One cell: "C-2 01 A04", "--- .. ...", a note with no instrument "E-2 .. ...".
Cell parse_cell(const std::string& text, const Reader& r) {
  const auto w = words(text);
  // Empty fields still have to be written as dots, because the cell is split on blanks and the
  // position of a word decides its meaning.
  if (w.size() != 3) r.fail("a cell is 'NOTE INSTRUMENT EFFECT', got '" + text + "'");
  Cell cell;
  cell.note = parse_note(w[0], r);
  if (w[1] != "..") {
    if (w[1].size() != 2) r.fail("bad instrument '" + w[1] + "'");
    cell.instrument = to_int(w[1], r, "instrument");
    // "00" is refused here, since 0 is how a Cell records that no instrument was given.
    if (cell.instrument < 1 || cell.instrument > kSampleSlots) r.fail("instrument out of 01..31");
  }
  if (w[2] != "...") {
    // The first digit is the effect and the other two its parameter: "A04" gives effect 10,
    // parameter 4. "000" yields the same cell as "...".
    if (w[2].size() != 3 || hex_digit(w[2][0]) < 0) r.fail("bad effect '" + w[2] + "'");
    cell.effect = hex_digit(w[2][0]);
    cell.param = parse_hex(w[2].substr(1), r, "effect");
  }
  return cell;
}

Wave parse_wave(const std::string& name, const Reader& r) {
  static const std::map<std::string, Wave> waves = {{"pulse", Wave::Pulse},
                                                    {"triangle", Wave::Triangle},
                                                    {"saw", Wave::Saw},
                                                    {"noise", Wave::Noise},
                                                    {"kick", Wave::Kick}};
  auto it = waves.find(name);
  if (it == waves.end()) r.fail("unknown wave '" + name + "' (pulse, triangle, saw, noise, kick)");
  return it->second;
}

// Reads the words after "sample": the slot, then key=value pairs in any order. A key left out
// keeps the default from Instrument, and a repeated key takes its last value. Because the line was
// split on blanks, a name cannot contain one.
Instrument parse_instrument(const std::vector<std::string>& w, const Reader& r) {
  if (w.size() < 2) r.fail("sample needs a slot number");
  Instrument in;
  in.slot = to_int(w[1], r, "sample slot");
  if (in.slot < 1 || in.slot > kSampleSlots) r.fail("sample slot out of 1..31");
  bool has_wave = false;
  for (std::size_t i = 2; i < w.size(); ++i) {
    const auto eq = w[i].find('=');
    if (eq == std::string::npos) r.fail("expected key=value, got '" + w[i] + "'");
    const std::string key = w[i].substr(0, eq);
    const std::string value = w[i].substr(eq + 1);
    if (key == "name") in.name = value;
    else if (key == "wave") { in.wave = parse_wave(value, r); has_wave = true; }
    else if (key == "cycle") in.cycle = to_int(value, r, key);
    else if (key == "duty") in.duty = to_int(value, r, key);
    else if (key == "length") in.length = to_int(value, r, key);
    else if (key == "decay") in.decay = to_int(value, r, key);
    else if (key == "hold") in.hold = to_int(value, r, key);
    else if (key == "amplitude") in.amplitude = to_int(value, r, key);
    else if (key == "volume") in.volume = to_int(value, r, key);
    else if (key == "seed") in.seed = to_int(value, r, key);
    else r.fail("unknown sample key '" + key + "'");
  }
  // The range checks wait until all pairs are read, because which of them apply depends on the
  // wave, and that may be the last key on the line.
  if (!has_wave) r.fail("sample " + std::to_string(in.slot) + " has no wave");
  if (in.name.size() > 22) r.fail("sample name longer than 22 characters");
  const bool hit = in.wave == Wave::Noise || in.wave == Wave::Kick;
  // Sizes must be even because the module header counts samples in words of two bytes.
  if (!hit && (in.cycle < 2 || in.cycle > 512 || in.cycle % 2 != 0)) r.fail("cycle must be even, 2..512");
  // The default length of 0 fails this test, so a noise or kick must state its length. The minimum
  // of 2 also guarantees the two bytes that render_wave sets to zero.
  if (hit && (in.length < 2 || in.length > 65534 || in.length % 2 != 0)) r.fail("length must be even, 2..65534");
  if (in.duty < 1 || in.duty > 99) r.fail("duty out of 1..99");
  if (in.decay < 0) r.fail("decay must not be negative");
  if (in.hold < 1 || in.hold > 64) r.fail("hold out of 1..64");
  if (in.amplitude < 1 || in.amplitude > 100) r.fail("amplitude out of 1..100");
  if (in.volume < 0 || in.volume > 64) r.fail("volume out of 0..64");
  return in;
}

}  // namespace

// Goes through the text once, sending each line either to the open pattern or to a keyword, then
// checks what can only be known at the end. The first fault throws, so a caller never receives a
// partly read score.
Score parse_score(const std::string& text, const std::string& file_name) {
  Score score;
  Reader r(file_name, 0);
  std::istringstream in(text);
  std::string line;
  int line_no = 0;
  // Points at the pattern that is taking rows, or is null. It points into score.patterns, which
  // may move when it grows, so it is set again right after each emplace_back.
  Pattern* pattern = nullptr;
  int next_row = 0;
  std::set<int> slots;
  bool has_order = false;
  while (std::getline(in, line)) {
    ++line_no;
    r.set_line(line_no);
    // load_score opens files in binary mode, so Windows line ends arrive with their carriage
    // return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A comment starts with '#' at the line's start or after a blank; "C#2" is a note.
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
        line.erase(i);
        break;
      }
    }
    const auto w = words(line);
    if (w.empty()) continue;
    const std::string& key = w[0];
    // A line with a bar counts as a row only while a pattern is open; a sample or order line
    // closes it.
    if (pattern && line.find('|') != std::string::npos) {
      // "RR cell | cell | cell | cell", RR the row in decimal; rows left out stay empty.
      const int row = to_int(w[0], r, "row number");
      // Since next_row is one past the last row read, this refuses repeated and backward rows as
      // well as negative ones. Gaps are fine: after row 4, row 8 is accepted and rows 5 to 7 keep
      // their default cells.
      if (row < next_row || row >= kRows) r.fail("row " + std::to_string(row) + " out of order or past 63");
      std::string rest = line.substr(line.find(w[0]) + w[0].size());
      std::vector<std::string> cells;
      std::size_t start = 0;
      // Three bars give four pieces, the last one running to the end of the line. An empty piece
      // is kept, so it still counts as a cell and then fails in parse_cell.
      while (true) {
        const auto bar = rest.find('|', start);
        cells.push_back(rest.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
      if (cells.size() != kChannels) r.fail("a row has 4 cells separated by '|'");
      for (int c = 0; c < kChannels; ++c) (*pattern)[row][c] = parse_cell(cells[c], r);
      next_row = row + 1;
      continue;
    }
    if (key == "title") {
      // The title is cut from the line itself, not from the split words, so its inner spacing
      // survives.
      const auto q1 = line.find('"');
      const auto q2 = line.rfind('"');
      if (q1 == std::string::npos || q2 == q1) r.fail("title is written in double quotes");
      score.title = line.substr(q1 + 1, q2 - q1 - 1);
      if (score.title.size() > 20) r.fail("title longer than 20 characters");
    } else if (key == "speed") {
      if (w.size() != 2) r.fail("speed takes one number");
      score.speed = to_int(w[1], r, "speed");
      // Speed and tempo are later written with the same effect number, and players tell them apart
      // by value: below 32 is a speed, 32 and up a tempo. These two ranges must therefore not
      // overlap.
      if (score.speed < 1 || score.speed > 31) r.fail("speed out of 1..31");
    } else if (key == "tempo") {
      if (w.size() != 2) r.fail("tempo takes one number");
      score.tempo = to_int(w[1], r, "tempo");
      if (score.tempo < 32 || score.tempo > 255) r.fail("tempo out of 32..255");
    } else if (key == "sample") {
      Instrument inst = parse_instrument(w, r);
      if (!slots.insert(inst.slot).second) r.fail("sample " + std::to_string(inst.slot) + " given twice");
      score.instruments.push_back(inst);
      pattern = nullptr;
    } else if (key == "order") {
      // Several order lines add up to one list. The numbers are not checked yet, because the
      // patterns they name may come later in the text.
      for (std::size_t i = 1; i < w.size(); ++i) score.order.push_back(to_int(w[i], r, "pattern number"));
      has_order = true;
      pattern = nullptr;
    } else if (key == "pattern") {
      if (w.size() != 2) r.fail("pattern takes its number");
      const int n = to_int(w[1], r, "pattern number");
      // Requiring the numbers in turn makes a pattern's number equal to its index in
      // score.patterns, which the order list depends on.
      if (n != static_cast<int>(score.patterns.size())) {
        r.fail("patterns are numbered from 0 in turn; expected " + std::to_string(score.patterns.size()));
      }
      if (n >= 64) r.fail("at most 64 patterns");
      score.patterns.emplace_back();
      pattern = &score.patterns.back();
      next_row = 0;
    } else {
      r.fail("unknown line '" + key + "'");
    }
  }
  // The checks below concern the whole score, so their messages carry the number of the last line
  // and not of the line that caused the fault.
  r.set_line(line_no);
  if (!has_order || score.order.empty()) r.fail("no order list");
  if (score.order.size() > 128) r.fail("order list longer than 128");
  for (int p : score.order) {
    if (p < 0 || p >= static_cast<int>(score.patterns.size())) r.fail("order names missing pattern " + std::to_string(p));
  }
  for (const Pattern& p : score.patterns) {
    for (const Row& row : p) {
      for (const Cell& cell : row) {
        // Samples may be defined after the patterns that play them, which is why this test waits
        // until all slots are known.
        if (cell.instrument != 0 && !slots.count(cell.instrument)) {
          r.fail("a pattern plays sample " + std::to_string(cell.instrument) + ", which is not defined");
        }
      }
    }
  }
  std::sort(score.instruments.begin(), score.instruments.end(),
            [](const Instrument& a, const Instrument& b) { return a.slot < b.slot; });
  return score;
}

// A file that cannot be opened is reported with its full path, while faults in its text carry only
// the file name and line.
Score load_score(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScoreError(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return parse_score(text.str(), path.filename().string());
}

std::vector<std::int8_t> render_wave(const Instrument& in) {
  // Each wave is worked out at full scale (-1..1), then brought to 8 bits.
  std::vector<double> wave;
  switch (in.wave) {
    case Wave::Pulse: {
      // Integer division could give 0 for a short cycle, as with cycle 2 and duty 10, so at least
      // one sample is high. As duty stops at 99, at least one stays low too.
      const int high = std::max(1, in.cycle * in.duty / 100);
      for (int i = 0; i < in.cycle; ++i) wave.push_back(i < high ? 1.0 : -1.0);
      break;
    }
    case Wave::Triangle:
      // Starts at zero and rises, so the loop joins without a step.
      for (int i = 0; i < in.cycle; ++i) {
        // Samples are taken at the middle of each step, which keeps the two halves symmetric: a
        // cycle of 4 gives 0.5, 0.5, -0.5, -0.5.
        const double phase = (i + 0.5) / in.cycle;
        wave.push_back(phase < 0.25 ? phase * 4 : phase < 0.75 ? 2 - phase * 4 : phase * 4 - 4);
      }
      break;
    case Wave::Saw:
      for (int i = 0; i < in.cycle; ++i) wave.push_back(1.0 - 2.0 * (i + 0.5) / in.cycle);
      break;
    case Wave::Noise: {
      // A small linear-feedback register, the way sound chips make noise.
      std::uint32_t lfsr = static_cast<std::uint32_t>(in.seed) * 2654435761u | 1u;
      double value = 0;
      for (int i = 0; i < in.length; ++i) {
        if (i % in.hold == 0) {
          lfsr ^= lfsr << 13;
          lfsr ^= lfsr >> 17;
          lfsr ^= lfsr << 5;
          // Takes 16 bits of the register and maps 0..65535 onto -1..1.
          value = ((lfsr >> 8) & 0xFFFF) / 32767.5 - 1.0;
        }
        const double env = in.decay > 0 ? std::exp(-static_cast<double>(i) / in.decay) : 1.0;
        // The factor stays at 1 until fewer than 64 samples are left, then falls evenly; at the
        // last sample it is 1/64.
        const double fade = std::min(1.0, (in.length - i) / 64.0);  // ends at silence
        wave.push_back(value * env * fade);
      }
      break;
    }
    case Wave::Kick: {
      // A triangle whose pitch falls fast: a drum's thump.
      double phase = 0;
      for (int i = 0; i < in.length; ++i) {
        const double t = static_cast<double>(i) / in.length;
        // The cycle grows from its given length to almost six times that: 100 samples at the
        // start, 350 halfway.
        const double cycle = in.cycle * (1.0 + 5.0 * t);  // samples per cycle grow
        phase += 1.0 / cycle;
        const double p = phase - std::floor(phase);
        const double tri = p < 0.25 ? p * 4 : p < 0.75 ? 2 - p * 4 : p * 4 - 4;
        const double env = in.decay > 0 ? std::exp(-static_cast<double>(i) / in.decay) : 1.0;
        const double fade = std::min(1.0, (in.length - i) / 64.0);
        wave.push_back(tri * env * fade);
      }
      break;
    }
  }
  const bool hit = in.wave == Wave::Noise || in.wave == Wave::Kick;
  if (!hit) {
    // A tone's cycle loops for as long as the note sounds, so whatever it averages to is
    // a standing offset: it buys no loudness, takes headroom from the mix and clicks
    // wherever a note starts or is cut. Take it away, and shrink the wave only if its
    // larger side then passes full scale (a narrow pulse: its short side reaches the top).
    double mean = 0;
    for (double v : wave) mean += v;
    mean /= static_cast<double>(wave.size());
    double reach = 0;
    for (double& v : wave) {
      v -= mean;
      reach = std::max(reach, std::abs(v));
    }
    // With cycle 32 and duty 25, 8 samples are high and 24 low, so the mean is -0.5 and the sides
    // move to 1.5 and -0.5. Dividing by 1.5 gives 1 and -0.33, or 127 and -42 at full amplitude.
    // Waves already within range are not made louder.
    if (reach > 1.0) {
      for (double& v : wave) v /= reach;
    }
  }
  const double peak = 127.0 * in.amplitude / 100.0;
  std::vector<std::int8_t> out;
  out.reserve(wave.size());
  // The clamp keeps the rounded value within -127..127, so the cast to 8 bits cannot wrap.
  for (double v : wave) out.push_back(static_cast<std::int8_t>(std::lround(std::clamp(v, -1.0, 1.0) * peak)));
  if (hit) {
    // One-shot samples start with two silent bytes, as the old players expect: once a hit
    // has played, they are the loop, so it rests at zero.
    out[0] = 0;
    out[1] = 0;
  }
  return out;
}

// Builds the module front to back in one buffer. Headers come before the sample data but need its
// length, so the waves are rendered first.
std::vector<std::uint8_t> write_module(const Score& score) {
  std::vector<std::uint8_t> out;
  // Words in a module are stored high byte first, whatever the machine running the tool uses.
  auto put16 = [&](int v) {
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  };
  // Fields have a fixed width: short text is filled up with zero bytes and longer text is cut.
  auto put_text = [&](const std::string& text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  };
  put_text(score.title, 20);

  // Indexed by slot minus one. A slot without an instrument stays empty and adds no sample bytes
  // at the end.
  std::vector<std::vector<std::int8_t>> samples(kSampleSlots);
  for (const Instrument& in : score.instruments) samples[in.slot - 1] = render_wave(in);
  for (int s = 0; s < kSampleSlots; ++s) {
    const Instrument* in = nullptr;
    for (const Instrument& i : score.instruments) if (i.slot == s + 1) in = &i;
    if (!in) {
      // An unused slot still takes a full header of 30 bytes, because the parts that follow are
      // found by fixed offsets.
      put_text("", 22);
      put16(0);
      out.push_back(0);
      out.push_back(0);
      put16(0);
      put16(1);
      continue;
    }
    // Lengths are even, so halving loses nothing: a 32-sample cycle is 16 words.
    const int words_long = static_cast<int>(samples[s].size() / 2);
    put_text(in->name, 22);
    put16(words_long);
    out.push_back(0);  // finetune
    out.push_back(static_cast<std::uint8_t>(in->volume));
    const bool tone = in->wave == Wave::Pulse || in->wave == Wave::Triangle || in->wave == Wave::Saw;
    put16(0);
    // A tone loops over its whole length. A hit gets a one-word loop at the start, which is the
    // pair of zero bytes render_wave put there.
    put16(tone ? words_long : 1);
  }
  out.push_back(static_cast<std::uint8_t>(score.order.size()));
  out.push_back(127);
  // The table always takes 128 bytes; entries past the count in front of it are zero.
  for (int i = 0; i < 128; ++i) {
    out.push_back(i < static_cast<int>(score.order.size()) ? static_cast<std::uint8_t>(score.order[i]) : 0);
  }
  // The parts before this tag add up to 20 + 31 * 30 + 2 + 128 = 1080 bytes, the offset at which
  // players look for it.
  put_text("M.K.", 4);

  // The speed and tempo ride on the first row the song plays, in cells with no effect
  // of their own, so every pass of the loop starts at the same pace.
  std::vector<Pattern> patterns = score.patterns;
  {
    // Changes the local copy, so the caller's score keeps its cells. The row belongs to the first
    // pattern in the order list, which need not be pattern 0.
    Row& first = patterns[score.order.front()][0];
    std::vector<Cell*> free_cells;
    // A cell with a note still counts as free, since only its effect and parameter are replaced.
    for (Cell& cell : first) if (cell.effect == 0 && cell.param == 0) free_cells.push_back(&cell);
    if (free_cells.size() < 2) {
      throw ScoreError(score.title + ": the first row played needs two cells with no effect for speed and tempo");
    }
    free_cells[0]->effect = 0xF;
    free_cells[0]->param = score.speed;
    free_cells[1]->effect = 0xF;
    free_cells[1]->param = score.tempo;
  }
  int last = 0;
  // The format has no pattern count; players take it from the highest number in the order list.
  // With order 0, 2 and four patterns, 0 to 2 are written, including the unplayed 1, and 3 is left
  // out.
  for (int p : score.order) last = std::max(last, p);
  for (int p = 0; p <= last; ++p) {
    for (const Row& row : patterns[p]) {
      for (const Cell& cell : row) {
        const int period = cell.note >= 0 ? kPeriods[cell.note] : 0;
        // A cell packs into four bytes, with the instrument number split between the first and
        // third. Instrument 17 playing C-2 (period 428, hex 1AC) with effect A04 becomes 11 AC 1A
        // 04.
        out.push_back(static_cast<std::uint8_t>((cell.instrument & 0xF0) | ((period >> 8) & 0x0F)));
        out.push_back(static_cast<std::uint8_t>(period & 0xFF));
        out.push_back(static_cast<std::uint8_t>(((cell.instrument & 0x0F) << 4) | (cell.effect & 0x0F)));
        out.push_back(static_cast<std::uint8_t>(cell.param));
      }
    }
  }
  // Sample data has no markers between slots, so it must follow in header order and match the
  // lengths given there.
  for (const auto& s : samples) {
    for (std::int8_t v : s) out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

namespace {

std::vector<std::filesystem::path> score_files(const std::filesystem::path& scores) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(scores)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  // Directory iteration has no set order, so sorting keeps the log the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file reads as empty, which can never equal a module with its fixed header, so check
  // reports it as a difference.
  if (!in) return {};
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Stops at the first fault and returns 1; modules written before that remain in place.
int build(const std::filesystem::path& scores, const std::filesystem::path& out, std::ostream& log) {
  try {
    std::filesystem::create_directories(out);
    for (const auto& file : score_files(scores)) {
      const auto bytes = write_module(load_score(file));
      const auto target = out / (file.stem().string() + ".mod");
      std::ofstream o(target, std::ios::binary);
      o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!o) {
        log << target.string() << ": cannot be written\n";
        return 1;
      }
      log << "wrote " << target.string() << " (" << bytes.size() << " bytes)\n";
    }
  } catch (const std::exception& e) {
    log << e.what() << "\n";
    return 1;
  }
  return 0;
}

// Writes only to the log. Differences are counted and the loop goes on, so one run lists them all,
// but an exception, such as a fault in a score, ends the run at once.
int check(const std::filesystem::path& scores, const std::filesystem::path& out, std::ostream& log) {
  int faults = 0;
  try {
    std::set<std::string> expected;
    for (const auto& file : score_files(scores)) {
      const std::string name = file.stem().string() + ".mod";
      expected.insert(name);
      if (write_module(load_score(file)) != read_bytes(out / name)) {
        log << (out / name).string() << " differs from its score or is missing\n";
        ++faults;
      }
    }
    // Iterating over a directory that does not exist would throw. In that case the loop above has
    // already reported each score's module as missing.
    if (std::filesystem::is_directory(out)) {
      for (const auto& entry : std::filesystem::directory_iterator(out)) {
        // Finds modules left behind after their score was removed or renamed.
        if (entry.path().extension() == ".mod" && !expected.count(entry.path().filename().string())) {
          log << entry.path().string() << " has no score\n";
          ++faults;
        }
      }
    }
  } catch (const std::exception& e) {
    log << e.what() << "\n";
    return 1;
  }
  return faults == 0 ? 0 : 1;
}

}  // namespace music
