/*
 * Runs the game's instances frame by frame and carries out screen changes and restarts between
 * handlers. Each phase of run_frame walks a list of raw pointers taken at its start and checks
 * each instance again before calling it, since an earlier handler may have removed it or set it
 * aside. A removed instance is merely marked dead and stays in memory until compact at the end of
 * a full frame, which keeps those pointers valid. Requests for a screen or a restart set flags,
 * and apply_pending acts on them once handler_depth_ is back to zero.
 */
#include "runtime/world.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

// --- Instance -------------------------------------------------------------------------

void Instance::on_draw(Canvas& canvas) {
  if (sprite) {
    canvas.image(*sprite, static_cast<int>(std::floor(image_index)), x, y, image_xscale,
                 image_yscale, image_angle, image_alpha);
  }
}

// A negative scale mirrors the box to the other side of x: at x 100, a 32 pixel frame scaled by -1
// spans 68 to 100. Without a sprite the box shrinks to the point itself.
double Instance::bbox_left() const {
  if (!sprite) return x;
  return std::min(x, x + sprite->frame_width * image_xscale);
}
double Instance::bbox_right() const {
  if (!sprite) return x;
  return std::max(x, x + sprite->frame_width * image_xscale);
}
double Instance::bbox_top() const {
  if (!sprite) return y;
  return std::min(y, y + sprite->frame_height * image_yscale);
}
double Instance::bbox_bottom() const {
  if (!sprite) return y;
  return std::max(y, y + sprite->frame_height * image_yscale);
}
bool Instance::covers(double px, double py) const {
  // The right and bottom edges are excluded, so of two boxes side by side just one covers a point
  // on their shared edge.
  return sprite && px >= bbox_left() && px < bbox_right() && py >= bbox_top() && py < bbox_bottom();
}

void Instance::start_sequence(std::vector<Moment> moments) {
  // Stable, so moments given for the same frame act in the order they were listed.
  std::stable_sort(moments.begin(), moments.end(),
                   [](const Moment& a, const Moment& b) { return a.frame < b.frame; });
  sequence_ = std::move(moments);
  sequence_frame_ = 0;
}

// --- World ----------------------------------------------------------------------------

World::World(Assets assets, Storage storage, Audio& audio, Platform platform, std::uint64_t seed)
    : assets_(std::move(assets)),
      storage_(std::move(storage)),
      audio_(audio),
      platform_(std::move(platform)),
      writer_(storage_, platform_.file_writes),
      random_(seed) {}

World::~World() = default;

void World::start(GameStart game_start) {
  game_start_ = std::move(game_start);
  // The depth is raised by hand so that a screen asked for while the first instances are being
  // created waits until all of them exist.
  ++handler_depth_;
  game_start_(*this);
  --handler_depth_;
  apply_pending();
}

void World::adopt(std::unique_ptr<Instance> instance, double x, double y) {
  Instance& ref = *instance;
  ref.world_ = this;
  ref.serial_ = next_serial_++;
  ref.x = x;
  ref.y = y;
  instances_.push_back(std::move(instance));
  // The world, serial and position are set before on_create, which may use them. The reference
  // survives a growing vector because the vector holds pointers.
  call([&ref] { ref.on_create(); });
}

void World::remove(Instance& instance) {
  if (!instance.alive_) return;
  // Cleared before on_destroy runs, so a second remove from inside that handler returns at once
  // and queries no longer find the instance.
  instance.alive_ = false;
  call([&instance] { instance.on_destroy(); });
}

void World::call(const std::function<void()>& handler) { run_handler(handler); }

void World::set_active(const std::type_info& kind, bool active) {
  for (auto& i : instances_) {
    // Matches the exact kind, not kinds derived from it. An instance set aside keeps its state but
    // is left out of the frame phases.
    if (i->alive_ && typeid(*i) == kind) i->active_ = active;
  }
}

std::vector<Instance*> World::all() const {
  std::vector<Instance*> list;
  for (const auto& i : instances_) {
    if (i->alive_) list.push_back(i.get());
  }
  return list;
}

void World::goto_screen(const std::string& screen) {
  pending_screen_ = screen;
  screen_pending_ = true;
}

void World::end_game() { ended_ = true; }

void World::restart_game() { restart_pending_ = true; }

void World::suspend() {
  // Instances set aside are included, as they too may hold something to save. The flush comes last
  // so that it covers what every handler gave the writer.
  for (Instance* i : snapshot()) {
    if (i->alive_) run_handler([i] { i->on_suspend(); });
  }
  writer_.flush();
}

void World::clear_instances() {
  // No on_destroy runs here, nor for the instances dropped by a screen change below.
  for (auto& i : instances_) i->alive_ = false;
}

void World::apply_pending() {
  // A screen start may ask for another change; take them one after another.
  while (!ended_ && (restart_pending_ || screen_pending_)) {
    if (restart_pending_) {
      restart_pending_ = false;
      // A restart overrides a screen asked for before it; one asked for by game_start_ sets the
      // flag again and is taken on the next pass.
      screen_pending_ = false;
      clear_instances();
      ++restarts_;
      screen_.clear();
      view_y = 0;
      ++handler_depth_;
      if (game_start_) game_start_(*this);
      --handler_depth_;
      continue;
    }
    screen_pending_ = false;
    screen_ = pending_screen_;
    // Every screen opens with its view at the top; a scrolling screen sets its own.
    view_y = 0;
    for (auto& i : instances_) {
      if (i->alive_ && !i->persistent()) i->alive_ = false;
    }
    // Keeps a goto_screen made by one keeper from acting until the others have heard of this
    // screen; the loop then takes it.
    ++handler_depth_;
    for (Instance* keeper : snapshot()) {
      if (keeper->alive_ && keeper->persistent()) keeper->on_screen_start();
    }
    --handler_depth_;
  }
}

// A separate list for callers that may run inside a phase: refilling timed_ or phase_ there would
// change the list being walked.
std::vector<Instance*> World::snapshot() const {
  std::vector<Instance*> list;
  return snapshot_into(list);
}

std::vector<Instance*>& World::snapshot_into(std::vector<Instance*>& list) const {
  list.clear();
  list.reserve(instances_.size());
  for (const auto& i : instances_) {
    if (i->alive_) list.push_back(i.get());
  }
  return list;
}

void World::run_timers(Instance& i) {
  if (i.sequence_.empty() && std::none_of(i.timer_due_.begin(), i.timer_due_.end(), [](bool d) { return d; })) {
    return;
  }
  // Every countdown was taken down by one before any handler ran, so a timer set by a
  // handler this frame starts counting on the next frame, whoever set it.
  for (int n = 0; n < kTimers && i.alive_ && i.active_; ++n) {
    // If an earlier handler set this timer to 30 after it fell due, the new value stands and the
    // old alarm is dropped.
    if (i.timer_due_[n] && i.timer[n] == 0) {
      i.timer_due_[n] = false;
      // Marked idle before the handler runs, so that the handler can set the same timer again.
      i.timer[n] = -1;
      run_handler([&i, n] { i.on_timer(n); });
    }
    i.timer_due_[n] = false;
  }
  if (!i.alive_ || !i.active_ || i.sequence_.empty()) return;
  // Moments due by now act in order; a moment may start a new sequence.
  while (i.alive_ && !i.sequence_.empty() && i.sequence_.front().frame <= i.sequence_frame_) {
    // Taken out and erased before it runs, because the act may replace the whole sequence.
    auto act = std::move(i.sequence_.front().act);
    i.sequence_.erase(i.sequence_.begin());
    int frame_before = i.sequence_frame_;
    run_handler([&act] {
      if (act) act();
    });
    if (i.sequence_frame_ != frame_before) break;
  }
  ++i.sequence_frame_;
}

void World::move(Instance& i) {
  if (i.gravity != 0) {
    const double rad = i.gravity_direction * kPi / 180.0;
    i.hspeed += i.gravity * std::cos(rad);
    // y grows downward, so the sine is subtracted: direction 270 with gravity 0.5 adds 0.5 to
    // vspeed, a fall.
    i.vspeed -= i.gravity * std::sin(rad);
  }
  i.x += i.hspeed;
  i.y += i.vspeed;
  if (i.image_speed != 0 && i.sprite && i.sprite->frames > 0) {
    i.image_index = std::fmod(i.image_index + i.image_speed, static_cast<double>(i.sprite->frames));
    // fmod keeps the sign when an animation runs backwards: with 4 frames, -0.25 becomes 3.75.
    if (i.image_index < 0) i.image_index += i.sprite->frames;
  }
}

bool World::outside_view(const Instance& i) const {
  if (!i.sprite) return false;
  // A box that just touches the edge from outside counts as out: 32 pixels wide at x -32, its
  // right side is 0. The notice comes again in each frame the instance stays out.
  return i.bbox_right() <= 0 || i.bbox_left() >= kViewWidth || i.bbox_bottom() <= view_y ||
         i.bbox_top() >= view_y + kViewHeight;
}

void World::draw() {
  // The frame's drawing is recorded first: when it is call for call the last frame's, the
  // pixels are already there, which keeps a still screen almost free.
  canvas_.begin_recording();
  canvas_.set_offset(0, 0);
  canvas_.clear(background);
  canvas_.set_offset(0, view_y);
  std::vector<Instance*>& order = draw_order_;
  order.clear();
  for (const auto& i : instances_) {
    if (counts(*i) && i->visible) order.push_back(i.get());
  }
  const auto further_back = [](const Instance* a, const Instance* b) { return a->depth > b->depth; };
  if (!std::is_sorted(order.begin(), order.end(), further_back)) {
    // Greater depth is drawn first and so lies behind; equal depths keep creation order.
    std::stable_sort(order.begin(), order.end(), further_back);
  }
  for (Instance* i : order) {
    if (counts(*i)) run_handler([this, i] { i->on_draw(canvas_); });
  }
  // The pointer is in view pixels, so the scroll offset must be off before it is drawn.
  canvas_.set_offset(0, 0);
  if (!platform_.pointer_sprite.empty() && platform_.pointer_image_shown) {
    canvas_.image(assets_.sprite(platform_.pointer_sprite), 0, std::floor(input_.pointer_x),
                  std::floor(input_.pointer_y));
  }
  frame_changed_ = canvas_.finish_recording();
}

void World::compact() {
  // Stable, because creation order is what the phases and queries go by. Pointers to dead
  // instances dangle after this.
  auto dead = std::stable_partition(instances_.begin(), instances_.end(),
                                    [](const std::unique_ptr<Instance>& i) { return i->alive_; });
  instances_.erase(dead, instances_.end());
}

void World::run_frame(const Input& input) {
  if (ended_) return;
  input_ = input;
  ++frame_;

  const auto& timed = snapshot_into(timed_);
  for (Instance* i : timed) {
    if (!counts(*i) || i->inert) continue;
    // A timer above zero goes down by one and is due when that brings it to zero. Two
    // branch-free passes, so that the compiler does all twelve at once.
    for (int n = 0; n < kTimers; ++n) i->timer_due_[n] = i->timer[n] == 1;
    // Timers at 0 or -1 stay as they are. One set to 3 during a step comes due in the third frame
    // after.
    for (int n = 0; n < kTimers; ++n) i->timer[n] -= i->timer[n] > 0;
  }
  for (Instance* i : timed) {
    if (ended_) return;
    if (counts(*i) && !i->inert) run_timers(*i);
  }
  const std::pair<bool, void (Instance::*)()> pointer_phases[] = {
      {input_.pointer_pressed, &Instance::on_pointer_pressed},
      {input_.pointer_held, &Instance::on_pointer_held},
      {input_.pointer_released, &Instance::on_pointer_released}};
  for (const auto& [happened, handler] : pointer_phases) {
    if (!happened) continue;
    // The list is taken afresh for each phase, so an instance created by a press handler already
    // gets the held phase of this frame.
    for (Instance* i : snapshot_into(phase_)) {
      if (ended_) return;
      if (counts(*i) && !i->inert) run_handler([i, h = handler] { (i->*h)(); });
    }
  }
  for (Instance* i : snapshot_into(phase_)) {
    if (ended_) return;
    if (counts(*i) && !i->inert) run_handler([i] { i->on_step(); });
  }
  for (Instance* i : snapshot_into(phase_)) {
    if (counts(*i) && !i->inert) move(*i);
  }
  for (Instance* i : snapshot_into(phase_)) {
    if (ended_) return;
    if (counts(*i) && !i->inert && outside_view(*i)) run_handler([i] { i->on_outside_view(); });
  }
  draw();
  compact();
}

}  // namespace rt
