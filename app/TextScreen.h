#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/MapView.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace qv {

// A button on the text screen with the key that presses it.
struct ScreenButton {
  char key = ' ';  // ' ' when the screen ran out of keys
  engine::Ref<engine::Button> button;
  std::string caption;
  std::string path;  // as Input::PressButton takes it
};

// A text entry on the text screen with the key that starts writing into it.
struct ScreenField {
  char key = ' ';
  engine::Ref<engine::InputField> field;
  std::string caption;  // what its label shows
  std::string path;
};

// The current scene as text: its name, its music and the sounds playing, the visible labels and the pressable buttons of
// every UI root in drawing order (each button with its key), the map of a world scene, the last
// warnings of the log and the keys.
class TextScreen {
 public:
  // Keys given to buttons in order; W, A, S, D and Q steer and quit.
  static constexpr std::string_view kButtonKeys = "1234567890bcefghijklmnoprtuvxyz";

  std::string Render();
  // The buttons as the last Render (or Refresh) found them.
  const std::vector<ScreenButton>& Buttons() const { return buttons_; }
  const ScreenButton* FindByKey(char key) const;
  // The pressable button whose caption (or object name) is text; null when none.
  const ScreenButton* FindByCaption(std::string_view text) const;
  // The text entries as the last Render (or Refresh) found them; their keys follow the buttons'.
  const std::vector<ScreenField>& Fields() const { return fields_; }
  const ScreenField* FindFieldByKey(char key) const;
  // The entry whose object name, path or shown text is text; null when none.
  const ScreenField* FindField(std::string_view text) const;
  // While the player writes into an entry: the text so far, shown under the screen.
  void SetWriting(std::string line) { writing_ = std::move(line); }
  // Finds the buttons again without drawing.
  void Refresh();

  // A button's text: its labels' shown texts, else its object's name.
  static std::string Caption(const engine::Button& button);

  void AddLogLine(std::string line);
  MapView& Map() { return map_; }

 private:
  std::vector<std::string> BodyLines();

  std::vector<ScreenButton> buttons_;
  std::vector<ScreenField> fields_;
  std::string writing_;
  std::deque<std::string> log_;
  MapView map_;
};

}  // namespace qv
