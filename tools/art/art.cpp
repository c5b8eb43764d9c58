/*
 * Turns text pixel maps into image strips, then writes them as PNGs, compares them with the PNGs
 * on disk or lays them out on one sheet. Each source is parsed and checked into an ImageSource
 * first, so the drawing code can index without checks of its own. load_sources then renders in a
 * fixed order: bare hand-drawn shapes, recoloured images made from those, and last the enlarged
 * images, which start from finished pictures. A fault in a source travels as a SourceError up to
 * the command, which logs it and returns 2. build and check share bytes_of and sprite_list, so
 * both work from the same expected output.
 */
#include "art.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace art {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPaletteFile = "palette.txt";

// Binary mode leaves line ends alone on every platform, so the CR of a CRLF file is removed by
// hand. Other trailing blanks stay, because they count in frame rows and in "chars".
std::vector<std::string> read_lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SourceError(file.string() + ": cannot read");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// Only a '#' that comes first on its line starts a comment. Frame rows are not passed through this
// test, so '#' can also be a drawing character.
bool is_blank_or_comment(const std::string& line) {
  auto first = line.find_first_not_of(" \t");
  return first == std::string::npos || line[first] == '#';
}

// std::stoi accepts a number with text behind it: "12px" gives 12 with used == 2, and only the
// comparison with the text's size rejects it. No digits or an overflow make it throw, which
// becomes used = 0, so each failure ends in the same message.
int to_int(const std::string& text, int lo, int hi, const std::string& what) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < lo || value > hi)
    throw std::invalid_argument(what + " must be a whole number from " + std::to_string(lo) + " to " +
                                std::to_string(hi) + ", not \"" + text + "\"");
  return value;
}

// True for an empty string as well, so parse_colour also tests the length. The lambda takes
// unsigned char because isxdigit is undefined for negative values.
bool is_hex(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// One image as its source describes it, before rendering.
struct ImageSource {
  fs::path file;
  std::string name;
  // Sizes are in finished pixels, not map characters. Zero in frame_w, frame_h or frames means
  // that the line was not seen, as the parser accepts nothing below 1.
  int frame_w = 0, frame_h = 0, frames = 0, scale = 1;
  // Kept apart from chars so that a "chars" line with an empty string still has its length checked
  // against the frames.
  bool has_chars = false;
  std::string chars;
  std::map<char, Rgba> colours;
  bool has_outline = false, has_shadow = false;
  Rgba outline, shadow;
  std::string derive;  // name of the image whose shapes this one recolours
  int shift_x = 0, shift_y = 0;
  std::vector<Rgba> gradient;  // one colour per pixel row (derived images)
  // An enlarged image: a part of a finished image, every pixel made zoom x zoom, at the
  // shift, over a backdrop (or clear).
  std::string enlarge;
  int zoom = 1;
  int part_x = 0, part_y = 0, part_w = 0, part_h = 0;  // 0 wide: the whole image
  bool has_backdrop = false;
  Rgba backdrop;
  struct Frame {
    std::string label;
    // The 1-based number of the "frame" line, for faults that show only once the whole file has
    // been read.
    int line = 0;
    std::vector<std::string> rows;
  };
  std::vector<Frame> frame_list;
};

// Throws SourceError, which is not a std::invalid_argument, so the catch blocks of the two readers
// let it pass and the position is not put in front twice.
[[noreturn]] void fail(const fs::path& file, int line, const std::string& message) {
  throw SourceError(file.filename().string() + ":" + std::to_string(line) + ": " + message);
}

Palette read_palette(const fs::path& file) {
  Palette names;
  auto lines = read_lines(file);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (is_blank_or_comment(lines[i])) continue;
    auto w = words_of(lines[i]);
    int line = static_cast<int>(i) + 1;
    if (w.size() != 2) fail(file, line, "expected \"NAME rrggbb\"");
    // parse_colour looks for names before hex values, so a colour named "ffeedd" would hide the
    // real value. Short words made of hex digits, such as "add", are refused too.
    if (is_hex(w[0])) fail(file, line, "a colour name cannot look like a hex value: " + w[0]);
    if (names.count(w[0])) fail(file, line, "colour \"" + w[0] + "\" named twice");
    try {
      // The map is passed while it is being filled, so a colour can refer to a name on an earlier
      // line. The right side is evaluated first, so a name that refers to itself is reported as
      // unknown.
      names[w[0]] = parse_colour(w[1], names);
    } catch (const std::invalid_argument& e) {
      fail(file, line, e.what());
    }
  }
  return names;
}

// Works in two phases: the loop reads keyword by keyword, then the checks that need the whole file
// run. The cursor i is shared with the frame branch, which moves it over its rows, so line_no()
// follows the line being read.
ImageSource read_image_source(const fs::path& file, const Palette& names) {
  ImageSource s;
  s.file = file;
  auto lines = read_lines(file);
  std::size_t i = 0;
  auto line_no = [&] { return static_cast<int>(i) + 1; };
  // n counts the keyword too: need(w, 3) asks for two values, and the message prints n - 1.
  auto need = [&](const std::vector<std::string>& w, std::size_t n) {
    if (w.size() != n) fail(file, line_no(), "\"" + w[0] + "\" takes " + std::to_string(n - 1) + " value(s)");
  };
  for (; i < lines.size(); ++i) {
    const std::string& text = lines[i];
    if (is_blank_or_comment(text)) continue;
    auto w = words_of(text);
    const std::string& key = w[0];
    try {
      if (key != "image" && s.name.empty()) fail(file, line_no(), "the first line must be \"image NAME\"");
      if (key == "image") {
        need(w, 2);
        if (!s.name.empty()) fail(file, line_no(), "one image per file");
        s.name = w[1];
      } else if (key == "size") {
        need(w, 3);
        s.frame_w = to_int(w[1], 1, 4096, "width");
        s.frame_h = to_int(w[2], 1, 4096, "height");
      } else if (key == "frames") {
        need(w, 2);
        s.frames = to_int(w[1], 1, 256, "frames");
      } else if (key == "scale") {
        need(w, 2);
        s.scale = to_int(w[1], 1, 16, "scale");
      } else if (key == "chars") {
        // Everything after "chars " verbatim, so a blank can be one of them.
        auto at = text.find("chars") + 5;
        if (at >= text.size() || text[at] != ' ') fail(file, line_no(), "\"chars\" needs a string");
        s.has_chars = true;
        s.chars = text.substr(at + 1);
      } else if (key == "colour") {
        // "colour C VALUE"; C is one character, taken from its exact place.
        auto at = text.find("colour") + 6;
        // The space, the character and the next space stand at at, at + 1 and at + 2. The
        // character may itself be a blank: "colour", three spaces and "ff0000" give the blank a
        // colour.
        if (at + 2 >= text.size() || text[at] != ' ') fail(file, line_no(), "expected \"colour C VALUE\"");
        char c = text[at + 1];
        auto rest = words_of(text.substr(at + 2));
        if (rest.size() != 1 || text[at + 2] != ' ') fail(file, line_no(), "expected \"colour C VALUE\"");
        if (s.colours.count(c)) fail(file, line_no(), std::string("character '") + c + "' given twice");
        s.colours[c] = parse_colour(rest[0], names);
      } else if (key == "outline") {
        need(w, 2);
        s.has_outline = true;
        s.outline = parse_colour(w[1], names);
      } else if (key == "shadow") {
        need(w, 2);
        s.has_shadow = true;
        s.shadow = parse_colour(w[1], names);
      } else if (key == "derive") {
        need(w, 2);
        s.derive = w[1];
      } else if (key == "shift") {
        need(w, 3);
        s.shift_x = to_int(w[1], -4096, 4096, "shift");
        s.shift_y = to_int(w[2], -4096, 4096, "shift");
      } else if (key == "enlarge") {
        // "enlarge NAME ZOOM" or "enlarge NAME ZOOM X Y W H" for a part of NAME.
        if (w.size() != 3 && w.size() != 7) fail(file, line_no(), "expected \"enlarge NAME ZOOM [X Y W H]\"");
        s.enlarge = w[1];
        s.zoom = to_int(w[2], 1, 64, "zoom");
        if (w.size() == 7) {
          s.part_x = to_int(w[3], 0, 4096, "x");
          s.part_y = to_int(w[4], 0, 4096, "y");
          // At least 1, because part_w == 0 is how enlarge() recognises that the whole image is
          // wanted.
          s.part_w = to_int(w[5], 1, 4096, "width");
          s.part_h = to_int(w[6], 1, 4096, "height");
        }
      } else if (key == "backdrop") {
        need(w, 2);
        s.has_backdrop = true;
        s.backdrop = parse_colour(w[1], names);
      } else if (key == "gradient") {
        if (w.size() < 2) fail(file, line_no(), "\"gradient\" needs colours");
        for (std::size_t k = 1; k < w.size(); ++k) s.gradient.push_back(parse_colour(w[k], names));
      } else if (key == "frame") {
        if (s.frame_w == 0) fail(file, line_no(), "\"size\" must come before the first frame");
        // A map character covers scale x scale pixels: size 48 32 with scale 4 means 8 rows of 12
        // characters. A remainder would leave pixels without a character.
        if (s.frame_w % s.scale || s.frame_h % s.scale)
          fail(file, line_no(), "the size must be a multiple of the scale");
        ImageSource::Frame f;
        f.line = line_no();
        auto at = text.find("frame") + 5;
        f.label = at < text.size() ? text.substr(at + 1) : "";
        int rows = s.frame_h / s.scale;
        auto cols = static_cast<std::size_t>(s.frame_w / s.scale);
        // Rows are taken as they stand, with blanks and a leading '#' kept. The cursor stops on
        // the last row and the outer loop steps past it.
        for (int r = 0; r < rows; ++r) {
          ++i;
          // The cursor is past the end of the file here, so the message points at the "frame" line
          // instead.
          if (i >= lines.size()) fail(file, f.line, "frame ends early: " + std::to_string(rows) + " rows expected");
          if (lines[i].size() != cols)
            fail(file, line_no(),
                 "row is " + std::to_string(lines[i].size()) + " characters wide, " + std::to_string(cols) +
                     " expected");
          // A "colour" line must therefore stand above the first frame that uses its character.
          // This test is also what lets draw_frames look up colours without handling a missing
          // one.
          for (char c : lines[i])
            if (!s.colours.count(c)) fail(file, line_no(), std::string("character '") + c + "' has no colour");
          f.rows.push_back(lines[i]);
        }
        s.frame_list.push_back(std::move(f));
      } else {
        fail(file, line_no(), "unknown keyword \"" + key + "\"");
      }
    } catch (const std::invalid_argument& e) {
      // Puts the file and line in front of the messages of to_int and parse_colour, which know
      // neither.
      fail(file, line_no(), e.what());
    }
  }
  i = lines.size();
  if (s.name.empty()) fail(file, 1, "no \"image NAME\" line");
  if (s.frame_w == 0) fail(file, 1, "no \"size W H\" line");
  if (s.frames == 0) fail(file, 1, "no \"frames N\" line");
  if (s.has_chars && static_cast<int>(s.chars.size()) != s.frames)
    fail(file, 1, "\"chars\" has " + std::to_string(s.chars.size()) + " characters for " +
                      std::to_string(s.frames) + " frames");
  if (!s.derive.empty() && !s.enlarge.empty()) fail(file, 1, "an image is derived or enlarged, not both");
  if (s.has_backdrop && s.enlarge.empty()) fail(file, 1, "\"backdrop\" belongs to enlarged images");
  // From here the image is one of three kinds, enlarged, hand-drawn or derived, and each kind
  // refuses the settings that belong to the others.
  if (!s.enlarge.empty()) {
    if (!s.frame_list.empty()) fail(file, s.frame_list[0].line, "an enlarged image draws no frames of its own");
    if (s.frames != 1) fail(file, 1, "an enlarged image has one frame");
    if (!s.gradient.empty()) fail(file, 1, "\"gradient\" belongs to derived images");
  } else if (s.derive.empty()) {
    if (static_cast<int>(s.frame_list.size()) != s.frames)
      fail(file, line_no(), std::to_string(s.frame_list.size()) + " frames drawn, " + std::to_string(s.frames) +
                                " declared");
    if (!s.gradient.empty() || s.shift_x || s.shift_y)
      fail(file, 1, "\"gradient\" belongs to derived images, \"shift\" to derived and enlarged ones");
    if (s.has_chars) {
      for (int k = 0; k < s.frames; ++k) {
        // A blank is labelled with the word "space" and other characters with themselves, so chars
        // "A B" wants the labels A, space and B in that order.
        std::string want = s.chars[static_cast<std::size_t>(k)] == ' ' ? "space" : std::string(1, s.chars[static_cast<std::size_t>(k)]);
        const auto& f = s.frame_list[static_cast<std::size_t>(k)];
        if (f.label != want)
          fail(file, f.line, "frame " + std::to_string(k) + " should be labelled \"" + want + "\", not \"" + f.label + "\"");
      }
    }
  } else {
    if (!s.frame_list.empty()) fail(file, s.frame_list[0].line, "a derived image draws no frames of its own");
    // Counted in finished pixels whatever the scale, because recolour() indexes the gradient by
    // the pixel row.
    if (static_cast<int>(s.gradient.size()) != s.frame_h)
      fail(file, 1, "\"gradient\" needs one colour per pixel row: " + std::to_string(s.frame_h));
  }
  return s;
}

Picture blank_picture(const ImageSource& s) {
  Picture p;
  p.name = s.name;
  p.frame_w = s.frame_w;
  p.frame_h = s.frame_h;
  p.frames = s.frames;
  // width() multiplies frame_w by frames, so both must be set before the buffer is sized. Rgba{}
  // is fully transparent.
  p.pixels.assign(static_cast<std::size_t>(p.width()) * p.frame_h, Rgba{});
  return p;
}

// Frame f starts at column f * frame_w of the strip. Dividing by the scale repeats characters:
// with scale 2, pixels 6 and 7 both read character 3.
Picture draw_frames(const ImageSource& s) {
  Picture p = blank_picture(s);
  for (int f = 0; f < s.frames; ++f) {
    const auto& rows = s.frame_list[static_cast<std::size_t>(f)].rows;
    for (int y = 0; y < s.frame_h; ++y)
      for (int x = 0; x < s.frame_w; ++x)
        p.at(f * s.frame_w + x, y) = s.colours.at(rows[static_cast<std::size_t>(y / s.scale)][static_cast<std::size_t>(x / s.scale)]);
  }
  return p;
}

// The shapes of base, moved by the shift and painted with one colour per row.
Picture recolour(const ImageSource& s, const Picture& base) {
  // One set of indices serves both pictures below, which only works when their layouts are equal.
  if (base.frame_w != s.frame_w || base.frame_h != s.frame_h || base.frames != s.frames)
    fail(s.file, 1, "size and frames must equal those of \"" + base.name + "\"");
  Picture p = blank_picture(s);
  for (int f = 0; f < s.frames; ++f)
    for (int y = 0; y < s.frame_h; ++y)
      for (int x = 0; x < s.frame_w; ++x) {
        // Goes from the target pixel back to its source: with shift_x 2, column 5 reads column 3.
        // A source outside the frame is skipped, so shapes never slide in from the neighbouring
        // frame.
        int sx = x - s.shift_x, sy = y - s.shift_y;
        if (sx < 0 || sy < 0 || sx >= s.frame_w || sy >= s.frame_h) continue;
        // Only the presence of a base pixel counts; its colour and alpha are dropped. The gradient
        // follows the target row, so the colours stay in place when the shape is shifted.
        if (base.at(f * s.frame_w + sx, sy).a != 0) p.at(f * s.frame_w + x, y) = s.gradient[static_cast<std::size_t>(y)];
      }
  return p;
}

// Over the backdrop, as the image would look on it; without one, the pixels as they are.
Rgba over(Rgba top, const Rgba& below, bool blend) {
  if (!blend || top.a == 255) return top;
  // Adding 127 before the division rounds to the nearest value. For example, 200 at alpha 128 over
  // 100 gives (25600 + 12700 + 127) / 255 = 150.
  const auto mix = [&](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * top.a + b * (255 - top.a) + 127) / 255);
  };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), below.a};
}

Picture enlarge(const ImageSource& s, const Picture& base) {
  // base.width() spans the whole strip, so a part can be taken from a later frame. Testing part_w
  // is enough for the height too, since the parser sets both or neither.
  const int pw = s.part_w ? s.part_w : base.width(), ph = s.part_w ? s.part_h : base.frame_h;
  if (s.part_x + pw > base.width() || s.part_y + ph > base.frame_h)
    fail(s.file, 1, "the part lies outside \"" + base.name + "\" (" + std::to_string(base.width()) + "x" +
                        std::to_string(base.frame_h) + ")");
  // The parser allows negative shifts for derived images, but here they would write outside the
  // buffer. A part 48 wide at zoom 4 and shift 10 needs an image at least 10 + 192 = 202 wide.
  if (s.shift_x < 0 || s.shift_y < 0 || s.shift_x + pw * s.zoom > s.frame_w || s.shift_y + ph * s.zoom > s.frame_h)
    fail(s.file, 1, "the enlarged part does not fit the image at its shift");
  Picture p = blank_picture(s);
  // Must come before the copy loop, because over() blends with what is already in the target
  // pixel.
  if (s.has_backdrop) std::fill(p.pixels.begin(), p.pixels.end(), s.backdrop);
  for (int y = 0; y < ph * s.zoom; ++y)
    for (int x = 0; x < pw * s.zoom; ++x) {
      Rgba& d = p.at(s.shift_x + x, s.shift_y + y);
      // Integer division repeats each source pixel: at zoom 3, columns 0 to 2 all read the first
      // column of the part.
      d = over(base.at(s.part_x + x / s.zoom, s.part_y + y / s.zoom), d, s.has_backdrop);
    }
  return p;
}

// Fills the transparent pixels next to the shapes; effects stay inside each frame.
void add_shadow(Picture& p, Rgba colour) {
  // Tests run on the untouched copy. Reading from p would let a new shadow pixel cast a shadow of
  // its own, and the shadow would run on diagonally to the frame's edge.
  Picture before = p;
  // Rows and columns start at 1 because each pixel looks up and to the left. Column 0 of a frame
  // would otherwise read the last column of the frame before it.
  for (int f = 0; f < p.frames; ++f)
    for (int y = 1; y < p.frame_h; ++y)
      for (int x = 1; x < p.frame_w; ++x) {
        int fx = f * p.frame_w + x;
        if (before.at(fx, y).a == 0 && before.at(fx - 1, y - 1).a != 0) p.at(fx, y) = colour;
      }
}

void add_outline(Picture& p, Rgba colour) {
  // As with the shadow, a copy is needed: fresh outline pixels would otherwise count as shape and
  // the outline would spread across the frame.
  Picture before = p;
  for (int f = 0; f < p.frames; ++f)
    for (int y = 0; y < p.frame_h; ++y)
      for (int x = 0; x < p.frame_w; ++x) {
        int fx = f * p.frame_w + x;
        if (before.at(fx, y).a != 0) continue;
        bool touches = false;
        // Looks at all eight neighbours, so corners are outlined too. The centre is visited as
        // well, but is known to be transparent and changes nothing.
        for (int dy = -1; dy <= 1 && !touches; ++dy)
          for (int dx = -1; dx <= 1 && !touches; ++dx) {
            int nx = x + dx, ny = y + dy;
            // The limits are those of the frame, not the strip, so a shape at a frame's edge draws
            // no outline into the next frame.
            if (nx < 0 || ny < 0 || nx >= p.frame_w || ny >= p.frame_h) continue;
            touches = before.at(f * p.frame_w + nx, ny).a != 0;
          }
        if (touches) p.at(fx, y) = colour;
      }
}

// Four bytes per pixel in the order red, green, blue, alpha, row by row, which is the layout the
// stb calls use for four channels.
std::vector<std::uint8_t> bytes_of(const Picture& p) {
  std::vector<std::uint8_t> out;
  out.reserve(p.pixels.size() * 4);
  for (const auto& c : p.pixels) {
    // Fully transparent pixels are stored as zero so that equal images give equal files.
    Rgba v = c.a == 0 ? Rgba{} : c;
    out.insert(out.end(), {v.r, v.g, v.b, v.a});
  }
  return out;
}

// A file that cannot be opened gives an empty string, so check() tests that it exists first.
// Binary mode makes a difference in line ends count.
std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Rgba parse_colour(const std::string& text, const Palette& names) {
  std::string base = text;
  // -1 stands for no override, since 0 is a valid alpha. "sand/80" looks up sand and then replaces
  // whatever alpha it had with 80.
  int alpha = -1;
  if (auto slash = text.find('/'); slash != std::string::npos) {
    base = text.substr(0, slash);
    alpha = to_int(text.substr(slash + 1), 0, 255, "alpha");
  }
  Rgba c;
  if (auto it = names.find(base); it != names.end()) {
    c = it->second;
  } else if ((base.size() == 6 || base.size() == 8) && is_hex(base)) {
    auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(std::stoi(base.substr(at, 2), nullptr, 16)); };
    // Six digits mean opaque; "ff800040" gives 255, 128, 0 with alpha 64.
    c = {byte(0), byte(2), byte(4), base.size() == 8 ? byte(6) : std::uint8_t{255}};
  } else {
    throw std::invalid_argument("unknown colour \"" + base + "\"");
  }
  if (alpha >= 0) c.a = static_cast<std::uint8_t>(alpha);
  // Gives every fully transparent colour the same value, so "ff0000/0" equals Rgba{}.
  if (c.a == 0) c = Rgba{};
  return c;
}

std::vector<Picture> load_sources(const fs::path& dir) {
  if (!fs::is_directory(dir)) throw SourceError(dir.string() + ": not a folder");
  // A folder of sources without a palette of its own sits inside one that has it: it
  // shares that palette, and may enlarge that folder's images, but makes only its own.
  fs::path above = fs::absolute(dir).lexically_normal();
  // A path with a slash at its end has an empty last part. "/a/b/" becomes "/a/b" here and "/a" in
  // the next step; without this the next step would only drop the slash.
  if (above.filename().empty()) above = above.parent_path();
  above = above.parent_path();
  // The folder above has a palette whenever this is true, so the recursive call below finds its
  // own palette and goes no further up.
  const bool inner = !fs::exists(dir / kPaletteFile) && fs::exists(above / kPaletteFile);
  Palette names;
  if (fs::exists(dir / kPaletteFile)) names = read_palette(dir / kPaletteFile);
  if (inner) names = read_palette(above / kPaletteFile);

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".txt" && entry.path().filename() != kPaletteFile)
      files.push_back(entry.path());
  // The directory is listed in no fixed order. Sorting makes the first fault reported, and which
  // of two files is called the duplicate, the same on every machine.
  std::sort(files.begin(), files.end());

  std::vector<ImageSource> image_sources;
  std::set<std::string> seen;
  for (const auto& f : files) {
    image_sources.push_back(read_image_source(f, names));
    // Two sources with one name would write the same PNG, the later over the earlier.
    if (!seen.insert(image_sources.back().name).second)
      fail(f, 1, "image \"" + image_sources.back().name + "\" is made by two sources");
  }

  // Shapes before effects, so that a derived image starts from the bare glyphs.
  std::map<std::string, Picture> bare;
  for (const auto& s : image_sources)
    if (s.derive.empty() && s.enlarge.empty()) bare[s.name] = draw_frames(s);

  // The shadow comes first, so the outline treats visible shadow pixels as part of the shape and
  // runs around them too.
  auto finish = [](const ImageSource& s, Picture& p) {
    if (s.has_shadow) add_shadow(p, s.shadow);
    if (s.has_outline) add_outline(p, s.outline);
  };
  std::vector<Picture> pictures;
  for (const auto& s : image_sources) {
    if (!s.enlarge.empty()) continue;
    Picture p;
    if (s.derive.empty()) {
      // Copied rather than moved, because a later source may still derive from the bare shape.
      p = bare.at(s.name);
    } else {
      auto base = bare.find(s.derive);
      // Only hand-drawn images are in bare, so an image cannot be derived from a derived or
      // enlarged one.
      if (base == bare.end()) fail(s.file, 1, "\"derive " + s.derive + "\": no hand-drawn image of that name");
      p = recolour(s, base->second);
    }
    finish(s, p);
    pictures.push_back(std::move(p));
  }
  // Enlarged images start from finished ones, effects and all.
  std::map<std::string, Picture> finished;
  // The outer folder's pictures serve as bases only and are not returned, so they are not written
  // again for this folder. A fault in one of its sources stops this folder too.
  if (inner)
    for (auto& p : load_sources(above)) finished[p.name] = std::move(p);
  // Added after the outer pictures, so an image of this folder wins over an outer one with the
  // same name.
  for (const auto& p : pictures) finished[p.name] = p;
  for (const auto& s : image_sources) {
    if (s.enlarge.empty()) continue;
    // Enlarged images of this folder are not added to finished, so they cannot be enlarged again
    // here. Those of the outer folder can, as it was loaded complete.
    auto base = finished.find(s.enlarge);
    if (base == finished.end()) fail(s.file, 1, "\"enlarge " + s.enlarge + "\": no image of that name to enlarge");
    Picture p = enlarge(s, base->second);
    finish(s, p);
    pictures.push_back(std::move(p));
  }
  // Enlarged images were appended last, so the list needs sorting to be in name order again.
  std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
  return pictures;
}

std::string sprite_list(const std::vector<Picture>& pictures) {
  std::string out;
  for (const auto& p : pictures) out += p.name + " " + std::to_string(p.frames) + "\n";
  return out;
}

// The sources, or false with the fault said on the log (a broken source stops every command).
static bool load_sources_or_say(const fs::path& sources, std::vector<Picture>& pictures, std::ostream& log) {
  try {
    pictures = load_sources(sources);
    return true;
  } catch (const SourceError& e) {
    log << "torvelo-art: " << e.what() << "\n";
    return false;
  }
}

int build(const fs::path& sources, const fs::path& out, std::ostream& log) {
  std::vector<Picture> pictures;
  if (!load_sources_or_say(sources, pictures, log)) return 2;
  std::error_code ec;
  // An error is not reported here; a folder that could not be made shows up as a failed write
  // below.
  fs::create_directories(out, ec);
  std::set<std::string> made;
  for (const auto& p : pictures) {
    auto bytes = bytes_of(p);
    auto path = out / (p.name + ".png");
    if (!stbi_write_png(path.string().c_str(), p.width(), p.frame_h, 4, bytes.data(), p.width() * 4)) {
      log << "torvelo-art: cannot write " << path.string() << "\n";
      return 2;
    }
    made.insert(p.name + ".png");
  }
  std::ofstream list(out / "sprites.txt", std::ios::binary);
  list << sprite_list(pictures);
  // Flushing pushes the buffered text out now, so a failed write is noticed instead of being lost
  // when the stream closes.
  if (!list.flush()) {
    log << "torvelo-art: cannot write " << (out / "sprites.txt").string() << "\n";
    return 2;
  }
  // Leftover PNGs are only named: nothing is deleted and the result stays 0, whereas check()
  // counts the same files as faults.
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.path().extension() == ".png" && !made.count(entry.path().filename().string()))
      log << "torvelo-art: warning: " << entry.path().filename().string() << " has no source (delete it?)\n";
  log << "torvelo-art: wrote " << pictures.size() << " images and sprites.txt to " << out.string() << "\n";
  return 0;
}

// Goes on after a mismatch and counts them all, so one run lists every file that needs attention.
// Nothing on disk is changed.
int check(const fs::path& sources, const fs::path& out, std::ostream& log) {
  std::vector<Picture> pictures;
  if (!load_sources_or_say(sources, pictures, log)) return 2;
  int faults = 0;
  std::set<std::string> expected;
  for (const auto& p : pictures) {
    auto file = p.name + ".png";
    expected.insert(file);
    auto path = out / file;
    if (!fs::exists(path)) {
      log << "missing: " << file << "\n";
      ++faults;
      continue;
    }
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so got and bytes_of(p)
    // have the same layout.
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) {
      log << "unreadable: " << file << "\n";
      ++faults;
      continue;
    }
    std::vector<std::uint8_t> got(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    // Compare as the game sees it: a pixel with no alpha is the same whatever its colour.
    for (std::size_t k = 0; k + 3 < got.size(); k += 4)
      if (got[k + 3] == 0) got[k] = got[k + 1] = got[k + 2] = 0;
    // The size is compared first because the search below needs buffers of equal length.
    if (w != p.width() || h != p.frame_h) {
      log << "differs: " << file << " is " << w << "x" << h << ", its source gives " << p.width() << "x" << p.frame_h
          << "\n";
      ++faults;
    } else if (got != bytes_of(p)) {
      // The search needs no end test, as the buffers are equally long and known to differ. In a
      // strip 100 wide, byte 1234 belongs to pixel 308, reported as (8, 3).
      std::size_t k = 0;
      auto want = bytes_of(p);
      while (got[k] == want[k]) ++k;
      int px = static_cast<int>(k / 4);
      log << "differs: " << file << " first at pixel (" << px % w << ", " << px / w << ")\n";
      ++faults;
    }
  }
  if (!fs::exists(out / "sprites.txt")) {
    log << "missing: sprites.txt\n";
    ++faults;
  } else if (read_file(out / "sprites.txt") != sprite_list(pictures)) {
    log << "differs: sprites.txt\n";
    ++faults;
  }
  // Listing a folder that does not exist would throw; its files have already been counted as
  // missing by then.
  if (fs::is_directory(out))
    for (const auto& entry : fs::directory_iterator(out))
      if (entry.path().extension() == ".png" && !expected.count(entry.path().filename().string())) {
        log << "no source: " << entry.path().filename().string() << "\n";
        ++faults;
      }
  if (faults) {
    log << "torvelo-art: " << faults << " file(s) do not match their sources; run \"torvelo-art build\"\n";
    return 1;
  }
  log << "torvelo-art: all " << pictures.size() << " images match their sources\n";
  return 0;
}

int contact_sheet(const fs::path& sources, const fs::path& png, int zoom, std::ostream& log) {
  std::vector<Picture> pictures;
  if (!load_sources_or_say(sources, pictures, log)) return 2;
  const Rgba backdrop{16, 24, 48, 255};
  const int gap = 8;
  int width = 1280;
  // Wide enough for the widest strip with a gap on both sides, so a strip at the start of a row
  // always fits.
  for (const auto& p : pictures) width = std::max(width, p.width() * zoom + 2 * gap);

  // Places are collected before painting because the sheet's height is known only after the
  // layout. They are painted in list order, so a later one covers an earlier one.
  struct Place {
    const Picture* p;
    int x, y;
    float opacity;
    bool first_frame_only;
  };
  std::vector<Place> places;
  std::map<std::string, const Picture*> by_name;
  // These pointers, like those in places, point into pictures, which must not be changed until the
  // sheet is painted.
  for (const auto& p : pictures) by_name[p.name] = &p;

  // A small board first, as the puzzle screen stacks it: floor, walls, a
  // target with a half-opaque box on it, a plain box and the figure.
  int y = gap;
  int cell = 48 * zoom;
  // The board is left out unless all five images exist, which also means that by_name[] below
  // never yields a null pointer.
  if (by_name.count("background") && by_name.count("border") && by_name.count("dot") && by_name.count("box") &&
      by_name.count("player")) {
    const char* board[] = {"#####", "#.+b#", "#p..#", "#####"};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 5; ++c) {
        int x = gap + c * cell, yy = y + r * cell;
        char k = board[r][c];
        places.push_back({by_name[k == '#' ? "border" : "background"], x, yy, 1.0f, true});
        if (k == '+') places.push_back({by_name["dot"], x, yy, 1.0f, true});
        if (k == '+') places.push_back({by_name["box"], x, yy, 0.5f, true});
        if (k == 'b') places.push_back({by_name["box"], x, yy, 1.0f, true});
        if (k == 'p') places.push_back({by_name["player"], x, yy, 1.0f, true});
      }
    y += 4 * cell + gap;
  }
  int x = gap, row_h = 0;
  for (const auto& p : pictures) {
    int w = p.width() * zoom, h = p.frame_h * zoom;
    // Starts a new row below the tallest strip of the last one. At width 1280, a strip of 600
    // moves x to 616, and one of 700 then needs 1324, so it wraps.
    if (x + w + gap > width) x = gap, y += row_h + gap, row_h = 0;
    places.push_back({&p, x, y, 1.0f, false});
    x += w + gap;
    row_h = std::max(row_h, h);
  }
  int height = y + row_h + gap;

  std::vector<Rgba> sheet(static_cast<std::size_t>(width) * height, backdrop);
  for (const auto& pl : places) {
    const Picture& p = *pl.p;
    int shown_w = pl.first_frame_only ? p.frame_w : p.width();
    for (int py = 0; py < p.frame_h * zoom; ++py)
      for (int px = 0; px < shown_w * zoom; ++px) {
        const Rgba& s = p.at(px / zoom, py / zoom);
        Rgba& d = sheet[static_cast<std::size_t>(pl.y + py) * width + pl.x + px];
        // The picture's alpha is scaled by the opacity of its place. An opaque 200 at half opacity
        // over 16 gives 100 + 8 = 108. The sheet's own alpha is left at 255.
        float a = s.a / 255.0f * pl.opacity;
        d.r = static_cast<std::uint8_t>(s.r * a + d.r * (1 - a) + 0.5f);
        d.g = static_cast<std::uint8_t>(s.g * a + d.g * (1 - a) + 0.5f);
        d.b = static_cast<std::uint8_t>(s.b * a + d.b * (1 - a) + 0.5f);
      }
  }
  // Wrapped in a Picture so that bytes_of can be used; frames stays at its default 1, so the width
  // equals frame_w.
  Picture out;
  out.name = "sheet";
  out.frame_w = width;
  out.frame_h = height;
  out.pixels = std::move(sheet);
  auto bytes = bytes_of(out);
  if (!stbi_write_png(png.string().c_str(), width, height, 4, bytes.data(), width * 4)) {
    log << "torvelo-art: cannot write " << png.string() << "\n";
    return 2;
  }
  log << "torvelo-art: contact sheet " << width << "x" << height << " in " << png.string() << "\n";
  return 0;
}

}  // namespace art
