#pragma once
// The engine: instances in creation order, the frame phases, screens, and the services
// (canvas, input, sound, storage, platform, random numbers, assets) that handlers use.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "runtime/assets.h"
#include "runtime/canvas.h"
#include "runtime/file_writer.h"
#include "runtime/input.h"
#include "runtime/instance.h"
#include "runtime/services.h"
#include "runtime/storage.h"

namespace rt {

constexpr int kFramesPerSecond = 60;

class World {
 public:
  // Creates the game's first instances; runs at the start and at every restart.
  using GameStart = std::function<void(World&)>;

  World(Assets assets, Storage storage, Audio& audio, Platform platform, std::uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void start(GameStart game_start);
  // Timers and sequences, pointer handlers, steps, motion, outside-view notices, drawing.
  void run_frame(const Input& input);

  template <class T, class... Args>
  T& create(double x, double y, Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    adopt(std::move(owned), x, y);
    return ref;
  }
  void remove(Instance& instance);

  // Queries see live instances that are not set aside, in creation order, of exactly kind T.
  template <class T>
  std::vector<T*> each() const {
    std::vector<T*> found;
    for (const auto& i : instances_) {
      if (counts(*i) && typeid(*i) == typeid(T)) found.push_back(static_cast<T*>(i.get()));
    }
    return found;
  }
  template <class T>
  T* first() const {
    for (const auto& i : instances_) {
      if (counts(*i) && typeid(*i) == typeid(T)) return static_cast<T*>(i.get());
    }
    return nullptr;
  }
  template <class T>
  int count() const {
    int n = 0;
    for (const auto& i : instances_) n += counts(*i) && typeid(*i) == typeid(T);
    return n;
  }
  template <class T>
  bool exists() const { return first<T>() != nullptr; }
  // The first instance that is a T or of a kind derived from it: a room finds an instance
  // of a kind it cannot name (one of a room above it) by an interface that kind takes on.
  template <class T>
  T* first_of() const {
    for (const auto& i : instances_) {
      if (!counts(*i)) continue;
      if (T* found = dynamic_cast<T*>(i.get())) return found;
    }
    return nullptr;
  }
  // The first instance of kind T whose image box covers the point (world pixels).
  template <class T>
  T* at(double px, double py) const {
    for (const auto& i : instances_) {
      if (counts(*i) && typeid(*i) == typeid(T) && i->covers(px, py)) {
        return static_cast<T*>(i.get());
      }
    }
    return nullptr;
  }
  template <class T>
  void set_aside() { set_active(typeid(T), false); }
  template <class T>
  void restore() { set_active(typeid(T), true); }

  // Every instance still alive, set aside or not, in creation order (for dumps).
  std::vector<Instance*> all() const;

  // Screens. A change asked for inside a handler takes effect when that handler returns.
  void goto_screen(const std::string& screen);
  const std::string& screen() const { return screen_; }
  void end_game();
  bool ended() const { return ended_; }
  void restart_game();
  int restarts() const { return restarts_; }
  // The program may end now with no frame after (the window closes, the page is hidden):
  // every instance's on_suspend runs, and what they hand the writer is written before
  // this returns.
  void suspend();

  double view_y = 0;  // the view's top in world pixels
  double mouse_x() const { return input_.pointer_x; }
  double mouse_y() const { return input_.pointer_y + view_y; }
  Rgb background = 0x000000;

  std::uint64_t frame() const { return frame_; }
  // False when the last frame drew exactly what the one before drew.
  bool frame_changed() const { return frame_changed_; }
  const Input& input() const { return input_; }
  Canvas& canvas() { return canvas_; }
  const Canvas& canvas() const { return canvas_; }
  Platform& platform() { return platform_; }
  const Platform& platform() const { return platform_; }
  Audio& audio() { return audio_; }
  const Audio& audio() const { return audio_; }
  Storage& storage() { return storage_; }
  const Storage& storage() const { return storage_; }
  // For files that change with play, written as the platform asks
  // (Platform::file_writes): on a thread, at a flush, or at once through storage().
  FileWriter& writer() { return writer_; }
  const FileWriter& writer() const { return writer_; }
  Random& random() { return random_; }
  const Assets& assets() const { return assets_; }
  const Sprite& sprite(const std::string& name) const { return assets_.sprite(name); }

  // Runs a handler; pending screen changes apply once the outermost handler has returned.
  // Game code calls handlers of other instances directly.
  void call(const std::function<void()>& handler);

 private:
  static bool counts(const Instance& i) { return i.alive_ && i.active_; }
  void adopt(std::unique_ptr<Instance> instance, double x, double y);
  void set_active(const std::type_info& kind, bool active);
  void apply_pending();
  void clear_instances();
  std::vector<Instance*> snapshot() const;
  // The live instances into a list kept from frame to frame, so a frame allocates nothing.
  std::vector<Instance*>& snapshot_into(std::vector<Instance*>& list) const;
  template <class F>
  void run_handler(F&& handler) {
    ++handler_depth_;
    handler();
    --handler_depth_;
    if (handler_depth_ == 0 && (screen_pending_ || restart_pending_)) apply_pending();
  }
  void run_timers(Instance& i);
  void move(Instance& i);
  bool outside_view(const Instance& i) const;
  void draw();
  void compact();

  Assets assets_;
  Storage storage_;
  Audio& audio_;
  Platform platform_;
  FileWriter writer_;
  Random random_;
  Canvas canvas_;
  Input input_;
  GameStart game_start_;

  std::vector<std::unique_ptr<Instance>> instances_;
  std::vector<Instance*> timed_, phase_, draw_order_;  // run_frame's lists, reused
  std::uint64_t next_serial_ = 1;
  std::uint64_t frame_ = 0;
  int handler_depth_ = 0;
  bool frame_changed_ = true;

  std::string screen_;
  std::string pending_screen_;
  bool screen_pending_ = false;
  bool restart_pending_ = false;
  bool ended_ = false;
  int restarts_ = 0;
};

}  // namespace rt
