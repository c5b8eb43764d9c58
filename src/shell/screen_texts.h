#pragma once
// The texts each screen shows (credits, index list and hints, the puzzle's head-up
// display), the quit button and the version text.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/canvas.h"
#include "runtime/instance.h"
#include "shell/controller.h"

namespace tv {

// One text as a screen draws it: font, top-left corner (world pixels), scale.
struct ScreenText {
  const rt::Font* font = nullptr;
  double x = 0;
  double y = 0;
  std::string text;
  double scale = 1;
};

// One image of the index list (the solved marks).
struct ScreenImage {
  std::string sprite;
  double x = 0;
  double y = 0;
};

// The credits, fictional team and all.
extern const std::vector<std::pair<double, std::string>> kCredits;

// x of a text centred in the view for 16-pixel glyphs, then shifted by dx.
double center_x(double dx, const std::string& text);
void draw_center(rt::Canvas& canvas, const rt::Font& font, double dx, double y, const std::string& text);


std::vector<ScreenText> intro_texts(controller& c);
// The index's welcome and hints, without the entries.
std::vector<ScreenText> index_hint_texts(controller& c);
// The hints and every entry's line, as the index shows them.
std::vector<ScreenText> index_texts(controller& c);
std::vector<ScreenImage> index_images(controller& c);
std::vector<ScreenText> puzzle_texts(controller& c);
// Draws the texts of the current screen.
void draw_screen_texts(controller& c, rt::Canvas& canvas);

// Ends the game when pressed or released over; frame 0 on the intro and under touch.
class quit : public rt::Instance {
 public:
  const char* kind() const override { return "quit"; }
  void on_create() override;
  void on_step() override;
  void on_draw(rt::Canvas& canvas) override;
  void dump_fields(nlohmann::json& f) const override { f["mStartY"] = mStartY; }

  double mStartY = 0;

 private:
  void follow_view();
};

// The version number in small print for a second and a half.
class version : public rt::Instance {
 public:
  const char* kind() const override { return "version"; }
  void on_create() override { timer[0] = 90; }
  void on_timer(int n) override;
  void on_draw(rt::Canvas& canvas) override;
};

}  // namespace tv
