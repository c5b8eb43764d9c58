#pragma once
// The touch page buttons of the index: `up` shows the page above, `down` the page below.
// On the index they keep their place on screen while the view scrolls.
#include <nlohmann/json.hpp>

#include "runtime/canvas.h"
#include "runtime/instance.h"

namespace tv {

class page_button : public rt::Instance {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw(rt::Canvas& canvas) override;
  void dump_fields(nlohmann::json& f) const override { f["dY"] = dY; }

  // The y the button was created at, kept on screen on the index.
  double dY = 0;

 protected:
  virtual const char* image() const = 0;
  // The pad glyph drawn beside the button under a pad scheme, or "" for none.
  virtual const char* glyph(int scheme) const = 0;
};

class up : public page_button {
 public:
  const char* kind() const override { return "up"; }

 protected:
  const char* image() const override { return "up"; }
  const char* glyph(int scheme) const override;
};

class down : public page_button {
 public:
  const char* kind() const override { return "down"; }

 protected:
  const char* image() const override { return "down"; }
  const char* glyph(int scheme) const override;
};

}  // namespace tv
