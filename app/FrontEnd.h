#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/InputScript.h"
#include "app/Terminal.h"
#include "app/TextScreen.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

namespace qv {

// The text front end: turns keys typed at the terminal and the steps of an input script into
// the engine's input, and draws the screen after every frame in which it changed. Without
// drawing (headless) it still runs the script.
//
// Keys: a button's key presses it; W/A/S/D (or the arrows) are held as keys; space holds the
// attack button (the button whose KeyShortcut is Space) and the Space key; Escape taps the
// back key; q quits. A key with a KeyShortcut holds that button while held. A text entry's
// key starts writing into it: every key is then text, Enter submits, Escape gives up.
class FrontEnd {
 public:
  // Seconds a typed key stays held: the first press covers the terminal's repeat delay, each
  // repeat then extends it a little.
  static constexpr double kFirstHoldSeconds = 0.6;
  static constexpr double kRepeatHoldSeconds = 0.15;
  // How long a press step waits for its button.
  static constexpr double kPressWaitSeconds = 10.0;
  // How long a script waits for a text to leave the screen.
  static constexpr double kGoneWaitSeconds = 300.0;

  FrontEnd(engine::Engine& engine, bool draw);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  void SetScript(InputScript script);
  // The script could not be carried out (the reason is in the log); qv then stops.
  bool ScriptFailed() const { return scriptFailed_; }
  bool ScriptDone() const;

  // A key typed at the terminal (or by a script's type step).
  void Type(const TypedKey& key);
  // Holds a key (and the button with that shortcut) for seconds of frames from now.
  void HoldKey(engine::KeyCode key, double seconds);
  void TapKey(engine::KeyCode key);
  // Presses a button by caption, object name or path; false when none is pressable now.
  bool PressButton(const std::string& which);
  // Starts dragging the object at `from` (a path, or a button's caption) onto the one at `to`
  // with a finger: down, two moves and up, one frame apart. False when either is not shown.
  bool BeginDrag(const std::string& from, const std::string& to);
  bool Dragging() const { return drag_.has_value(); }
  // Writes the text into a shown text entry (by object name, path or shown text) and submits
  // it; false when none is shown now.
  bool WriteText(const std::string& field, const std::string& text);

  // The screen as it was last drawn (or as it would be drawn now when not drawing).
  std::string Screen();
  TextScreen& GetTextScreen() { return screen_; }

 private:
  struct Hold {
    double releaseAt = 0.0;
    int touchId = -1;
  };
  struct Drag {
    engine::Vector2 from;
    engine::Vector2 to;
    int stage = 0;
  };
  std::optional<engine::Vector2> ScreenPointOf(const std::string& which);
  void StepDrag();
  bool Press(const ScreenButton& entry);
  void OnInput();
  void OnDraw();
  void RunScript();
  void ReleaseDueHolds();
  void WriteKey(const TypedKey& key);

  engine::Engine& engine_;
  bool draw_;
  std::unique_ptr<Terminal> terminal_;
  TextScreen screen_;
  std::string lastDrawn_;
  engine::Engine::HookId inputHook_ = 0;
  engine::Engine::HookId drawHook_ = 0;
  double now_ = 0.0;  // frame time seen by the front end
  std::map<engine::KeyCode, Hold> holds_;
  std::optional<Drag> drag_;
  bool dragStarted_ = false;  // the script's drag step has begun its drag

  std::optional<InputScript> script_;
  std::size_t step_ = 0;
  double stepStarted_ = 0.0;
  bool stepBegun_ = false;
  bool scriptFailed_ = false;

  // The entry a terminal player is writing into (its key was pressed), and the text so far.
  engine::Ref<engine::InputField> writingTo_;
  std::string written_;
};

}  // namespace qv
