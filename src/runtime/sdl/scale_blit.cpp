#include "runtime/sdl/scale_blit.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rt {
namespace {

// Smallest d with d * den >= n * num, for n, num, den >= 0.
int first_covering(int n, int num, int den) {
  const long long v = static_cast<long long>(n) * num;
  return static_cast<int>((v + den - 1) / den);
}

// View pixels (bytes R, G, B, A) into the window's layout. Most desktops give red, green,
// blue from bit 16 down: that is one fixed byte swap, which the compiler turns into vector
// code, where the general pack costs a variable shift per channel and most of a present.
void convert_row(const std::uint8_t* src, int x0, int x1, const PixelLayout& layout, std::uint32_t* out) {
  const bool xrgb = layout.red_shift == 16 && layout.green_shift == 8 && layout.blue_shift == 0;
  if (xrgb && std::endian::native == std::endian::little) {
    const std::uint32_t opaque = layout.opaque_bits;
    for (int sx = x0; sx < x1; ++sx) {
      std::uint32_t v;  // R | G << 8 | B << 16 | A << 24
      std::memcpy(&v, src + sx * 4, 4);
      out[sx] = ((v & 0xffu) << 16) | (v & 0xff00u) | ((v >> 16) & 0xffu) | opaque;
    }
    return;
  }
  for (int sx = x0; sx < x1; ++sx) {
    const std::uint8_t* px = src + sx * 4;
    out[sx] = layout.pack(px[0], px[1], px[2]);
  }
}

// Each view pixel of [x0, x1) as K window pixels; K known at compile time keeps the loop
// a plain run of stores.
template <int K>
void widen_fixed(const std::uint32_t* row, int x0, int x1, std::uint32_t* o) {
  for (int sx = x0; sx < x1; ++sx) {
    const std::uint32_t v = row[sx];
    for (int i = 0; i < K; ++i) o[i] = v;
    o += K;
  }
}

void widen(const std::uint32_t* row, int x0, int x1, int k, std::uint32_t* o) {
  switch (k) {
    case 1: std::memcpy(o, row + x0, static_cast<std::size_t>(x1 - x0) * 4); return;
    case 2: widen_fixed<2>(row, x0, x1, o); return;
    case 3: widen_fixed<3>(row, x0, x1, o); return;
    case 4: widen_fixed<4>(row, x0, x1, o); return;
    default:
      for (int sx = x0; sx < x1; ++sx) {
        const std::uint32_t v = row[sx];
        for (int i = 0; i < k; ++i) *o++ = v;
      }
  }
}

}  // namespace

namespace {

// Unchanged pixels between two changes, across and down, that still go into one
// rectangle: copying them costs less than another rectangle would.
constexpr int kSpanGap = 32;
constexpr int kRowGap = 8;

bool same_pixel(const std::uint8_t* a, const std::uint8_t* b, int x) { return std::memcmp(a + x * 4, b + x * 4, 4) == 0; }

}  // namespace

std::vector<PixelArea> changed_areas(const Image& now, std::vector<std::uint8_t>& last,
                                     const std::vector<PixelArea>& within) {
  const std::size_t row_bytes = static_cast<std::size_t>(now.width) * 4;
  if (last.size() != now.rgba.size()) {
    last = now.rgba;
    if (now.width <= 0 || now.height <= 0) return {};
    return {PixelArea{0, 0, now.width, now.height}};
  }
  std::vector<PixelArea> areas;
  std::vector<PixelArea> segments, spans;
  for (int y = 0; y < now.height; ++y) {
    // The parts of this row that may differ, left to right, overlaps joined.
    segments.clear();
    for (const PixelArea& w : within) {
      if (y < w.y0 || y >= w.y1) continue;
      const int x0 = std::max(w.x0, 0), x1 = std::min(w.x1, now.width);
      if (x0 < x1) segments.push_back(PixelArea{x0, y, x1, y + 1});
    }
    if (segments.empty()) continue;
    std::sort(segments.begin(), segments.end(), [](const PixelArea& a, const PixelArea& b) { return a.x0 < b.x0; });
    const std::uint8_t* a = now.rgba.data() + y * row_bytes;
    std::uint8_t* b = last.data() + y * row_bytes;
    spans.clear();
    for (std::size_t i = 0; i < segments.size();) {
      const int from = segments[i].x0;
      int to = segments[i].x1;
      for (++i; i < segments.size() && segments[i].x0 <= to; ++i) to = std::max(to, segments[i].x1);
      const std::size_t bytes = static_cast<std::size_t>(to - from) * 4;
      if (std::memcmp(a + from * 4, b + from * 4, bytes) == 0) continue;
      // Whole pixels are compared as words: the segment differs somewhere, find where.
      int x0 = from;
      while (same_pixel(a, b, x0)) ++x0;
      int x1 = to;
      while (same_pixel(a, b, x1 - 1)) --x1;
      // Its changes as spans, split where a long enough run of pixels is unchanged.
      int span_start = x0, last_changed = x0;
      for (int x = x0 + 1; x < x1; ++x) {
        if (same_pixel(a, b, x)) continue;
        if (x - last_changed > kSpanGap) {
          spans.push_back(PixelArea{span_start, y, last_changed + 1, y + 1});
          span_start = x;
        }
        last_changed = x;
      }
      spans.push_back(PixelArea{span_start, y, x1, y + 1});
      std::memcpy(b + x0 * 4, a + x0 * 4, static_cast<std::size_t>(x1 - x0) * 4);
    }
    // Each span grows a rectangle it touches that reached down to just above it, or
    // starts one; a span that touches two joins them.
    for (const PixelArea& span : spans) {
      std::size_t grown = areas.size();
      for (std::size_t i = 0; i < areas.size(); ++i) {
        const PixelArea& r = areas[i];
        if (y - r.y1 > kRowGap || span.x0 > r.x1 + kSpanGap || span.x1 + kSpanGap < r.x0) continue;
        if (grown == areas.size()) {
          areas[i] = joined(r, span);
          grown = i;
        } else {
          areas[grown] = joined(areas[grown], r);
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
          --i;
        }
      }
      if (grown == areas.size()) areas.push_back(span);
    }
    // A frame that changes everywhere (the intro's scroller) keeps the list short.
    if (areas.size() > 4 * kMostChangedAreas) join_down_to(areas, kMostChangedAreas);
  }
  join_down_to(areas, kMostChangedAreas);
  return areas;
}

std::vector<PixelArea> changed_areas(const Image& now, std::vector<std::uint8_t>& last) {
  return changed_areas(now, last, {PixelArea{0, 0, now.width, now.height}});
}

PixelArea window_area(const PixelArea& area, const ViewPlacement& p, int view_w, int view_h) {
  return PixelArea{p.x + first_covering(area.x0, p.w, view_w), p.y + first_covering(area.y0, p.h, view_h),
                   p.x + first_covering(area.x1, p.w, view_w), p.y + first_covering(area.y1, p.h, view_h)};
}

void ScaleBlit::prepare_columns(const ViewPlacement& p, int view_w) {
  if (p.x == columns_for_.x && p.w == columns_for_.w && view_w == columns_view_w_ &&
      static_cast<int>(source_x_.size()) == p.w) {
    return;
  }
  source_x_.resize(static_cast<std::size_t>(std::max(p.w, 0)));
  for (int dx = 0; dx < p.w; ++dx) {
    source_x_[dx] = static_cast<int>(static_cast<long long>(dx) * view_w / p.w);
  }
  columns_for_ = p;
  columns_view_w_ = view_w;
}

void ScaleBlit::blit(const Image& view, const PixelArea& area, const ViewPlacement& p, const PixelLayout& layout,
                     std::uint32_t* dst, int dst_pitch) {
  if (p.w <= 0 || p.h <= 0 || view.width <= 0 || view.height <= 0) return;
  prepare_columns(p, view.width);
  const PixelArea out = window_area(area, p, view.width, view.height);
  if (out.x0 >= out.x1 || out.y0 >= out.y1) return;
  row_.resize(static_cast<std::size_t>(view.width));
  const bool whole_scale = p.w % view.width == 0 && p.h % view.height == 0;
  const int k = whole_scale ? p.w / view.width : 0;
  int converted_row = -1;
  const std::uint32_t* last_written = nullptr;
  for (int wy = out.y0; wy < out.y1; ++wy) {
    const int sy = static_cast<int>(static_cast<long long>(wy - p.y) * view.height / p.h);
    std::uint32_t* line = dst + static_cast<std::ptrdiff_t>(wy) * dst_pitch;
    if (sy == converted_row && last_written) {
      // The same view row again (scaled up): copy the window row just made.
      std::memcpy(line + out.x0, last_written + out.x0, static_cast<std::size_t>(out.x1 - out.x0) * 4);
      continue;
    }
    convert_row(view.at(0, sy), area.x0, area.x1, layout, row_.data());
    if (k > 0) {
      widen(row_.data(), area.x0, area.x1, k, line + p.x + area.x0 * k);
    } else {
      for (int wx = out.x0; wx < out.x1; ++wx) line[wx] = row_[source_x_[wx - p.x]];
    }
    converted_row = sy;
    last_written = line;
  }
}

void fill_letterbox(std::uint32_t* dst, int dst_pitch, int out_w, int out_h, const ViewPlacement& p,
                    std::uint32_t colour) {
  const int x0 = std::clamp(p.x, 0, out_w), x1 = std::clamp(p.x + p.w, 0, out_w);
  const int y0 = std::clamp(p.y, 0, out_h), y1 = std::clamp(p.y + p.h, 0, out_h);
  for (int y = 0; y < out_h; ++y) {
    std::uint32_t* line = dst + static_cast<std::ptrdiff_t>(y) * dst_pitch;
    if (y < y0 || y >= y1) {
      std::fill(line, line + out_w, colour);
    } else {
      std::fill(line, line + x0, colour);
      std::fill(line + x1, line + out_w, colour);
    }
  }
}

}  // namespace rt
