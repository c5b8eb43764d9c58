#include "runtime/canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {

namespace {

// Rounded x / 255 for x in 0..65535; keeps blending in integers.
inline std::uint8_t div255(unsigned x) {
  x += 128;
  return static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
}

// The call's alpha as 0..255; NaN and anything at or below zero draw nothing.
inline unsigned alpha_255(double a) {
  if (!(a > 0.0)) return 0;
  if (a >= 1.0) return 255;
  return static_cast<unsigned>(std::lround(a * 255.0));
}

// Clamps a whole-valued double into [lo, hi]; NaN goes to lo so it clips to nothing.
inline int clamp_to(double v, int lo, int hi) {
  if (!(v >= lo)) return lo;
  if (v > hi) return hi;
  return static_cast<int>(v);
}

inline bool all_finite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

struct Colour {
  unsigned r, g, b;
};

inline Colour split(Rgb c) { return {(c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu}; }

constexpr bool kLittleEndian = std::endian::native == std::endian::little;
// Where the alpha byte sits when a pixel is read as one word.
constexpr std::uint32_t kAlphaBits = kLittleEndian ? 0xFF000000u : 0x000000FFu;
constexpr std::uint64_t kAlphaBits2 = (std::uint64_t{kAlphaBits} << 32) | kAlphaBits;

inline std::uint32_t load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// The word whose bytes in memory are r, g, b, 255. Built with shifts: going through a byte
// array stalls on store forwarding in the per-pixel paths.
inline std::uint32_t pack(unsigned r, unsigned g, unsigned b) {
  if constexpr (kLittleEndian)
    return r | (g << 8) | (b << 16) | 0xFF000000u;
  else
    return (r << 24) | (g << 16) | (b << 8) | 0xFFu;
}
inline std::uint32_t pack(Rgb c) { return pack((c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu); }

// div255 on two 16-bit lanes at once (bits 0..15 and 16..31); no lane can carry into the next.
inline std::uint32_t div255_lanes(std::uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// src over dst with coverage a (0..255), two channels per multiply. The result is opaque:
// the buffer always is.
inline std::uint32_t mix(std::uint32_t src, std::uint32_t dst, unsigned a) {
  const unsigned ia = 255 - a;
  const std::uint32_t lo = div255_lanes((src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * ia);
  const std::uint32_t hi =
      div255_lanes(((src >> 8) & 0x00FF00FFu) * a + ((dst >> 8) & 0x00FF00FFu) * ia);
  return lo | (hi << 8) | kAlphaBits;
}

inline void put(std::uint8_t* d, std::uint32_t colour, unsigned a) {
  store32(d, a == 255 ? colour : mix(colour, load32(d), a));
}

// A run of pixels in one colour: the inner loop of rects and triangles.
// n pixels of one opaque colour: one word, then copies of what is already written, which
// lets memcpy move wide blocks.
inline void fill_words(std::uint8_t* d, std::size_t n, std::uint32_t colour) {
  if (n == 0) return;
  store32(d, colour);
  const std::size_t bytes = n * 4;
  for (std::size_t done = 4; done < bytes;) {
    const std::size_t chunk = std::min(done, bytes - done);
    std::memcpy(d + done, d, chunk);
    done += chunk;
  }
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes, the same arithmetic as mix(), so results match the
// scalar path exactly. x86 is little-endian, so alpha is the top byte of each pixel.
inline __m128i div255_epi16(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four source pixels over four buffer pixels, each by its own alpha.
inline void mix4(std::uint8_t* d, const std::uint8_t* s) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
  const __m128i s_lo = _mm_unpacklo_epi8(src, zero);
  const __m128i s_hi = _mm_unpackhi_epi8(src, zero);
  const __m128i a_lo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s_lo, 0xFF), 0xFF);
  const __m128i a_hi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s_hi, 0xFF), 0xFF);
  const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(s_lo, a_lo),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(full, a_lo)));
  const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(s_hi, a_hi),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(full, a_hi)));
  const __m128i out = _mm_or_si128(_mm_packus_epi16(div255_epi16(lo), div255_epi16(hi)),
                                   _mm_set1_epi32(static_cast<int>(kAlphaBits)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
}
#endif

inline void put_span(std::uint8_t* d, int n, std::uint32_t colour, unsigned a) {
  if (a == 255) {
    fill_words(d, static_cast<std::size_t>(n), colour);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  {
    const __m128i zero = _mm_setzero_si128();
    const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    const __m128i part = _mm_mullo_epi16(src, _mm_set1_epi16(static_cast<short>(a)));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - a));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlphaBits));
    for (; i + 4 <= n; i += 4) {
      auto* p = reinterpret_cast<__m128i*>(d + i * 4);
      const __m128i dst = _mm_loadu_si128(p);
      const __m128i lo = _mm_add_epi16(part, _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), keep));
      const __m128i hi = _mm_add_epi16(part, _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), keep));
      _mm_storeu_si128(p, _mm_or_si128(_mm_packus_epi16(div255_epi16(lo), div255_epi16(hi)), alpha));
    }
  }
#endif
  for (; i < n; ++i) store32(d + i * 4, mix(colour, load32(d + i * 4), a));
}

// Copies one row of sprite pixels untinted at full call alpha, four pixels at a time: opaque
// groups are copied (source alpha 255 keeps the buffer opaque), clear ones skipped and the
// rest blended.
inline void copy_row(std::uint8_t* d, const std::uint8_t* s, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const std::uint64_t p = load64(s + i * 4);
    const std::uint64_t q = load64(s + i * 4 + 8);
    if ((p & q & kAlphaBits2) == kAlphaBits2) {
      std::memcpy(d + i * 4, s + i * 4, 16);
    } else if (((p | q) & kAlphaBits2) != 0) {
#if defined(__SSE2__)
      mix4(d + i * 4, s + i * 4);
#else
      for (int k = i; k < i + 4; ++k)
        store32(d + k * 4, mix(load32(s + k * 4), load32(d + k * 4), s[k * 4 + 3]));
#endif
    }
  }
  for (; i < n; ++i) {
    const unsigned a = s[i * 4 + 3];
    if (a == 255)
      store32(d + i * 4, load32(s + i * 4));
    else if (a != 0)
      store32(d + i * 4, mix(load32(s + i * 4), load32(d + i * 4), a));
  }
}

// One sprite pixel onto the buffer with the call's alpha and tint applied.
inline void put_texel(std::uint8_t* d, const std::uint8_t* s, unsigned alpha, Colour tint,
                      bool tinted) {
  unsigned a = s[3];
  if (a == 0) return;
  if (alpha != 255) a = div255(a * alpha);
  if (a == 0) return;
  std::uint32_t colour = load32(s);
  if (tinted)
    colour = pack(div255(s[0] * tint.r), div255(s[1] * tint.g), div255(s[2] * tint.b));
  store32(d, a == 255 ? (colour | kAlphaBits) : mix(colour, load32(d), a));
}

}  // namespace

int Font::glyph_index(char c) const {
  const auto pos = charmap.find(c);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

Canvas::Canvas() : buffer_(kViewWidth, kViewHeight), clip_{0, 0, buffer_.width, buffer_.height} { clear(0x000000); }

void Canvas::set_offset(double x, double y) {
  // Applied at once even while recording: text lines are culled against it as they come.
  if (recording_) commands_.push_back({Command::Kind::Offset, {x, y}});
  offset_x_ = x;
  offset_y_ = y;
}

void Canvas::begin_recording() {
  commands_.clear();
  recording_ = true;
}

bool Canvas::finish_recording() {
  recording_ = false;
  if (have_previous_ && commands_ == previous_) {
    changed_.clear();
    return false;
  }
  note_changes();
  previous_start_x_ = offset_x_;
  previous_start_y_ = offset_y_;
  if (!redraw_changed()) {
    for (const Command& c : commands_) replay(c);
  }
  previous_.swap(commands_);
  have_previous_ = true;
  return true;
}

bool Canvas::redraw_changed() {
  const PixelArea whole{0, 0, buffer_.width, buffer_.height};
  if (changed_.empty() || changed_.front() == whole) return false;
  // Past half the frame, one pass over all of it costs less than a pass per area.
  long long covered = 0;
  for (const PixelArea& a : changed_) covered += static_cast<long long>(a.x1 - a.x0) * (a.y1 - a.y0);
  if (2 * covered > static_cast<long long>(whole.x1) * whole.y1) return false;
  // The frame must start by clearing all it is drawn over: an area drawn twice where two
  // overlap, or over what the frame before left there, then comes out as once.
  std::size_t first = 0;
  while (first < commands_.size() && commands_[first].kind == Command::Kind::Offset) ++first;
  if (first == commands_.size() || commands_[first].kind != Command::Kind::Clear) return false;
  // Where each call can reach, with the offsets in effect (the whole frame for an offset,
  // a clear, or a call whose reach cannot be told).
  const double start_x = offset_x_, start_y = offset_y_;
  reach_.resize(commands_.size());
  double x = start_x, y = start_y;
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    if (c.kind == Command::Kind::Offset) {
      x = c.v[0];
      y = c.v[1];
    }
    if (!footprint(c, x, y, reach_[i])) reach_[i] = whole;
  }
  // Each area gets every call that can reach it, in order.
  for (const PixelArea& area : changed_) {
    clip_ = area;
    set_offset(start_x, start_y);
    for (std::size_t i = 0; i < commands_.size(); ++i) {
      const PixelArea& f = reach_[i];
      if (f.x0 < area.x1 && area.x0 < f.x1 && f.y0 < area.y1 && area.y0 < f.y1) replay(commands_[i]);
    }
  }
  clip_ = whole;
  return true;
}

bool Canvas::footprint(const Command& c, double x, double y, PixelArea& out) const {
  const auto& v = c.v;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  auto take = [&](std::initializer_list<double> xs, std::initializer_list<double> ys) {
    x0 = std::min(xs) - x;
    x1 = std::max(xs) - x;
    y0 = std::min(ys) - y;
    y1 = std::max(ys) - y;
  };
  switch (c.kind) {
    case Command::Kind::Offset:
    case Command::Kind::Clear:
      return false;
    case Command::Kind::Rect:
      take({v[0], v[0] + v[2]}, {v[1], v[1] + v[3]});
      break;
    case Command::Kind::Line:
      take({v[0], v[2]}, {v[1], v[3]});
      break;
    case Command::Kind::Triangle:
      take({v[0], v[2], v[4]}, {v[1], v[3], v[5]});
      break;
    case Command::Kind::Image: {
      // The frame's box, scaled and turned about its corner as image() turns it.
      const double w = c.frame_w * v[2], h = c.frame_h * v[3];
      const double rad = v[4] * std::numbers::pi / 180.0;
      const double cs = v[4] == 0.0 ? 1.0 : std::cos(rad), sn = v[4] == 0.0 ? 0.0 : std::sin(rad);
      take({v[0], v[0] + cs * w, v[0] + sn * h, v[0] + cs * w + sn * h},
           {v[1], v[1] - sn * w, v[1] + cs * h, v[1] - sn * w + cs * h});
      break;
    }
  }
  if (!all_finite({x0, y0, x1, y1})) return false;
  // Every primitive rounds to pixels within one of these edges; two more keep clear of
  // the last bit of the turning above.
  out = PixelArea{clamp_to(std::floor(x0) - 2, 0, buffer_.width), clamp_to(std::floor(y0) - 2, 0, buffer_.height),
                  clamp_to(std::ceil(x1) + 3, 0, buffer_.width), clamp_to(std::ceil(y1) + 3, 0, buffer_.height)};
  return true;
}

void Canvas::note_changes() {
  changed_.clear();
  const PixelArea whole{0, 0, buffer_.width, buffer_.height};
  if (!have_previous_ || offset_x_ != previous_start_x_ || offset_y_ != previous_start_y_) {
    changed_.push_back(whole);
    return;
  }
  // What both recordings share at their start and at their end draws the same pixels,
  // unless what lies between them differs: only that part's footprints can change. Of
  // two recordings of the same length, only the calls that differ.
  const std::size_t n = previous_.size(), m = commands_.size();
  std::size_t head = 0;
  while (head < n && head < m && previous_[head] == commands_[head]) ++head;
  std::size_t tail = 0;
  while (tail < n - head && tail < m - head && previous_[n - 1 - tail] == commands_[m - 1 - tail]) ++tail;
  double x = offset_x_, y = offset_y_;
  for (std::size_t i = 0; i < head; ++i) {
    if (commands_[i].kind == Command::Kind::Offset) {
      x = commands_[i].v[0];
      y = commands_[i].v[1];
    }
  }
  // An offset between them moves all that follows: only then is everything redrawn.
  constexpr std::size_t kMost = 8;
  const auto add = [&](const Command& c) {
    PixelArea f;
    if (!footprint(c, x, y, f)) return false;
    if (f.x0 >= f.x1 || f.y0 >= f.y1) return true;
    for (PixelArea& a : changed_) {
      if (f.x0 <= a.x1 && a.x0 <= f.x1 && f.y0 <= a.y1 && a.y0 <= f.y1) {
        a = joined(a, f);
        return true;
      }
    }
    changed_.push_back(f);
    if (changed_.size() > 4 * kMost) join_down_to(changed_, kMost);
    return true;
  };
  if (n == m) {
    // Call for call: only the calls that differ, where they were and where they are.
    for (std::size_t i = head; i < n - tail; ++i) {
      if (previous_[i] == commands_[i]) {
        if (commands_[i].kind == Command::Kind::Offset) {  // the same in both: it moves what follows alike
          x = commands_[i].v[0];
          y = commands_[i].v[1];
        }
        continue;
      }
      if (!add(previous_[i]) || !add(commands_[i])) {
        changed_.assign(1, whole);
        return;
      }
    }
  } else {
    for (std::size_t i = head; i < n - tail; ++i) {
      if (!add(previous_[i])) {
        changed_.assign(1, whole);
        return;
      }
    }
    for (std::size_t i = head; i < m - tail; ++i) {
      if (!add(commands_[i])) {
        changed_.assign(1, whole);
        return;
      }
    }
  }
  join_down_to(changed_, kMost);
}

void Canvas::replay(const Command& c) {
  const auto& v = c.v;
  switch (c.kind) {
    case Command::Kind::Offset: set_offset(v[0], v[1]); break;
    case Command::Kind::Clear: clear(c.colour); break;
    case Command::Kind::Rect: fill_rect(v[0], v[1], v[2], v[3], c.colour, v[4]); break;
    case Command::Kind::Line: line(v[0], v[1], v[2], v[3], c.colour, v[4]); break;
    case Command::Kind::Triangle: triangle(v[0], v[1], v[2], v[3], v[4], v[5], c.colour, v[6]); break;
    case Command::Kind::Image:
      image(*c.sprite, c.frame, v[0], v[1], v[2], v[3], v[4], v[5], c.colour);
      break;
  }
}

void Canvas::clear(Rgb colour) {
  if (recording_) {
    commands_.push_back({Command::Kind::Clear, {}, nullptr, 0, colour});
    return;
  }
  const PixelArea& k = clip_;
  if (k.x0 == 0 && k.x1 == buffer_.width) {
    fill_words(buffer_.at(0, k.y0), static_cast<std::size_t>(k.y1 - k.y0) * buffer_.width, pack(colour));
    return;
  }
  for (int py = k.y0; py < k.y1; ++py) fill_words(buffer_.at(k.x0, py), static_cast<std::size_t>(k.x1 - k.x0), pack(colour));
}

void Canvas::fill_rect(double x, double y, double w, double h, Rgb colour, double alpha) {
  if (recording_) {
    commands_.push_back({Command::Kind::Rect, {x, y, w, h, alpha}, nullptr, 0, colour});
    return;
  }
  const unsigned a = alpha_255(alpha);
  if (a == 0) return;
  const double left = x - offset_x_;
  const double top = y - offset_y_;
  // A pixel is covered when its centre lies in [left, left + w) x [top, top + h).
  const int x0 = clamp_to(std::ceil(left - 0.5), clip_.x0, clip_.x1);
  const int x1 = clamp_to(std::ceil(left + w - 0.5), clip_.x0, clip_.x1);
  const int y0 = clamp_to(std::ceil(top - 0.5), clip_.y0, clip_.y1);
  const int y1 = clamp_to(std::ceil(top + h - 0.5), clip_.y0, clip_.y1);
  if (x0 >= x1 || y0 >= y1) return;
  const std::uint32_t c = pack(colour);
  for (int py = y0; py < y1; ++py) put_span(buffer_.at(x0, py), x1 - x0, c, a);
}

void Canvas::line(double x1, double y1, double x2, double y2, Rgb colour, double alpha) {
  if (recording_) {
    commands_.push_back({Command::Kind::Line, {x1, y1, x2, y2, alpha}, nullptr, 0, colour});
    return;
  }
  const unsigned a = alpha_255(alpha);
  if (a == 0) return;
  if (!all_finite({x1, y1, x2, y2, offset_x_, offset_y_})) return;
  const std::uint32_t c = pack(colour);
  const int w = buffer_.width;
  const int h = buffer_.height;
  const double ax = std::floor(x1 - offset_x_ + 0.5);
  const double ay = std::floor(y1 - offset_y_ + 0.5);
  const double bx = std::floor(x2 - offset_x_ + 0.5);
  const double by = std::floor(y2 - offset_y_ + 0.5);
  if (!all_finite({ax, ay, bx, by})) return;  // the offset pushed a point past double range
  const double dx = bx - ax;
  const double dy = by - ay;
  const PixelArea k = clip_;
  auto plot = [&](double px, double py) {
    if (px >= k.x0 && px < k.x1 && py >= k.y0 && py < k.y1)
      put(buffer_.at(static_cast<int>(px), static_cast<int>(py)), c, a);
  };
  if (dx == 0 && dy == 0) {
    plot(ax, ay);
    return;
  }
  // Step one pixel at a time along the longer axis, but only over the part that can be on
  // screen, so a line to a far-away point costs no more than one across the view.
  const bool along_x = std::abs(dx) >= std::abs(dy);
  const double s0 = along_x ? ax : ay;
  const double s1 = along_x ? bx : by;
  const double t0 = along_x ? ay : ax;
  const double ds = along_x ? dx : dy;
  const double dt = along_x ? dy : dx;
  const int extent = along_x ? w : h;
  const double lo = std::max(std::min(s0, s1), 0.0);
  const double hi = std::min(std::max(s0, s1), extent - 1.0);
  if (!(lo <= hi)) return;
  for (int s = static_cast<int>(lo); s <= static_cast<int>(hi); ++s) {
    // Multiply before dividing so the same line drawn either way round picks the same pixels.
    const double t = std::floor(t0 + (s - s0) * dt / ds + 0.5);
    if (along_x)
      plot(s, t);
    else
      plot(t, s);
  }
}

void Canvas::triangle(double x1, double y1, double x2, double y2, double x3, double y3,
                      Rgb colour, double alpha) {
  if (recording_) {
    commands_.push_back({Command::Kind::Triangle, {x1, y1, x2, y2, x3, y3, alpha}, nullptr, 0, colour});
    return;
  }
  const unsigned a = alpha_255(alpha);
  if (a == 0) return;
  if (!all_finite({x1, y1, x2, y2, x3, y3, offset_x_, offset_y_})) return;
  // Exact integer edge tests on a 1/256 pixel grid: the two triangles on either side of a
  // shared edge then see exactly opposite values, so the fill rule splits its pixels cleanly.
  static constexpr double kLimit = 1 << 20;  // pixels; keeps every product below 2^60
  auto fix = [](double v) {
    return static_cast<std::int64_t>(std::llround(std::clamp(v, -kLimit, kLimit) * 256.0));
  };
  std::int64_t vx[3] = {fix(x1 - offset_x_), fix(x2 - offset_x_), fix(x3 - offset_x_)};
  std::int64_t vy[3] = {fix(y1 - offset_y_), fix(y2 - offset_y_), fix(y3 - offset_y_)};
  const std::int64_t area = (vx[1] - vx[0]) * (vy[2] - vy[0]) - (vy[1] - vy[0]) * (vx[2] - vx[0]);
  if (area == 0) return;
  if (area < 0) {
    std::swap(vx[1], vx[2]);
    std::swap(vy[1], vy[2]);
  }
  const int w = buffer_.width;
  const int h = buffer_.height;
  const std::int64_t minx = std::min({vx[0], vx[1], vx[2]});
  const std::int64_t maxx = std::max({vx[0], vx[1], vx[2]});
  const std::int64_t miny = std::min({vy[0], vy[1], vy[2]});
  const std::int64_t maxy = std::max({vy[0], vy[1], vy[2]});
  const int px0 = static_cast<int>(std::clamp<std::int64_t>(minx >> 8, 0, w));
  const int px1 = static_cast<int>(std::clamp<std::int64_t>((maxx >> 8) + 1, 0, w));
  const int py0 = static_cast<int>(std::clamp<std::int64_t>(miny >> 8, 0, h));
  const int py1 = static_cast<int>(std::clamp<std::int64_t>((maxy >> 8) + 1, 0, h));
  if (px0 >= px1 || py0 >= py1) return;

  struct Edge {
    std::int64_t row;     // value at the first pixel centre of the current row
    std::int64_t step_x;  // change per pixel to the right
    std::int64_t step_y;  // change per row down
  };
  Edge edges[3];
  const std::int64_t cx = static_cast<std::int64_t>(px0) * 256 + 128;
  const std::int64_t cy = static_cast<std::int64_t>(py0) * 256 + 128;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const std::int64_t ex = vx[j] - vx[i];
    const std::int64_t ey = vy[j] - vy[i];
    // Pixels exactly on an edge belong to the triangle only for top and left edges.
    const bool top_left = ey < 0 || (ey == 0 && ex > 0);
    edges[i].row = ex * (cy - vy[i]) - ey * (cx - vx[i]) - (top_left ? 0 : 1);
    edges[i].step_x = -ey * 256;
    edges[i].step_y = ex * 256;
  }
  const std::uint32_t c = pack(colour);
  const std::int64_t last = px1 - px0 - 1;
  // Each edge allows a half-line of pixels along a row. Its boundary pixel moves steadily from
  // row to row, so it is walked from the previous row's position with exact integer tests:
  // cheap, and exactly what testing every pixel would give.
  std::int64_t bound[3];
  for (int i = 0; i < 3; ++i) bound[i] = edges[i].step_x > 0 ? 0 : last;
  // Rows above the clip are walked too: each row's bounds start from the row before.
  const int rows_end = std::min(py1, clip_.y1);
  for (int py = py0; py < rows_end; ++py) {
    std::int64_t lo = 0, hi = last;
    for (int i = 0; i < 3; ++i) {
      const Edge& e = edges[i];
      std::int64_t& k = bound[i];
      if (e.step_x > 0) {  // inside from the first k where the value is not negative
        while (k > 0 && e.row + (k - 1) * e.step_x >= 0) --k;
        while (k <= last && e.row + k * e.step_x < 0) ++k;
        lo = std::max(lo, k);
      } else if (e.step_x < 0) {  // inside up to the last such k
        while (k < last && e.row + (k + 1) * e.step_x >= 0) ++k;
        while (k >= 0 && e.row + k * e.step_x < 0) --k;
        hi = std::min(hi, k);
      } else if (e.row < 0) {
        hi = -1;
      }
    }
    const std::int64_t from = std::max<std::int64_t>(px0 + lo, clip_.x0);
    const std::int64_t to = std::min<std::int64_t>(px0 + hi + 1, clip_.x1);
    if (py >= clip_.y0 && from < to) put_span(buffer_.at(static_cast<int>(from), py), static_cast<int>(to - from), c, a);
    for (Edge& e : edges) e.row += e.step_y;
  }
}

void Canvas::image(const Sprite& sprite, int frame, double x, double y, double xscale,
                   double yscale, double angle, double alpha, Rgb tint) {
  if (recording_) {
    commands_.push_back({Command::Kind::Image, {x, y, xscale, yscale, angle, alpha}, &sprite, frame, tint,
                         sprite.frame_width, sprite.frame_height});
    return;
  }
  const unsigned a = alpha_255(alpha);
  if (a == 0) return;
  if (!all_finite({x, y, xscale, yscale, angle, offset_x_, offset_y_})) return;
  if (xscale == 0 || yscale == 0) return;
  const Image& sheet = sprite.sheet;
  if (sprite.frame_width <= 0 || sprite.frame_height <= 0) return;
  if (sheet.width <= 0 || sheet.height <= 0 ||
      sheet.rgba.size() < static_cast<std::size_t>(sheet.width) * sheet.height * 4)
    return;
  const int frames = std::max(1, sprite.frames);
  int f = frame % frames;
  if (f < 0) f += frames;
  const long long src_x = static_cast<long long>(f) * sprite.frame_width;
  // Only the part of the frame the sheet really holds is drawn; the rest counts as clear.
  const int sw = static_cast<int>(std::min<long long>(sprite.frame_width, sheet.width - src_x));
  const int sh = std::min(sprite.frame_height, sheet.height);
  if (sw <= 0 || sh <= 0) return;
  const int sx0 = static_cast<int>(src_x);

  const Colour t = split(tint);
  const bool tinted = (tint & 0xFFFFFFu) != 0xFFFFFFu;
  const int w = buffer_.width;
  const int h = buffer_.height;
  const double left = x - offset_x_;
  const double top = y - offset_y_;

  double deg = std::fmod(angle, 360.0);
  if (deg < 0) deg += 360.0;

  // The frame's clear margins never show; a wholly clear frame (a blank glyph) costs nothing.
  int bx0 = 0, by0 = 0, bx1 = sw, by1 = sh;
  if (static_cast<std::size_t>(f) < sprite.bounds.size()) {
    const Sprite::Bounds& b = sprite.bounds[static_cast<std::size_t>(f)];
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
    bx0 = std::max(b.x0, 0);
    by0 = std::max(b.y0, 0);
    bx1 = std::min(b.x1, sw);
    by1 = std::min(b.y1, sh);
    if (bx1 <= bx0 || by1 <= by0) return;
  }

  if (xscale == 1.0 && yscale == 1.0 && deg == 0.0) {
    // Plain copy of rows: the common case for tiles and most objects.
    const double dx0 = std::ceil(left - 0.5);
    const double dy0 = std::ceil(top - 0.5);
    if (dx0 >= w || dy0 >= h || dx0 + sw <= 0 || dy0 + sh <= 0) return;
    const int ox = static_cast<int>(dx0);
    const int oy = static_cast<int>(dy0);
    const int x0 = std::max(ox + bx0, clip_.x0);
    const int x1 = std::min(ox + bx1, clip_.x1);
    const int y0 = std::max(oy + by0, clip_.y0);
    const int y1 = std::min(oy + by1, clip_.y1);
    const int n = x1 - x0;
    if (n <= 0) return;
    for (int py = y0; py < y1; ++py) {
      const std::uint8_t* s = sheet.at(sx0 + (x0 - ox), py - oy);
      std::uint8_t* d = buffer_.at(x0, py);
      if (a == 255 && !tinted) {
        copy_row(d, s, n);
      } else {
        for (int i = 0; i < n; ++i, s += 4, d += 4) put_texel(d, s, a, t, tinted);
      }
    }
    return;
  }

  // General case: map each destination pixel centre back into the frame.
  double c = 1.0;
  double sn = 0.0;
  if (deg == 90.0) {
    c = 0.0;
    sn = 1.0;
  } else if (deg == 180.0) {
    c = -1.0;
  } else if (deg == 270.0) {
    c = 0.0;
    sn = -1.0;
  } else if (deg != 0.0) {
    const double rad = deg * std::numbers::pi / 180.0;
    c = std::cos(rad);
    sn = std::sin(rad);
  }
  // Frame point (u, v) lands at (left, top) + (c*U + s*V, -s*U + c*V) with U = u*xscale,
  // V = v*yscale: counterclockwise as seen on a screen whose y axis points down.
  double minx = left, maxx = left, miny = top, maxy = top;
  const double corners[3][2] = {{static_cast<double>(sw), 0.0},
                                {0.0, static_cast<double>(sh)},
                                {static_cast<double>(sw), static_cast<double>(sh)}};
  for (const auto& k : corners) {
    const double U = k[0] * xscale;
    const double V = k[1] * yscale;
    const double px = left + c * U + sn * V;
    const double py = top - sn * U + c * V;
    minx = std::min(minx, px);
    maxx = std::max(maxx, px);
    miny = std::min(miny, py);
    maxy = std::max(maxy, py);
  }
  const int x0 = clamp_to(std::floor(minx), 0, w);
  const int x1 = clamp_to(std::ceil(maxx) + 1, 0, w);
  const int y0 = clamp_to(std::floor(miny), 0, h);
  const int y1 = clamp_to(std::ceil(maxy) + 1, 0, h);
  if (x0 >= x1 || y0 >= y1) return;

  const double du_dx = c / xscale;
  const double du_dy = -sn / xscale;
  const double dv_dx = sn / yscale;
  const double dv_dy = c / yscale;
  const double fw = sw;
  const double fh = sh;
  // Locals, not members: byte stores into the buffer could alias members, forcing reloads.
  const std::uint8_t* const src = sheet.at(sx0, 0);
  const std::size_t stride = static_cast<std::size_t>(sheet.width);
  std::uint8_t* const dst = buffer_.rgba.data();
  const std::size_t dst_stride = static_cast<std::size_t>(w);
  // The clip narrows the rows and columns drawn, never the sums that place each pixel.
  const int rows_from = std::max(y0, clip_.y0), rows_to = std::min(y1, clip_.y1);
  for (int py = rows_from; py < rows_to; ++py) {
    const double ry = py + 0.5 - top;
    const double rx = x0 + 0.5 - left;
    const double u_row = du_dx * rx + du_dy * ry;
    const double v_row = dv_dx * rx + dv_dy * ry;
    // Narrow the row to where both coordinates can be inside the frame; the per-pixel test
    // below still decides, this only skips the empty parts of the bounding box.
    double k_lo = 0.0, k_hi = x1 - x0 - 1.0;
    auto narrow = [&](double start, double step, double size) {
      if (step == 0.0) {
        if (!(start >= 0.0 && start < size)) k_hi = -1.0;
        return;
      }
      const double ka = (0.0 - start) / step, kb = (size - start) / step;
      k_lo = std::max(k_lo, std::floor(std::min(ka, kb)) - 1.0);
      k_hi = std::min(k_hi, std::ceil(std::max(ka, kb)) + 1.0);
    };
    narrow(u_row, du_dx, fw);
    narrow(v_row, dv_dx, fh);
    if (!(k_lo <= k_hi)) continue;
    const int px_lo = std::max(x0 + static_cast<int>(k_lo), clip_.x0);
    const int px_hi = std::min(x0 + static_cast<int>(k_hi), clip_.x1 - 1);
    if (px_lo > px_hi) continue;
    std::uint8_t* d = dst + (static_cast<std::size_t>(py) * dst_stride + px_lo) * 4;
    for (int px = px_lo; px <= px_hi; ++px, d += 4) {
      const double k = px - x0;
      const double u = u_row + du_dx * k;
      const double v = v_row + dv_dx * k;
      // One combined test: inside the frame is one unbroken run per row, so it predicts well.
      const bool inside = (u >= 0.0) & (u < fw) & (v >= 0.0) & (v < fh);
      if (!inside) continue;
      const std::uint8_t* s = src + (static_cast<std::size_t>(static_cast<int>(v)) * stride +
                                     static_cast<std::size_t>(static_cast<int>(u))) *
                                        4;
      put_texel(d, s, a, t, tinted);
    }
  }
}

void Canvas::text(const Font& font, double x, double y, std::string_view text, double xscale,
                  double yscale, Rgb colour, double alpha) {
  if (font.glyphs == nullptr) return;
  const double advance = font.glyph_width() * xscale;
  // Whole lines outside the frame cost nothing: the index writes all 170 entries every
  // frame, and only a page of them is in view.
  const double height = font.glyph_height() * yscale;
  const double top = std::min(y, y + height) - offset_y_;
  const double bottom = std::max(y, y + height) - offset_y_;
  if (bottom <= 0 || top >= buffer_.height) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int g = font.glyph_index(text[i]);
    if (g < 0) continue;
    image(*font.glyphs, g, x + static_cast<double>(i) * advance, y, xscale, yscale, 0.0, alpha,
          colour);
  }
}

}  // namespace rt
