#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Color.h"

namespace engine {

// A stretch of label text drawn in one colour.
struct TextRun {
  std::string text;
  Color color;
  bool operator==(const TextRun&) const = default;
};

// The inline colour markup of labels: "[rrggbb]" and "[rrggbbaa]" (hex digits in either case)
// start a colour, "[-]" goes back to the one before. Any other bracket is plain text; "[[]" is a
// literal "[" (what Escape writes), so text from outside can be shown without turning into markup.
class Markup {
 public:
  // Runs in order; base is the colour outside any markup. Empty runs are left out.
  static std::vector<TextRun> Parse(std::string_view text, Color base = Color::White());
  // The text as a reader sees it, without the markup.
  static std::string Strip(std::string_view text);
  // Text from outside (another player's name) made safe to put inside marked-up text.
  static std::string Escape(std::string_view text);
  // "ff0000" or "FF000080" (without brackets) as a colour; none for anything else.
  static std::optional<Color> ParseColor(std::string_view hex);
  // "[rrggbb]" or, when the colour is not opaque, "[rrggbbaa]" (lower case).
  static std::string ColorTag(Color color);
  // Visible characters (code points) of the text.
  static int VisibleLength(std::string_view text);
  // The text cut after that many visible characters; the markup met so far is kept.
  static std::string Truncate(std::string_view text, int visibleCharacters);
};

}  // namespace engine
