/*
 * Turns a label's text into what is drawn or counted, through Markup when markup is on and by
 * plain UTF-8 counting when it is off. DisplayText makes the cut, and DisplayPlainText and Runs
 * build on its result.
 */
#include "engine/ui/Label.h"

namespace engine {
namespace {
// Cuts plain text after that many code points.
std::string CutPlain(const std::string& text, int count) {
  if (count < 0) return text;
  std::size_t i = 0;
  // Each pass takes one lead byte and its continuation bytes, so a cut to 1 on "éa" keeps both
  // bytes of "é".
  for (int n = 0; i < text.size() && n < count; ++n) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text.substr(0, i);
}
int CountPlain(const std::string& text) {
  int n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

std::string Label::PlainText() const { return markup_ ? Markup::Strip(text_) : text_; }

int Label::CharacterCount() const { return markup_ ? Markup::VisibleLength(text_) : CountPlain(text_); }

std::string Label::DisplayText() const {
  return markup_ ? Markup::Truncate(text_, visibleCharacters_) : CutPlain(text_, visibleCharacters_);
}

std::string Label::DisplayPlainText() const { return markup_ ? Markup::Strip(DisplayText()) : DisplayText(); }

std::vector<TextRun> Label::Runs() const {
  Color tint = GetColor();
  float alpha = FinalAlpha();
  std::vector<TextRun> runs;
  if (markup_) {
    runs = Markup::Parse(DisplayText());
  } else if (!text_.empty()) {
    runs.push_back({DisplayText(), Color::White()});
  }
  // Plain runs are white, so the product gives them the tint itself; alpha comes from FinalAlpha,
  // not from tint.a.
  for (TextRun& r : runs)
    r.color = Color(r.color.r * tint.r, r.color.g * tint.g, r.color.b * tint.b, r.color.a * alpha);
  return runs;
}

}  // namespace engine
