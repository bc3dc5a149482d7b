/*
 * Escapes and unescapes text byte by byte, with a flag that chooses whether a space is written as
 * a plus sign. The four small public methods only set that flag, and the form methods build on the
 * plus variant. Decoding fails as a whole on a malformed escape, and it does not check that the
 * resulting bytes are UTF-8.
 */
#include "engine/codec/Url.h"

namespace engine {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

std::string Escape(std::string_view text, bool spaceAsPlus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Unsigned, or a byte from 0x80 up could shift to a negative index into kHex. 0xE9 gives 14
    // and 9, so "%E9".
    auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else if (c == ' ' && spaceAsPlus) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view text, bool plusAsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // In "a%4" the percent is at 1 and the size is 3, so 1 + 2 is already outside.
      if (i + 2 >= text.size()) return std::nullopt;
      int hi = HexValue(text[i + 1]);
      int lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // "%2F" gives 2 * 16 + 15 = 47, the slash.
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (c == '+' && plusAsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string Url::Encode(std::string_view text) { return Escape(text, false); }
std::string Url::FormEncode(std::string_view text) { return Escape(text, true); }
std::optional<std::string> Url::Decode(std::string_view text) { return Unescape(text, false); }
std::optional<std::string> Url::FormDecode(std::string_view text) { return Unescape(text, true); }

std::string Url::EncodeForm(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Works even after a pair of empty texts, because its "=" is already in out.
    if (!out.empty()) out += '&';
    out += FormEncode(name);
    out += '=';
    out += FormEncode(value);
  }
  return out;
}

std::optional<FormFields> Url::ParseForm(std::string_view body) {
  FormFields fields;
  if (body.empty()) return fields;
  std::size_t start = 0;
  // With a "&" at the end, start equals the size once; substr allows that and the empty part is
  // skipped.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view part = body.substr(start, end - start);
    if (!part.empty()) {
      std::size_t eq = part.find('=');
      // Split before decoding, so an escaped "&" or "=" stays inside its text. Only the first "="
      // separates: "a=b=c" gives "a" and "b=c". Without one, npos makes the whole part the name.
      auto name = FormDecode(part.substr(0, eq));
      auto value =
          eq == std::string_view::npos ? std::optional<std::string>("") : FormDecode(part.substr(eq + 1));
      if (!name || !value) return std::nullopt;
      // Repeated names are kept as separate fields.
      fields.emplace_back(std::move(*name), std::move(*value));
    }
    start = end + 1;
  }
  return fields;
}

}  // namespace engine
