#pragma once

#include <string>

#include "engine/object/GameObject.h"
#include "engine/ui/Handlers.h"

namespace engine {

class Label;

// A text the player types. The character limit counts UTF-16 units, as the game counts
// characters (0: no limit); a longer value is cut, never inside a character. The label shows
// the value as plain text, so typed brackets never turn into markup.
class InputField : public Component {
 public:
  HandlerList onSubmit;
  HandlerList onChange;
  Ref<Label> label;
  int characterLimit = 0;
  // Shown by the label while the value is empty.
  std::string defaultText;

  const std::string& Value() const { return value_; }
  void SetValue(std::string_view value);
  // Raises the submit handlers (the player pressed enter).
  void Submit();
  // The field whose handlers are running.
  static InputField* Current();

  void OnEnable() override { Show(); }
  void Start() override { Show(); }

 private:
  void Show();
  std::string value_;
};

}  // namespace engine
