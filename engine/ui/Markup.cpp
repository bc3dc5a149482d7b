/*
 * Reads colour markup one token at a time. Next decides where a tag starts and ends, and Parse,
 * VisibleLength and Truncate walk the text through it, so they agree on what counts as visible.
 * Strip goes through Parse, while Escape and ColorTag write forms that Next reads back.
 */
#include "engine/ui/Markup.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the UTF-8 sequence that starts with this byte (1 for stray bytes).
std::size_t SequenceLength(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

enum class TokenKind { Text, Bracket, Push, Pop };

struct Token {
  TokenKind kind = TokenKind::Text;
  std::size_t length = 1;  // bytes taken from the input
  Color color;
};

// What starts at text[i].
Token Next(std::string_view text, std::size_t i) {
  Token t;
  if (text[i] != '[') {
    // Capped at the bytes left, so a sequence cut off at the end of the text stays in range.
    t.length = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    return t;
  }
  std::string_view rest = text.substr(i);
  if (rest.starts_with("[[]") || rest.starts_with("[]]")) {
    t.kind = TokenKind::Bracket;
    t.length = 3;
    return t;
  }
  if (rest.starts_with("[-]")) {
    t.kind = TokenKind::Pop;
    t.length = 3;
    return t;
  }
  // The closing bracket must come right after six or eight digits. Otherwise only the "[" is
  // taken, as text, and what follows is read on its own.
  for (std::size_t n : {std::size_t{6}, std::size_t{8}}) {
    if (rest.size() >= n + 2 && rest[n + 1] == ']') {
      if (auto color = Markup::ParseColor(rest.substr(1, n))) {
        t.kind = TokenKind::Push;
        t.length = n + 2;
        t.color = *color;
        return t;
      }
    }
  }
  return t;  // a plain "["
}

}  // namespace

std::optional<Color> Markup::ParseColor(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha stays 1 for six digits; "FF000080" gives 1, 0, 0 and 128/255.
  float parts[4] = {1, 1, 1, 1};
  for (std::size_t p = 0; p < hex.size() / 2; ++p) {
    int hi = HexValue(hex[p * 2]);
    int lo = HexValue(hex[p * 2 + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    parts[p] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color(parts[0], parts[1], parts[2], parts[3]);
}

std::string Markup::ColorTag(Color color) {
  static const char* digits = "0123456789abcdef";
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  std::string tag = "[";
  for (float v : {color.r, color.g, color.b}) {
    tag += digits[byte(v) / 16];
    tag += digits[byte(v) % 16];
  }
  // Compared after rounding, so an alpha of 0.999 (254.7, rounded to 255) still gives the short
  // form.
  if (byte(color.a) != 255) {
    tag += digits[byte(color.a) / 16];
    tag += digits[byte(color.a) % 16];
  }
  tag += ']';
  return tag;
}

std::vector<TextRun> Markup::Parse(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  std::vector<Color> stack{base};
  std::string current;
  // Must run before the stack changes, as the gathered text belongs to the colour still on top:
  // "a[ff0000]b[-]c" gives a in base, b in red and c in base.
  auto flush = [&] {
    if (!current.empty()) runs.push_back({std::move(current), stack.back()});
    current.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    Token t = Next(text, i);
    switch (t.kind) {
      case TokenKind::Text: current.append(text.substr(i, t.length)); break;
      case TokenKind::Bracket: current += text[i + 1] == '[' ? '[' : ']'; break;
      case TokenKind::Push:
        flush();
        stack.push_back(t.color);
        break;
      case TokenKind::Pop:
        flush();
        // The base colour stays at the bottom, so a surplus "[-]" changes nothing and stack.back()
        // stays valid.
        if (stack.size() > 1) stack.pop_back();
        break;
    }
    i += t.length;
  }
  flush();
  return runs;
}

std::string Markup::Strip(std::string_view text) {
  std::string plain;
  for (const TextRun& run : Parse(text)) plain += run.text;
  return plain;
}

// Brackets are ASCII and never occur inside a multi-byte UTF-8 sequence, so bytes can be taken
// singly. "[-]" becomes "[[]-[]]", which Strip turns back into "[-]".
std::string Markup::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '[') out += "[[]";
    else if (c == ']') out += "[]]";
    else out += c;
  }
  return out;
}

int Markup::VisibleLength(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size();) {
    Token t = Next(text, i);
    if (t.kind == TokenKind::Text || t.kind == TokenKind::Bracket) ++count;
    i += t.length;
  }
  return count;
}

std::string Markup::Truncate(std::string_view text, int visibleCharacters) {
  if (visibleCharacters < 0) return std::string(text);
  int shown = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    Token t = Next(text, i);
    bool visible = t.kind == TokenKind::Text || t.kind == TokenKind::Bracket;
    // Stops only at the next visible token, so tags right after the last shown character are kept:
    // "[ff0000]ab[-]c" cut to 2 gives "[ff0000]ab[-]".
    if (visible && shown == visibleCharacters) break;
    if (visible) ++shown;
    i += t.length;
  }
  return std::string(text.substr(0, i));
}

}  // namespace engine
