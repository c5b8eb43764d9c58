#pragma once
// Typing a puzzle code, over the index: the code so far, what is wrong with it, and a
// keypad of the code's symbols with DEL, PASTE, OK and BACK. The keyboard types letters
// and digits (Backspace, Return, Escape; the platform's paste), the pointer presses the
// keypad, and a pad walks a highlight over it. What is typed or pasted is read as a code
// and nothing else; only a code that reads opens a puzzle. The index waits beneath.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runtime/instance.h"
#include "state/controller_state.h"

namespace tv {

// The keypad: four rows of eight symbols (the last ending in DEL), then PASTE, BACK, OK.
inline constexpr int kKeypadColumns = 8;
inline constexpr int kKeypadSymbolRows = 4;
inline constexpr int kKeypadRows = kKeypadSymbolRows + 1;

class code_entry : public rt::Instance {
 public:
  // The longest text kept as typed: a code and its dash, and a little more, to show.
  static constexpr std::size_t kLongestTyped = 10;

  const char* kind() const override { return "code_entry"; }
  void on_create() override;
  void on_step() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_pointer_pressed() override;
  void dump_fields(nlohmann::json& f) const override;

  const std::string& typed() const { return typed_; }
  const std::string& message() const { return message_; }

 private:
  enum class Key { None, Symbol, Delete, Paste, Back, Ok };
  struct Cell {
    Key key = Key::None;
    char symbol = 0;
  };
  static Cell cell(int row, int column);
  void press(const Cell& cell);
  void type(char symbol);
  void take_paste(const std::string& text);
  void confirm();
  void close();

  std::string typed_;     // upper case, no dash
  std::string message_;   // what is wrong with the code, or what to do
  int row_ = 0, column_ = 0;  // the pad's highlight
  std::uint64_t opened_ = 0;  // the frame it came up in: the input of that frame is spent
  bool closing_ = false;      // closed by a press: gone once the pointer is released
};

// Opens it over the index (while the index is at rest).
void open_code_entry(ControllerState& c);
bool code_entry_open(const rt::World& world);
// What the player is told for a code that does not read.
std::string code_problem(const std::string& text);

}  // namespace tv
