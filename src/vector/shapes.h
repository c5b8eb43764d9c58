#pragma once
// The twelve shape slots a vector object draws and morphs between. Slots that morph into
// one another share their vertex count and numbering; the look-alikes re-express one
// shape in another's numbering so a morph can cross between vertex counts.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/image.h"

namespace tv {

constexpr int kShapeSlots = 12;

struct Shape {
  std::string mName;
  int mNPoints = 0;
  // Vertices and faces are numbered from 1; entry 0 is unused.
  std::vector<int> mPointX{0}, mPointY{0}, mPointZ{0};
  int mNPlane = 0;
  std::vector<std::string> mPlane{std::string()};
  std::vector<rt::Rgb> mPlaneColor{0};
};

// Slots 1 to 12; entry 0 is unused.
using ShapeTable = std::array<Shape, kShapeSlots + 1>;

constexpr int kMaxCorners = 5;

// The corners of a face text such as "01|04|03|02", as vertex numbers in face order.
// Every "|" is dropped and the rest read two digits at a time; a pair that is not two
// digits reads as vertex 0, which no shape has.
std::vector<int> face_corners(std::string_view face);
// The same without allocating, for the drawing: at most kMaxCorners corners are kept and
// the count of all the corners the text holds is returned.
int read_face(std::string_view face, std::array<int, kMaxCorners>& corners);

void define_cube(ShapeTable& t, int slot);
void define_cube_24plane(ShapeTable& t, int slot);
void define_piramid(ShapeTable& t, int slot);
void define_piramid_plane(ShapeTable& t, int slot);
void define_piramid_cube(ShapeTable& t, int slot);
void define_piramid_8plane(ShapeTable& t, int slot);
void define_12plane(ShapeTable& t, int slot);
void define_12plane_24plane(ShapeTable& t, int slot);
void define_24plane(ShapeTable& t, int slot);
void define_8plane(ShapeTable& t, int slot);
void define_plane(ShapeTable& t, int slot);
void define_cube_red(ShapeTable& t, int slot);

// All twelve slots, as a vector object fills them at its creation.
void define_all_shapes(ShapeTable& t);

}  // namespace tv
