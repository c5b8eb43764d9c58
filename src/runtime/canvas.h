#pragma once
// The software frame buffer every backend presents. All drawing is done here,
// so every backend shows the same pixels for the same calls.
#include <array>
#include <string>
#include <vector>
#include <string_view>

#include "runtime/image.h"
#include "runtime/pixel_area.h"

namespace rt {

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 400;

// A fixed-width bitmap font: glyph i of the sprite shows character i of the map.
struct Font {
  const Sprite* glyphs = nullptr;
  std::string charmap;
  int glyph_index(char c) const;  // -1 when the map lacks the character
  int glyph_width() const { return glyphs ? glyphs->frame_width : 0; }
  int glyph_height() const { return glyphs ? glyphs->frame_height : 0; }
};

class Canvas {
 public:
  Canvas();

  Image& pixels() { return buffer_; }
  const Image& pixels() const { return buffer_; }

  // Everything drawn is shifted by minus this offset (the view's top-left in world pixels).
  void set_offset(double x, double y);

  // Between these two the calls are kept instead of drawn. Finishing draws them, unless
  // they are exactly the calls of the previous recording: then the buffer already holds
  // their pixels and nothing is drawn. True when the pixels may have changed. Sprites
  // are compared by address, so they must outlive the recording that names them.
  void begin_recording();
  bool finish_recording();
  // The next recording is drawn even if it repeats the last (window exposed, benchmarks).
  void redraw_next() { have_previous_ = false; }
  // Where the last recording finished may have changed the buffer: nothing when it drew
  // nothing, else a few rectangles holding every pixel it changed (the whole buffer when
  // it cannot tell). Outside them the buffer holds the recording before, pixel for pixel.
  const std::vector<PixelArea>& changed() const { return changed_; }

  void clear(Rgb colour);
  void fill_rect(double x, double y, double w, double h, Rgb colour, double alpha = 1.0);
  void line(double x1, double y1, double x2, double y2, Rgb colour, double alpha = 1.0);
  void triangle(double x1, double y1, double x2, double y2, double x3, double y3, Rgb colour,
                double alpha = 1.0);
  // Draws one frame with its top-left corner at (x, y) before scaling; scaling and rotation
  // (degrees, counterclockwise) are about that corner. The tint multiplies the colours.
  void image(const Sprite& sprite, int frame, double x, double y, double xscale = 1.0,
             double yscale = 1.0, double angle = 0.0, double alpha = 1.0, Rgb tint = kWhite);
  // Glyphs stand side by side with no spacing; characters missing from the map are skipped
  // but still advance.
  void text(const Font& font, double x, double y, std::string_view text, double xscale = 1.0,
            double yscale = 1.0, Rgb colour = kWhite, double alpha = 1.0);

 private:
  struct Command {
    enum class Kind { Offset, Clear, Rect, Line, Triangle, Image } kind;
    std::array<double, 7> v{};
    const Sprite* sprite = nullptr;
    int frame = 0;
    Rgb colour = 0;
    // The sprite's frame size when recorded: what a footprint needs, kept here because
    // the sprite of a recording before need not be alive any more.
    int frame_w = 0, frame_h = 0;
    bool operator==(const Command&) const = default;
  };
  void replay(const Command& c);
  // Fills changed_ from what differs between previous_ and commands_.
  void note_changes();
  // Draws commands_ into changed_ alone; false when only a whole frame will do.
  bool redraw_changed();
  // The buffer pixels a command can touch with the offset (x, y) in effect; false when
  // that cannot be told.
  bool footprint(const Command& c, double x, double y, PixelArea& out) const;

  Image buffer_;
  // Where drawing lands: the whole buffer, but for the parts of a frame drawn anew alone.
  PixelArea clip_;
  double offset_x_ = 0;
  double offset_y_ = 0;
  bool recording_ = false;
  bool have_previous_ = false;
  std::vector<Command> commands_;
  std::vector<Command> previous_;
  double previous_start_x_ = 0, previous_start_y_ = 0;  // the offset previous_ was drawn from
  std::vector<PixelArea> changed_;
  std::vector<PixelArea> reach_;  // per call of commands_, redraw_changed's own
};

}  // namespace rt
