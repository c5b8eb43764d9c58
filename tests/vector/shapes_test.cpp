#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vector/shapes.h"
#include "vector/vector_fixture.h"

namespace {

using test::lit;
using test::pixel;
using test::Probe;

TEST(VectorShapes, FaceTextReader) {
  struct Case {
    std::string text;
    std::vector<int> corners;
  };
  const Case cases[] = {
      {"05|04|03|02|01", {5, 4, 3, 2, 1}},
      {"02|13|01", {2, 13, 1}},
      {"01|04|03|02", {1, 4, 3, 2}},
      {"0104|0302", {1, 4, 3, 2}},  // only the digits count, not where the bars stand
      {"", {}},
      {"01|0", {1}},                // a lone digit at the end is no corner
      {"01|x2|03", {1, 0, 3}},      // a pair that is not two digits names no vertex
  };
  for (const Case& c : cases) EXPECT_EQ(tv::face_corners(c.text), c.corners) << c.text;
}

TEST(VectorShapes, TableHoldsTwelveSoundSlots) {
  tv::ShapeTable t;
  tv::define_all_shapes(t);
  const char* names[] = {"cube", "cube(24plane)", "piramid", "piramid(plane)", "piramid(cube)",
                         "piramid(8plane)", "12plane", "12plane(24plane)", "24plane", "octa",
                         "plane", "red cube"};
  const int points[] = {8, 14, 5, 6, 8, 6, 14, 14, 14, 6, 6, 8};
  const int faces[] = {6, 24, 5, 6, 6, 8, 12, 24, 24, 8, 6, 6};
  for (int slot = 1; slot <= tv::kShapeSlots; ++slot) {
    const tv::Shape& s = t[slot];
    EXPECT_EQ(s.mName, names[slot - 1]);
    EXPECT_EQ(s.mNPoints, points[slot - 1]) << slot;
    EXPECT_EQ(s.mNPlane, faces[slot - 1]) << slot;
    for (int f = 1; f <= s.mNPlane; ++f) {
      const auto corners = tv::face_corners(s.mPlane[f]);
      EXPECT_GE(corners.size(), 3u);
      EXPECT_LE(corners.size(), 5u);
      for (int v : corners) {
        EXPECT_GE(v, 1) << slot << " face " << f;
        EXPECT_LE(v, s.mNPoints) << slot << " face " << f;
      }
    }
  }
  // The half colours of slot 9: 127.5 is kept as 128, 128 halves to 64.
  EXPECT_EQ(t[9].mPlaneColor[1], 0x000080u);
  EXPECT_EQ(t[9].mPlaneColor[6], 0x400040u);
  EXPECT_EQ(t[9].mPlaneColor[9], 0x808000u);
  EXPECT_EQ(t[9].mPlaneColor[18], 0x004000u);
}

// The winding rule that lets the convex shapes draw without sorting: the normal of the
// first triple of distinct corners points out of the solid (away from its vertex mean),
// and seen from anywhere the screen measure agrees in sign with that normal's z.
TEST(VectorShapes, WindingPointsOutOfEverySolid) {
  tv::ShapeTable t;
  tv::define_all_shapes(t);
  for (int slot = 1; slot <= tv::kShapeSlots; ++slot) {
    const tv::Shape& s = t[slot];
    tv::Point3 mid{};
    for (int k = 1; k <= s.mNPoints; ++k) {
      mid.x += double(s.mPointX[k]) / s.mNPoints;
      mid.y += double(s.mPointY[k]) / s.mNPoints;
      mid.z += double(s.mPointZ[k]) / s.mNPoints;
    }
    for (int f = 1; f <= s.mNPlane; ++f) {
      std::vector<tv::Point3> c;
      tv::Point3 centre{};
      for (int id : tv::face_corners(s.mPlane[f])) {
        c.push_back({double(s.mPointX[id]), double(s.mPointY[id]), double(s.mPointZ[id])});
        centre.x += c.back().x;
        centre.y += c.back().y;
        centre.z += c.back().z;
      }
      const auto same = [](const tv::Point3& a, const tv::Point3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
      };
      const int n = static_cast<int>(c.size());
      int start = -1;
      for (int k = 0; k < 5 && start < 0; ++k) {
        const int i1 = k, i2 = (k + 1) % 5, i3 = (k + 2) % 5;
        if (i1 < n && i2 < n && i3 < n && !same(c[i1], c[i2]) && !same(c[i2], c[i3]) &&
            !same(c[i1], c[i3])) {
          start = k;
        }
      }
      if (start < 0) continue;  // slot 5 face 3, all in the apex
      const tv::Point3 &p1 = c[start], &p2 = c[(start + 1) % 5], &p3 = c[(start + 2) % 5];
      const double ax = p1.x - p2.x, ay = p1.y - p2.y, az = p1.z - p2.z;
      const double bx = p3.x - p2.x, by = p3.y - p2.y, bz = p3.z - p2.z;
      const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - bx * ay;
      const double out = nx * (centre.x / n - mid.x) + ny * (centre.y / n - mid.y) +
                         nz * (centre.z / n - mid.z);
      EXPECT_GT(out, 0) << s.mName << " face " << f;
    }
  }
  // The screen measure against the normal's z, with no perspective, over many views.
  for (int slot = 1; slot <= tv::kShapeSlots; ++slot) {
    for (double ay : {0.0, 40.0, 95.0, 200.0, 310.0}) {
      Probe p(2, 0, 10);
      p.o.mShape = slot;
      p.o.mAngle_X = ay / 2 + 7;
      p.o.mAngle_Y = ay;
      const tv::Shape& s = p.o.shapes[slot];
      for (int f = 1; f <= s.mNPlane; ++f) {
        std::vector<tv::Point3> turned;
        std::vector<tv::Point2> screen;
        const double rx = p.o.mAngle_X * M_PI / 180, ry = p.o.mAngle_Y * M_PI / 180;
        for (int id : tv::face_corners(s.mPlane[f])) {
          const double x = s.mPointX[id], y = s.mPointY[id], z = s.mPointZ[id];
          const double y1 = std::cos(rx) * y - std::sin(rx) * z, z1 = std::sin(rx) * y + std::cos(rx) * z;
          const double x2 = std::cos(ry) * x - std::sin(ry) * z1, z2 = std::sin(ry) * x + std::cos(ry) * z1;
          turned.push_back({x2, y1, z2});
          screen.push_back({320 + x2, 200 + y1});
        }
        const double cosine = tv::Angle(turned);
        if (std::abs(cosine) < 1e-6) continue;
        EXPECT_EQ(tv::Determinant(screen) > 0, cosine > 0) << s.mName << " face " << f;
      }
    }
  }
}

// Filled and without perspective, the look-alikes give the same picture; as outlines the
// split faces show. (The depth scaling bends flat faces a little, so under perspective a
// face seen at a steep slant can pass the visibility test in one look-alike and not the
// other.)
TEST(VectorShapes, LookAlikesDrawTheSameFilledButShowSplitEdgesAsOutlines) {
  const int pairs[][2] = {{1, 2}, {3, 4}, {3, 5}, {3, 6}, {7, 8}};
  const double views[][3] = {{20, 30, 0}, {-35, 200, 10}, {70, 15, 300}};
  for (const auto& pair : pairs) {
    for (const auto& v : views) {
      Probe a(2, 0, 15), b(2, 0, 15);
      for (Probe* p : {&a, &b}) {
        p->o.mAngle_X = v[0];
        p->o.mAngle_Y = v[1];
        p->o.mAngle_Z = v[2];
      }
      a.o.mShape = pair[0];
      b.o.mShape = pair[1];
      a.draw();
      b.draw();
      int differ = 0;
      for (int y = 0; y < rt::kViewHeight; ++y) {
        for (int x = 0; x < rt::kViewWidth; ++x) {
          const rt::Rgb pa = pixel(a.canvas, x, y), pb = pixel(b.canvas, x, y);
          if (pa == pb) continue;
          // A face split in two is shaded from another triple of its corners: at most one
          // step of rounding apart, never a different colour or an uncovered pixel.
          for (int shift : {0, 8, 16}) {
            ASSERT_LE(std::abs(int((pa >> shift) & 0xFF) - int((pb >> shift) & 0xFF)), 1)
                << pair[0] << "/" << pair[1] << " at " << x << "," << y;
          }
          ASSERT_TRUE(pa != 0 && pb != 0) << pair[0] << "/" << pair[1] << " at " << x << "," << y;
          ++differ;
        }
      }
      EXPECT_LT(differ, 50) << pair[0] << "/" << pair[1];
    }
  }
  // Outlines: the split shapes draw more red pixels than the shapes they stand in for.
  const int split[][2] = {{1, 2}, {3, 4}, {3, 6}, {7, 8}};
  for (const auto& pair : split) {
    Probe a(0, 3, 15), b(0, 3, 15);
    for (Probe* p : {&a, &b}) {
      p->o.mAngle_X = 25;
      p->o.mAngle_Y = 35;
    }
    a.o.mShape = pair[0];
    b.o.mShape = pair[1];
    EXPECT_LT(lit(a.draw()).count, lit(b.draw()).count) << pair[0] << "/" << pair[1];
  }
}

TEST(VectorShapes, PyramidCubeTopFaceDrawsNothing) {
  for (int type : {0, 1, 2}) {
    Probe p(type, 3, 10);
    p.o.mShape = 5;
    const tv::Shape only_top = [&] {
      tv::Shape s = p.o.shapes[5];
      s.mNPlane = 3;  // faces 1 and 2 drawn too; compare with faces 1 and 2 alone
      return s;
    }();
    p.o.mAngle_X = 60;  // the apex turned toward the viewer
    p.o.shapes[5] = only_top;
    const auto with_top = lit(p.draw()).count;
    p.o.shapes[5].mNPlane = 2;
    EXPECT_EQ(lit(p.draw()).count, with_top) << "type " << type;
  }
}

}  // namespace
