/*
 * Gives each new board piece its image, layer and still frame.
 */
#include "play/pieces.h"

namespace tv {

void board_piece::on_create() {
  sprite = &world().sprite(image());
  depth = layer();
  image_speed = 0;
  image_index = 0;
}

}  // namespace tv
