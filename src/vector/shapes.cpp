/*
 * Builds the vertex, face and colour tables of twelve solids and reads corner numbers back out of
 * a face text. Each define function joins a set of points, a face list and a row of colours and
 * hands them to fill, which replaces one slot of the caller's table; define_all_shapes settles
 * which solid goes in which slot. Shapes built on the same face list differ in name, coordinates
 * and colours alone, so their vertices and faces correspond one to one. face_corners and read_face
 * share each_corner, so both split a text alike.
 */
#include "vector/shapes.h"

#include <cctype>
#include <utility>

namespace tv {
namespace {

constexpr rt::Rgb kRed = 0xFF0000;
constexpr rt::Rgb kAqua = 0x00FFFF;
constexpr rt::Rgb kGreen = 0x008000;
constexpr rt::Rgb kYellow = 0xFFFF00;
constexpr rt::Rgb kBlue = 0x0000FF;
constexpr rt::Rgb kPurple = 0x800080;

// Half of each channel, rounded to nearest with halves going up: a full 255 becomes 128,
// so the half colours of red, yellow, aqua and blue keep 128 where the exact value is 127.5.
constexpr rt::Rgb half(rt::Rgb c) {
  rt::Rgb out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const rt::Rgb ch = (c >> shift) & 0xFF;
    out |= ((ch + 1) / 2) << shift;
  }
  return out;
}

struct Point { int x, y, z; };
struct Face { const char* text; rt::Rgb colour; };

// The cube's corners: z = 50 then z = -50, each running (-50,-50) (50,-50) (50,50) (-50,50).
const std::vector<Point> kCubePoints = {
    {-50, -50, 50}, {50, -50, 50}, {50, 50, 50}, {-50, 50, 50},
    {-50, -50, -50}, {50, -50, -50}, {50, 50, -50}, {-50, 50, -50}};

// Corner order carries the facing: the first two edges of each face, crossed right-handed, point
// into the cube (01|04|03|02 lies at z = 50 and gives -z). Listing one face the other way round
// would flip the sign of its Determinant.
const std::array<const char*, 6> kCubeList = {"01|04|03|02", "02|03|07|06", "01|02|06|05",
                                              "01|05|08|04", "03|04|08|07", "05|06|07|08"};

const std::array<const char*, 6> kPentagonList = {"05|04|03|02|01", "01|02|06", "02|03|06",
                                                  "03|04|06",       "04|05|06", "05|01|06"};

const std::array<const char*, 8> kOctaList = {"04|01|05", "03|04|05", "05|02|03", "01|02|05",
                                              "01|04|06", "04|03|06", "03|02|06", "01|06|02"};

const std::array<const char*, 24> k24List = {
    "02|13|01", "03|13|02", "04|13|03", "01|13|04",  // around 13
    "01|09|02", "05|09|01", "06|09|05", "02|09|06",  // around 9
    "04|12|01", "01|12|05", "05|12|08", "08|12|04",  // around 12
    "03|11|04", "04|11|08", "08|11|07", "07|11|03",  // around 11
    "08|14|05", "05|14|06", "06|14|07", "07|14|08",  // around 14
    "06|10|02", "07|10|06", "03|10|07", "02|10|03"};  // around 10

// N comes from the face list alone: a braced colour list with too many entries does not compile,
// while one that is too short is silently filled up with 0.
template <std::size_t N>
std::vector<Face> with_colours(const std::array<const char*, N>& list,
                               const std::array<rt::Rgb, N>& colours) {
  std::vector<Face> out;
  for (std::size_t i = 0; i < N; ++i) out.push_back({list[i], colours[i]});
  return out;
}

void fill(ShapeTable& t, int slot, const char* name, const std::vector<Point>& points,
          const std::vector<Face>& faces) {
  // A new Shape already holds the unused entry 0 in each list, so the first push lands at index 1:
  // the cube's 8 points give vectors of 9.
  Shape s;
  s.mName = name;
  s.mNPoints = static_cast<int>(points.size());
  for (const Point& p : points) {
    s.mPointX.push_back(p.x);
    s.mPointY.push_back(p.y);
    s.mPointZ.push_back(p.z);
  }
  s.mNPlane = static_cast<int>(faces.size());
  for (const Face& f : faces) {
    s.mPlane.emplace_back(f.text);
    s.mPlaneColor.push_back(f.colour);
  }
  t[slot] = std::move(s);
}

// The cube's corners, in another order, and the six axis points at distance a.
void fill14(ShapeTable& t, int slot, const char* name, int a, const std::vector<Face>& faces) {
  // The value of a decides the look. At 50 the axis points lie in the middle of the cube's sides;
  // at 100 the two triangles beside a cube edge become one flat face, as vertices 1, 2, 9 and 13
  // then all satisfy x - y = 100.
  fill(t, slot, name,
       {{50, -50, 50}, {50, -50, -50}, {-50, -50, -50}, {-50, -50, 50},
        {50, 50, 50}, {50, 50, -50}, {-50, 50, -50}, {-50, 50, 50},
        {a, 0, 0}, {0, 0, -a}, {-a, 0, 0}, {0, 0, a}, {0, -a, 0}, {0, a, 0}},
       faces);
}

}  // namespace

namespace {

int two_digits(char a, char b) {
  const auto ua = static_cast<unsigned char>(a);
  const auto ub = static_cast<unsigned char>(b);
  return std::isdigit(ua) && std::isdigit(ub) ? (a - '0') * 10 + (b - '0') : 0;
}

// Calls take(corner) for each corner of the face text, in order.
template <class Take>
void each_corner(std::string_view face, Take take) {
  char pending = 0;
  bool have_pending = false;
  for (char c : face) {
    // The pending digit outlives the bar, so "0|4" reads as 4. A lone digit left at the end is
    // never reported.
    if (c == '|') continue;
    if (!have_pending) {
      pending = c;
      have_pending = true;
    } else {
      take(two_digits(pending, c));
      have_pending = false;
    }
  }
}

}  // namespace

std::vector<int> face_corners(std::string_view face) {
  std::vector<int> corners;
  each_corner(face, [&](int v) { corners.push_back(v); });
  return corners;
}

int read_face(std::string_view face, std::array<int, kMaxCorners>& corners) {
  int n = 0;
  each_corner(face, [&](int v) {
    // Counting goes on past the capacity: "01|02|03|04|05|06" stores 1 to 5 and returns 6, so a
    // caller must cap the result before using it as an index.
    if (n < kMaxCorners) corners[n] = v;
    ++n;
  });
  return n;
}

void define_cube(ShapeTable& t, int slot) {
  fill(t, slot, "cube", kCubePoints,
       with_colours(kCubeList, {kRed, kAqua, kGreen, kYellow, kBlue, kPurple}));
}

void define_cube_red(ShapeTable& t, int slot) {
  fill(t, slot, "red cube", kCubePoints,
       with_colours(kCubeList, {kRed, kRed, kRed, kRed, kRed, kRed}));
}

// Vertices 1, 2, 5 and 6 all sit at the tip, so in the cube's numbering four sides look like
// triangles and 01|02|06|05 shrinks to a point.
void define_piramid_cube(ShapeTable& t, int slot) {
  fill(t, slot, "piramid(cube)",
       {{0, -80, 0}, {0, -80, 0}, {50, 50, 50}, {-50, 50, 50},
        {0, -80, 0}, {0, -80, 0}, {50, 50, -50}, {-50, 50, -50}},
       with_colours(kCubeList, {kPurple, kBlue, kYellow, kGreen, kAqua, kRed}));
}

void define_piramid(ShapeTable& t, int slot) {
  fill(t, slot, "piramid",
       {{50, 50, 50}, {50, 50, -50}, {-50, 50, -50}, {-50, 50, 50}, {0, -80, 0}},
       std::vector<Face>{{"01|04|03|02", kAqua}, {"01|02|05", kBlue}, {"04|01|05", kPurple},
                         {"03|04|05", kGreen}, {"02|03|05", kRed}});
}

// Vertex 3 lies halfway between 2 and 4, so the pentagon looks square; the two triangles that meet
// there are coplanar and both red, to pass for one side.
void define_piramid_plane(ShapeTable& t, int slot) {
  fill(t, slot, "piramid(plane)",
       {{50, 50, 50}, {50, 50, -50}, {0, 50, -50}, {-50, 50, -50}, {-50, 50, 50}, {0, -80, 0}},
       with_colours(kPentagonList, {kAqua, kBlue, kRed, kRed, kGreen, kPurple}));
}

void define_plane(ShapeTable& t, int slot) {
  fill(t, slot, "plane",
       {{25, 50, 25}, {50, 50, 0}, {0, 50, -25}, {-50, 50, 0}, {-25, 50, 25}, {0, -80, 0}},
       with_colours(kPentagonList, {kAqua, kBlue, kPurple, kYellow, kGreen, kRed}));
}

void define_piramid_8plane(ShapeTable& t, int slot) {
  fill(t, slot, "piramid(8plane)",
       {{50, 50, -50}, {-50, 50, -50}, {-50, 50, 50}, {50, 50, 50}, {0, -80, 0}, {0, 50, 0}},
       with_colours(kOctaList, {kBlue, kPurple, kGreen, kRed, kAqua, kAqua, kAqua, kAqua}));
}

void define_8plane(ShapeTable& t, int slot) {
  fill(t, slot, "octa",
       {{50, 0, -50}, {-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {0, -90, 0}, {0, 90, 0}},
       with_colours(kOctaList,
                    {kAqua, kPurple, kBlue, kGreen, kYellow, kRed, kAqua, kPurple}));
}

void define_cube_24plane(ShapeTable& t, int slot) {
  std::array<rt::Rgb, 24> c{};
  const std::array<rt::Rgb, 6> sides = {kGreen, kAqua, kRed, kYellow, kBlue, kPurple};
  // Four triangles in a row share a side's colour: entries 4 to 7, around vertex 9, take sides[1],
  // aqua, like the cube's side at x = 50.
  for (int i = 0; i < 24; ++i) c[i] = sides[i / 4];
  fill14(t, slot, "cube(24plane)", 50, with_colours(k24List, c));
}

void define_12plane_24plane(ShapeTable& t, int slot) {
  // The two halves of a flat face are apart in the list but must match in colour: entries 0 and 4,
  // 02|13|01 and 01|09|02, are both red, as is 01|09|02|13 in define_12plane.
  fill14(t, slot, "12plane(24plane)", 100,
         with_colours(k24List, {kRed, kYellow, kGreen, kBlue, kRed, kPurple, kGreen, kAqua,
                                kBlue, kPurple, kYellow, kAqua, kGreen, kAqua, kRed, kPurple,
                                kYellow, kGreen, kBlue, kRed, kAqua, kBlue, kPurple, kYellow}));
}

void define_24plane(ShapeTable& t, int slot) {
  const rt::Rgb B = kBlue, P = kPurple, Y = kYellow, A = kAqua, G = kGreen, R = kRed;
  // Full and half shades alternate around each axis point, so triangles that share an edge there
  // stay distinct.
  fill14(t, slot, "24plane", 85,
         with_colours(k24List, {half(B), B, half(B), B, P, half(P), P, half(P),
                                half(Y), Y, half(Y), Y, A, half(A), A, half(A),
                                G, half(G), G, half(G), R, half(R), R, half(R)}));
}

void define_12plane(ShapeTable& t, int slot) {
  fill14(t, slot, "12plane", 100,
         std::vector<Face>{{"01|09|02|13", kRed},    {"04|12|01|13", kBlue},
                           {"02|10|03|13", kYellow}, {"13|03|11|04", kGreen},
                           {"01|12|05|09", kPurple}, {"09|06|10|02", kAqua},
                           {"10|07|11|03", kPurple}, {"04|11|08|12", kAqua},
                           {"12|08|14|05", kYellow}, {"09|05|14|06", kGreen},
                           {"10|06|14|07", kBlue},   {"11|07|14|08", kRed}});
}

// Slots 1, 5 and 12 share the cube's numbering, 2, 7, 8 and 9 the 14 points, 4 and 11 the pentagon
// list, 6 and 10 the octa list; slot 3 stands alone with 5 vertices. Renumbering a slot changes
// which pairs can morph.
void define_all_shapes(ShapeTable& t) {
  define_cube(t, 1);
  define_cube_24plane(t, 2);
  define_piramid(t, 3);
  define_piramid_plane(t, 4);
  define_piramid_cube(t, 5);
  define_piramid_8plane(t, 6);
  define_12plane(t, 7);
  define_12plane_24plane(t, 8);
  define_24plane(t, 9);
  define_8plane(t, 10);
  define_plane(t, 11);
  define_cube_red(t, 12);
}

}  // namespace tv
