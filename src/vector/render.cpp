#include "vector/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "vector/object.h"

namespace tv {
namespace {

constexpr rt::Rgb kEdgeRed = 0xFF0000;
constexpr double kInsideLight = 0.4;  // the inside view is never darker than this

// A blended or shaded channel is made whole by rounding to the nearest value, halves
// going up, and then held within 0..255, so a channel scaled by a negative factor is 0.
rt::Rgb whole_channel(double v) {
  const double r = std::floor(v + 0.5);
  if (!(r > 0)) return 0;  // also catches NaN
  if (r > 255) return 255;
  return static_cast<rt::Rgb>(r);
}

double channel(rt::Rgb c, int shift) { return static_cast<double>((c >> shift) & 0xFF); }

bool same(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }
bool same(const Point3& a, const Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The first triple of consecutive corners, among (1,2,3) (2,3,4) (3,4,5) (4,5,1) (5,1,2)
// as far as the face has them, whose three points are pairwise distinct; -1 if none is.
template <class P>
int first_distinct_triple(std::span<const P> c) {
  const int n = static_cast<int>(c.size());
  for (int start = 0; start < 5; ++start) {
    const int i1 = start, i2 = (start + 1) % 5, i3 = (start + 2) % 5;
    if (i1 >= n || i2 >= n || i3 >= n) continue;
    if (!same(c[i1], c[i2]) && !same(c[i2], c[i3]) && !same(c[i1], c[i3])) return start;
  }
  return -1;
}

// An edge of no length draws nothing: a face collapsed to a point (zoom 0) leaves no dot.
void edge(rt::Canvas& canvas, const Point2& a, const Point2& b, rt::Rgb colour) {
  if (!same(a, b)) canvas.line(a.x, a.y, b.x, b.y, colour);
}

}  // namespace

double transform(const Point3& p1, const Point3& p2, std::string_view axis, double t) {
  if (axis == "x") return p1.x + t * (p2.x - p1.x);
  if (axis == "y") return p1.y + t * (p2.y - p1.y);
  if (axis == "z") return p1.z + t * (p2.z - p1.z);
  return 0;
}

double Perspective(double p, double z) {
  const double f = p * z + 1;
  return f < 0.1 ? 0.1 : f;
}

double Determinant(std::span<const Point2> c) {
  const int s = first_distinct_triple(c);
  if (s < 0) return 0;
  const Point2& p1 = c[s];
  const Point2& p2 = c[(s + 1) % 5];
  const Point2& p3 = c[(s + 2) % 5];
  return (p1.x - p2.x) * (p3.y - p2.y) - (p3.x - p2.x) * (p1.y - p2.y);
}

double Angle(std::span<const Point3> c) {
  const int s = first_distinct_triple(c);
  if (s < 0) return 0;
  const Point3& p1 = c[s];
  const Point3& p2 = c[(s + 1) % 5];
  const Point3& p3 = c[(s + 2) % 5];
  const double ax = p1.x - p2.x, ay = p1.y - p2.y, az = p1.z - p2.z;
  const double bx = p3.x - p2.x, by = p3.y - p2.y, bz = p3.z - p2.z;
  const double nx = ay * bz - az * by;
  const double ny = az * bx - ax * bz;
  const double nz = ax * by - bx * ay;
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  return length == 0 ? 0 : nz / length;
}

rt::Rgb interpolate_color(rt::Rgb c1, rt::Rgb c2, double t) {
  rt::Rgb out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double a = channel(c1, shift);
    out |= whole_channel(a + t * (channel(c2, shift) - a)) << shift;
  }
  return out;
}

rt::Rgb adjust_color(rt::Rgb colour, double b) {
  if (b == 1) return colour;
  rt::Rgb out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    out |= whole_channel(channel(colour, shift) * b) << shift;
  }
  return out;
}

void draw_3hoek(rt::Canvas& canvas, const Point2& p1, const Point2& p2, const Point2& p3,
                rt::Rgb colour, bool filled) {
  if (same(p1, p2) || same(p2, p3) || same(p1, p3)) return;
  if (filled) {
    canvas.triangle(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, colour);
  } else {
    edge(canvas, p1, p2, colour);
    edge(canvas, p2, p3, colour);
    edge(canvas, p3, p1, colour);
  }
}

void draw_4hoek(rt::Canvas& canvas, const Point2& p1, const Point2& p2, const Point2& p3,
                const Point2& p4, rt::Rgb colour, bool filled) {
  if (filled) {
    draw_3hoek(canvas, p1, p2, p3, colour, true);
    draw_3hoek(canvas, p3, p4, p1, colour, true);
  } else {
    edge(canvas, p1, p2, colour);
    edge(canvas, p2, p3, colour);
    edge(canvas, p3, p4, colour);
    edge(canvas, p4, p1, colour);
  }
}

void draw_5hoek(rt::Canvas& canvas, const Point2& p1, const Point2& p2, const Point2& p3,
                const Point2& p4, const Point2& p5, rt::Rgb colour, bool filled) {
  if (filled) {
    draw_3hoek(canvas, p1, p2, p3, colour, true);
    draw_3hoek(canvas, p1, p3, p4, colour, true);
    draw_3hoek(canvas, p1, p4, p5, colour, true);
  } else {
    edge(canvas, p1, p2, colour);
    edge(canvas, p2, p3, colour);
    edge(canvas, p3, p4, colour);
    edge(canvas, p4, p5, colour);
    edge(canvas, p5, p1, colour);
  }
}

void draw_vector_shape(const object& o, rt::Canvas& canvas) {
  const auto radians = [](double degrees) { return 2 * std::numbers::pi * (degrees / 360); };
  const double ax = radians(o.mAngle_X), ay = radians(o.mAngle_Y), az = radians(o.mAngle_Z);
  const double cx = std::cos(ax), sx = std::sin(ax);
  const double cy = std::cos(ay), sy = std::sin(ay);
  const double cz = std::cos(az), sz = std::sin(az);
  const double scale = o.mZoom / 10.0;
  const double strength = o.mPerspectief / 1000.0;

  const bool valid_shape = o.mShape >= 1 && o.mShape <= kShapeSlots;
  const bool morphing = o.mShapeTransform >= 1 && o.mShapeTransform <= kShapeSlots;
  static const Shape empty;
  const Shape& from = valid_shape ? o.shapes[o.mShape] : empty;
  const Shape& to = morphing ? o.shapes[o.mShapeTransform] : from;
  // The factor of the last step is a rounding hair above 1 (fifty steps of 0.02); drawn as
  // 1, corners that meet in the target meet exactly, and a face's side is never read from
  // a leftover edge of no real length.
  const double t = morphing ? std::min(o.mTransform, 1.0) : 0;
  const bool filled = o.mType == 2;

  std::array<int, kMaxCorners> ids{};
  std::array<Point3, kMaxCorners> turned{};
  std::array<Point3, kMaxCorners> reversed{};
  std::array<Point2, kMaxCorners> screen{};
  for (int face = 1; face <= from.mNPlane && face < static_cast<int>(from.mPlane.size());
       ++face) {
    const int n = read_face(from.mPlane[face], ids);
    if (n < 3 || n > kMaxCorners) continue;
    bool known = true;
    for (int k = 0; k < n; ++k) {
      const int v = ids[k];
      if (v < 1 || v > from.mNPoints || v > to.mNPoints) known = false;
    }
    if (!known) continue;  // a face naming a vertex the shape lacks is left out

    for (int k = 0; k < n; ++k) {
      const int v = ids[k];
      const Point3 a{double(from.mPointX[v]), double(from.mPointY[v]), double(from.mPointZ[v])};
      const Point3 b{double(to.mPointX[v]), double(to.mPointY[v]), double(to.mPointZ[v])};
      const double x = transform(a, b, "x", t);
      const double y = transform(a, b, "y", t);
      const double z = transform(a, b, "z", t);
      const double y1 = cx * y - sx * z;
      const double z1 = sx * y + cx * z;
      const double x2 = cy * x - sy * z1;
      const double z2 = sy * x + cy * z1;
      const double x3 = cz * x2 - sz * y1;
      const double y3 = sz * x2 + cz * y1;
      turned[k] = {x3, y3, z2};
      const double f = Perspective(strength, z2);
      screen[k] = {o.x + scale * f * x3, o.y + scale * f * y3};
    }
    const std::span<const Point2> corners(screen.data(), n);

    if (o.mType != 0) {
      double d = Determinant(corners);
      if (o.mInvert == 1) d = -d;
      if (d < 0) continue;
    }

    double b = 1;
    if (filled && o.mShading == 1) {
      if (o.mInvert == 1) {
        for (int k = 0; k < n; ++k) reversed[k] = turned[n - 1 - k];
        b = Angle(std::span<const Point3>(reversed.data(), n));
        if (b <= kInsideLight) b = kInsideLight;
      } else {
        b = Angle(std::span<const Point3>(turned.data(), n));
      }
    }

    rt::Rgb colour = kEdgeRed;
    if (filled) {
      colour = from.mPlaneColor[face];
      if (morphing && face < static_cast<int>(to.mPlaneColor.size())) {
        colour = interpolate_color(colour, to.mPlaneColor[face], t);
      }
    }
    colour = adjust_color(colour, b);

    if (n == 3) draw_3hoek(canvas, screen[0], screen[1], screen[2], colour, filled);
    else if (n == 4) draw_4hoek(canvas, screen[0], screen[1], screen[2], screen[3], colour, filled);
    else draw_5hoek(canvas, screen[0], screen[1], screen[2], screen[3], screen[4], colour, filled);
  }

  if (o.mFlash > 0) {
    canvas.fill_rect(0, 0, 640, 480, o.mFlashcolor, o.mFlash);
  }
  // The canvas keeps no drawing state, so what comes next (the menu) names its own white,
  // font and full opacity.
}

}  // namespace tv
