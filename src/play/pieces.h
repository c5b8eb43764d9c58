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
  // Floor, walls and targets lie under the boxes, and the boxes under the figure, however
  // the instances were created.
  virtual int layer() const { return kFloorLayer; }
  static constexpr int kFloorLayer = 100;
  static constexpr int kBoxLayer = 50;
  static constexpr int kPlayerLayer = 40;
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

// Drawn half transparent while it stands on a target, so the target shows through.
// Behaviour in play/moves.cpp.
class box : public board_piece {
 public:
  const char* kind() const override { return "box"; }
  void on_draw(rt::Canvas& canvas) override;
  // 0.5 on a target, else 1.
  double draw_alpha() const;

 protected:
  const char* image() const override { return "box"; }
  int layer() const override { return kBoxLayer; }
};

// The figure: walks one cell at a time and pushes at most one box. Behaviour in
// play/moves.cpp.
class player : public board_piece {
 public:
  const char* kind() const override { return "player"; }
  void on_create() override;
  // The arrow keys and the pad's cross, each tested on its own.
  void on_step() override;

  // Each counts one move, adds an undo entry, and refuses while the puzzle is solved.
  void move_left();
  void move_up();
  void move_right();
  void move_down();

 protected:
  const char* image() const override { return "player"; }
  int layer() const override { return kPlayerLayer; }

 private:
  void move(int dx, int dy, int angle);
};

}  // namespace tv
