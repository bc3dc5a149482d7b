#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace qv {

// A key read from the terminal: a character, or a special key (arrows, Escape).
struct TypedKey {
  char character = 0;  // 0 for a special key
  engine::KeyCode special = engine::KeyCode::None;
  bool operator==(const TypedKey&) const = default;
};

// Splits bytes read from a terminal into keys: "\x1b[A" and friends are arrows, a lone
// escape byte is Escape, other escape sequences are dropped.
std::vector<TypedKey> DecodeKeys(const std::string& bytes);

// The controlling terminal in raw mode (no line buffering, no echo) with keys read without
// waiting, drawn on the alternate screen. Everything is put back when it goes or the process
// exits (qv turns Ctrl-C into the end of its frame loop, so this object goes normally).
class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // stdin and stdout are a terminal.
  static bool Available();
  // Bytes typed since the last call (never waits).
  std::string ReadAvailable();
  // Replaces the whole screen with the text.
  void Draw(const std::string& text);
  // Columns and rows; 80 x 24 when unknown.
  static void Size(int& columns, int& rows);
};

}  // namespace qv
