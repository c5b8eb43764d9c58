#pragma once
// The base of every object kind: a position (the top-left corner of its image), motion,
// an image, twelve countdown timers and the handlers the frame calls.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace rt {

class Canvas;
class World;
struct Sprite;

constexpr int kTimers = 12;

// One moment of a timed sequence: its actions run when the sequence has run `frame` frames.
struct Moment {
  int frame = 0;
  std::function<void()> act;
};

class Instance {
 public:
  virtual ~Instance() = default;

  // The kind's name as the game calls it ("player", "box"...).
  virtual const char* kind() const = 0;

  // Handlers. The default draw shows the instance's image.
  virtual void on_create() {}
  virtual void on_step() {}
  virtual void on_draw(Canvas& canvas);
  virtual void on_timer(int /*n*/) {}
  virtual void on_pointer_pressed() {}
  virtual void on_pointer_held() {}
  virtual void on_pointer_released() {}
  virtual void on_outside_view() {}
  // Called when something removes the instance; not when a screen ends.
  virtual void on_destroy() {}
  // The instances that keep living when the screen changes (the game's hub).
  virtual bool persistent() const { return false; }
  // Runs at every screen start, for persistent instances only.
  virtual void on_screen_start() {}
  // The program may end at any moment now, with no frame after (its window is closing,
  // its page is hidden): what must outlive it is handed to the file writer here.
  virtual void on_suspend() {}
  // Adds the kind's named fields, for state dumps.
  virtual void dump_fields(nlohmann::json& /*fields*/) const {}

  World& world() const { return *world_; }
  bool alive() const { return alive_; }
  bool active() const { return active_; }
  std::uint64_t serial() const { return serial_; }

  // Image box, ignoring rotation: the position is its top-left corner.
  double bbox_left() const;
  double bbox_top() const;
  double bbox_right() const;   // exclusive
  double bbox_bottom() const;  // exclusive
  bool covers(double px, double py) const;

  void start_sequence(std::vector<Moment> moments);
  bool sequence_running() const { return !sequence_.empty(); }
  void stop_sequence() { sequence_.clear(); }

  double x = 0, y = 0;
  double hspeed = 0, vspeed = 0;
  double gravity = 0, gravity_direction = 270;  // degrees, counterclockwise
  const Sprite* sprite = nullptr;
  double image_index = 0, image_speed = 0;
  double image_xscale = 1, image_yscale = 1, image_angle = 0, image_alpha = 1;
  int depth = 0;   // larger draws first (further back)
  bool visible = true;
  // An inert instance only stands where it is: it has no timers, pointer handlers, step,
  // motion or outside-view notice, so the frame passes it by; it is drawn, found and hit
  // like any other. Worth it where a screen holds many such (pick targets, say).
  bool inert = false;
  std::array<int, kTimers> timer;

  Instance() { timer.fill(-1); }

 private:
  friend class World;
  World* world_ = nullptr;
  bool alive_ = true;
  bool active_ = true;
  std::uint64_t serial_ = 0;
  std::array<bool, kTimers> timer_due_{};
  std::vector<Moment> sequence_;
  int sequence_frame_ = 0;
};

}  // namespace rt
