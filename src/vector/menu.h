#pragma once
// The interactive object's eleven-row menu: reading the arrows, acting on a row, and
// drawing the rows with the cursor frame.
#include <string>

#include "runtime/canvas.h"
#include "runtime/world.h"

namespace tv {

class object;

constexpr int kMenuRows = 11;
constexpr int kMenuFirstY = 32;
constexpr int kMenuRowHeight = 16;
constexpr int kMenuLastY = kMenuFirstY + (kMenuRows - 1) * kMenuRowHeight;
constexpr int kMenuWidth = 144;

// 1 while the first vector object is neither morphing nor in a transition, else 0 (also
// when there is no vector object).
int can_change_menu(const rt::World& world);
int can_change_menu(const object& o);
// The menu row whose top is at cursor_y, while a vector object exists; else -1.
int get_index_cursor(const rt::World& world, double cursor_y);

// The menu's part of the object's step: the arrows, and the row under the cursor.
void menu_step(object& o);
// Row r's text as the menu shows it.
std::string menu_row_text(const object& o, int row);
void draw_menu(const object& o, rt::Canvas& canvas);
// The white one-pixel frame around a menu row, its top-left corner at (x, y).
void draw_cursor_frame(rt::Canvas& canvas, double x, double y);

// The menu's shape cycle: cube, piramid, plane, octa, 12plane, 24plane, red cube. A slot
// outside the cycle stays where it is.
int next_cycle_shape(int shape);
int previous_cycle_shape(int shape);

}  // namespace tv
