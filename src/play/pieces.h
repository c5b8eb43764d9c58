#pragma once
// The board's instances: walls, floor, targets, boxes and the player figure. Each is a
// 48 x 48 image on a cell corner.
#include "runtime/instance.h"
#include "runtime/world.h"

namespace tv {

class board_piece : public rt::Instance {
 public:
  void on_create() override;

 protected:
  virtual const char* image() const = 0;
};

class border : public board_piece {
 public:
  const char* kind() const override { return "border"; }

 protected:
  const char* image() const override { return "border"; }
};

class background : public board_piece {
 public:
  const char* kind() const override { return "background"; }

 protected:
  const char* image() const override { return "background"; }
};

// A target square: shows the first frame of its image unless the tutorial animates it.
class dot : public board_piece {
 public:
  const char* kind() const override { return "dot"; }

 protected:
  const char* image() const override { return "dot"; }
};

class box : public board_piece {
 public:
  const char* kind() const override { return "box"; }

 protected:
  const char* image() const override { return "box"; }
};

class player : public board_piece {
 public:
  const char* kind() const override { return "player"; }

 protected:
  const char* image() const override { return "player"; }
};

}  // namespace tv
