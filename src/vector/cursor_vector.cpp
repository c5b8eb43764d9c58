/*
 * Draws a cursor frame at its own position, independent of the object's mCursorY.
 */
#include "vector/cursor_vector.h"

#include "runtime/world.h"
#include "vector/menu.h"
#include "vector/object.h"

namespace tv {

void cursor_vector::on_draw(rt::Canvas& canvas) {
  if (vector_object_exists(world())) draw_cursor_frame(canvas, x, y);
}

}  // namespace tv
