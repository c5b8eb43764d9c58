#include "play/puzzle_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <deque>
#include <istream>
#include <memory>

namespace play {
namespace {

constexpr std::size_t kWindowLines = 9;
// Far more than any line of the format needs (a row has at most 8 cells); the rest of a
// longer line is skipped, so that no line of any length is held whole.
constexpr std::size_t kLongestLineKept = 1024;

// Where the reader's bytes come from: a stream for the tools and tests, a C file for the
// game, which keeps the streams' locale machinery out of the browser build.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int next() = 0;  // a byte, or EOF
};

class StreamBytes : public ByteSource {
 public:
  explicit StreamBytes(std::istream& in) : in_(in) {}
  int next() override {
    std::streambuf* buffer = in_.rdbuf();
    if (buffer == nullptr) return EOF;
    const int ch = buffer->sbumpc();
    if (ch == std::char_traits<char>::eof()) {
      in_.setstate(std::ios::eofbit);
      return EOF;
    }
    return ch;
  }

 private:
  std::istream& in_;
};

class FileBytes : public ByteSource {
 public:
  explicit FileBytes(std::FILE* file) : file_(file) {}
  int next() override { return std::getc(file_); }

 private:
  std::FILE* file_;
};

// Like getline, keeping at most kLongestLineKept characters of the line.
bool read_line(ByteSource& in, std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    const int ch = in.next();
    if (ch == EOF) return any;
    any = true;
    if (ch == '\n') return true;
    if (line.size() < kLongestLineKept) line.push_back(static_cast<char>(ch));
  }
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool parse_limit(std::string_view line, int& out) {
  if (line.size() < 7) return false;
  std::string_view s = line.substr(6);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  if (s.empty()) return false;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  out = value;
  return true;
}

std::string cleanup(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c == ' ' && (out.empty() || out.back() == '%')) {
      out.push_back('%');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

namespace {

PuzzleText read_puzzle(ByteSource& in, int n) {
  PuzzleText result;
  const std::string title = "Title: Level " + std::to_string(n);
  std::deque<std::string> window;
  bool found = false;
  bool limit_seen = false;
  int limit = -1;

  std::string line;
  while (read_line(in, line)) {
    // Only the line terminator goes: LF from getline, and a CR before it if present.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::replace(line.begin(), line.end(), '#', 'X');
    line = cleanup(line);
    window.push_back(line);
    if (window.size() > kWindowLines) window.pop_front();
    if (!found && line == title) {
      found = true;
    } else if (found && starts_with(line, "Limit")) {
      if (!parse_limit(line, limit)) {
        result.problem = "unreadable limit line for puzzle " + std::to_string(n);
        return result;
      }
      window.push_back(line);
      limit_seen = true;
      break;
    }
  }

  if (!found) {
    result.problem = "puzzle " + std::to_string(n) + " not in the puzzle file";
    return result;
  }
  if (!limit_seen) {
    result.problem = "no limit line after the title of puzzle " + std::to_string(n);
    return result;
  }
  while (window.size() > 1) {
    std::string taken = std::move(window.front());
    window.pop_front();
    if (taken.empty() || starts_with(taken, "Limit") || starts_with(taken, "Title") ||
        starts_with(taken, "Author")) {
      continue;
    }
    result.rows.push_back(std::move(taken));
  }
  result.found = true;
  result.limit = limit;
  return result;
}

}  // namespace

PuzzleText read_puzzle_text(std::istream& in, int n) {
  StreamBytes bytes(in);
  return read_puzzle(bytes, n);
}

PuzzleText read_puzzle_file(const std::string& path, int n) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    PuzzleText result;
    result.problem = "cannot open the puzzle file " + path;
    return result;
  }
  FileBytes bytes(file.get());
  return read_puzzle(bytes, n);
}

}  // namespace play
