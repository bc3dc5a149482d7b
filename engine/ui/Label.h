#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Markup.h"
#include "engine/ui/Widget.h"

namespace engine {

// Text on the screen, with the colour markup of Markup (unless switched off).
class Label : public Widget {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // The text without markup.
  std::string PlainText() const;
  // Markup read (default) or shown as it stands.
  bool SupportsMarkup() const { return markup_; }
  void SetSupportsMarkup(bool on) { markup_ = on; }

  // How many characters are shown (the typewriter); -1 for all.
  int VisibleCharacters() const { return visibleCharacters_; }
  void SetVisibleCharacters(int count) { visibleCharacters_ = count < 0 ? -1 : count; }
  // Visible characters of the whole text.
  int CharacterCount() const;
  // What is on screen now: the text cut to the visible characters, with and without markup.
  std::string DisplayText() const;
  std::string DisplayPlainText() const;
  // The shown text in colour runs, tinted by the label's colour and final alpha.
  std::vector<TextRun> Runs() const;

 private:
  std::string text_;
  bool markup_ = true;
  int visibleCharacters_ = -1;
};

}  // namespace engine
