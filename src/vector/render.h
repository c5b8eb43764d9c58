#pragma once
// Projection, back-face test, shading and drawing of the vector object's shape, with the
// flash over it.
#include <span>
#include <string_view>

#include "runtime/canvas.h"

namespace tv {

class object;

struct Point3 { double x = 0, y = 0, z = 0; };
struct Point2 { double x = 0, y = 0; };

// One coordinate ("x", "y" or "z") of p1 + t (p2 - p1); any other axis gives 0.
double transform(const Point3& p1, const Point3& p2, std::string_view axis, double t);
// The depth factor p z + 1, never below 0.1.
double Perspective(double p, double z);
// The orientation of a face's screen corners: positive for a face that turns toward the
// viewer, 0 when every triple of consecutive corners has two that coincide.
double Determinant(std::span<const Point2> corners);
// The z part of a face's unit normal: the cosine between it and the line of sight.
double Angle(std::span<const Point3> corners);
rt::Rgb interpolate_color(rt::Rgb c1, rt::Rgb c2, double t);
rt::Rgb adjust_color(rt::Rgb colour, double b);

void draw_3hoek(rt::Canvas& canvas, const Point2& p1, const Point2& p2, const Point2& p3,
                rt::Rgb colour, bool filled);
void draw_4hoek(rt::Canvas& canvas, const Point2& p1, const Point2& p2, const Point2& p3,
                const Point2& p4, rt::Rgb colour, bool filled);
void draw_5hoek(rt::Canvas& canvas, const Point2& p1, const Point2& p2, const Point2& p3,
                const Point2& p4, const Point2& p5, rt::Rgb colour, bool filled);

// The object's shape, face by face in list order, then the flash over the whole view.
void draw_vector_shape(const object& o, rt::Canvas& canvas);

}  // namespace tv
