#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace qv {

// A list of input steps for qv --script FILE, one step a line ("#" starts a comment):
//
//   wait 1.5            let 1.5 s of frames pass
//   press Start         press the button with that caption or object name, or at that path
//                       ("UI Root/Title/StartBtn"); waits up to 10 s for it to be pressable
//   hold w 0.5          hold a key for 0.5 s (w a s d, space, escape, up, down, left, right,
//                       enter, a letter or digit, or an engine key name such as Alpha1)
//   tap escape          press and release a key (Escape is the back key)
//   type 1              type characters as at the terminal (button keys, w a s d, q)
//   write NickInput Kim 2   write the rest of the line into the text entry with that object
//                       name (or path) and submit it, as a player types and presses enter;
//                       waits up to 10 s for it to show
//   drag A onto B       drag the object at path (or the button with caption) A with a finger
//                       and let go over B; waits up to 10 s for both to show
//   waitgone Auto-play on   wait until the screen no longer shows that text (up to 300 s)
//   quit                stop qv
//
// qv stops when the script ends.
struct ScriptStep {
  enum class Kind { Wait, Press, Hold, Tap, Type, Write, Drag, WaitGone, Quit };
  Kind kind = Kind::Wait;
  std::string text;    // press: the button; type, write: the characters; waitgone: the text
  std::string target;  // write: the text entry; drag: where it is let go
  engine::KeyCode key = engine::KeyCode::None;
  double seconds = 0.0;
  int line = 0;
};

class InputScript {
 public:
  // Null with the error (naming the line) when a line is malformed.
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
  // A key by script name; None when unknown.
  static engine::KeyCode KeyByName(std::string_view name);

  const std::vector<ScriptStep>& Steps() const { return steps_; }

 private:
  std::vector<ScriptStep> steps_;
};

}  // namespace qv
