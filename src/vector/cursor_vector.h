#pragma once
// A menu cursor frame that stands on its own, at its own position.
#include "runtime/instance.h"

namespace tv {

class cursor_vector : public rt::Instance {
 public:
  const char* kind() const override { return "cursor_vector"; }
  // The 144 by 16 frame, its top-left at the position, while any vector object exists.
  void on_draw(rt::Canvas& canvas) override;
};

}  // namespace tv
