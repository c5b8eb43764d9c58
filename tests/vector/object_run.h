#pragma once
// The whole game on its intro with an interactive vector object under the keyboard.
#include <gtest/gtest.h>

#include "shell/commands.h"
#include "support/game_run.h"
#include "vector/menu.h"
#include "vector/object.h"

namespace test {

struct ObjectRun {
  GameRun run;

  explicit ObjectRun(int scheme = 0) {
    run.frames(31);  // the intro's input lock
    run.g().mController = scheme;
    tv::cmd_take_over_object(run.c());
    run.frames(1);
  }
  tv::object& o() { return *run.world().first<tv::object>(); }
  void key(rt::Key k, bool down) {
    run.input().key_held[static_cast<int>(k)] = down;
    run.input().key_pressed[static_cast<int>(k)] = down;
  }
  // Keys held for n frames, pressed on the first.
  void hold(std::initializer_list<rt::Key> keys, int n) {
    for (rt::Key k : keys) key(k, true);
    run.frames(1);
    for (rt::Key k : keys) run.input().key_pressed[static_cast<int>(k)] = false;
    run.frames(n - 1);
    for (rt::Key k : keys) run.input().key_held[static_cast<int>(k)] = false;
  }
  void tap(rt::Key k) { hold({k}, 1); }
  void to_row(int row) { o().mCursorY = 16 * (row + 1); }
  // Runs until the menu opens again; false if it stays locked for too long.
  bool settle(int limit = 1000) {
    for (int i = 0; i < limit; ++i) {
      if (tv::can_change_menu(o())) return true;
      run.frames(1);
    }
    return false;
  }
};

}  // namespace test
