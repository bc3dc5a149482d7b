/*
 * Converts the text of table cells into ints, floats, strings and lists, and values back into
 * text. Numbers first pass through Scan, which checks the form and splits the text into sign,
 * digits and exponent; the TryParse functions then build the value and test its range. The Read
 * functions add the logging and replace a failed number, so one bad cell doesn't stop a table from
 * loading. List readers cut at commas first and convert each piece by itself.
 */
#include "tables/TableCell.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/log/Log.h"

namespace qv {
namespace {

bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The pieces of a number text, before it becomes a value.
struct NumberText {
  bool negative = false;
  // Empty both for a zero and for a text such as ".5", so its length is the count of significant
  // whole digits.
  std::string intDigits;   // leading zeros removed
  std::string fracDigits;  // as written
  long exponent = 0;       // clamped far beyond any float or int range
};

// Splits a text by the number rules. Integers also take a trailing sign and parentheses.
bool Scan(std::string_view s, bool integer, NumberText& out) {
  // Reads once from left to right: white space, sign or "(", digits, fraction, exponent, then
  // trailing marks. Anything left over makes the text fail.
  size_t p = 0;
  const size_t n = s.size();
  while (p < n && IsNumberWhite(s[p])) ++p;
  bool sign = false;
  bool parens = false;
  if (p < n && (s[p] == '+' || s[p] == '-')) {
    sign = true;
    out.negative = s[p] == '-';
    ++p;
  } else if (integer && p < n && s[p] == '(') {
    // An opening parenthesis counts as the sign, so "(5)" is -5 and a further sign, as in "(5)-",
    // is refused.
    sign = true;
    parens = true;
    out.negative = true;
    ++p;
  }
  bool digits = false;
  // Needed beside intDigits because "0" adds nothing there, yet is a valid number.
  bool intDigitSeen = false;
  while (p < n) {
    if (IsDigit(s[p])) {
      intDigitSeen = true;
      if (!(out.intDigits.empty() && s[p] == '0')) out.intDigits += s[p];
      ++p;
    } else if (s[p] == ',' && intDigitSeen) {
      // Commas are skipped wherever they follow a digit, without checking group sizes: "1,234" and
      // "12,34" both read as 1234.
      ++p;
    } else {
      break;
    }
  }
  digits = intDigitSeen;
  if (p < n && s[p] == '.') {
    ++p;
    while (p < n && IsDigit(s[p])) {
      out.fracDigits += s[p];
      digits = true;
      ++p;
    }
  }
  // "5." and ".5" pass, while a lone "." or an empty text fails.
  if (!digits) return false;
  if (p < n && (s[p] == 'e' || s[p] == 'E')) {
    size_t q = p + 1;
    bool expNegative = false;
    if (q < n && (s[q] == '+' || s[q] == '-')) {
      expNegative = s[q] == '-';
      ++q;
    }
    if (q < n && IsDigit(s[q])) {
      long exponent = 0;
      while (q < n && IsDigit(s[q])) {
        // Further digits are read but ignored once the exponent reaches 1000000, so a long one
        // can't overflow.
        if (exponent < 1000000) exponent = exponent * 10 + (s[q] - '0');
        ++q;
      }
      out.exponent = expNegative ? -exponent : exponent;
      p = q;
    }
    // An "e" without digits stays in the text and fails below.
  }
  while (p < n) {
    if (IsNumberWhite(s[p])) {
      ++p;
    } else if (integer && !sign && (s[p] == '+' || s[p] == '-')) {
      sign = true;
      out.negative = s[p] == '-';
      ++p;
    } else if (parens && s[p] == ')') {
      parens = false;
      ++p;
    } else {
      break;
    }
  }
  // A parenthesis still open here was never closed, so "(5" fails.
  return p == n && !parens;
}

bool AllZero(std::string_view digits) { return digits.find_first_not_of('0') == std::string_view::npos; }

// A decimal exponent of the leading digit, to tell an overflow from an underflow.
long Magnitude(const NumberText& number) {
  // For "12345" this gives 4, and for "0.00123" it gives -3. The number must have a nonzero digit;
  // TryParseReal returns zeros before it gets here.
  if (!number.intDigits.empty()) return static_cast<long>(number.intDigits.size()) - 1 + number.exponent;
  const size_t first = number.fracDigits.find_first_not_of('0');
  return -static_cast<long>(first + 1) + number.exponent;
}

void LogFailure(std::string_view field, std::string_view text, std::string_view kind) {
  std::string line = "Failed To Convert ";
  line += field;
  line += " string: ";
  line += text;
  line += " to ";
  line += kind;
  engine::Log::Error(line);
}

// Splits at every ",", dropping the empty pieces.
std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  // A comma at the very end leaves an empty last piece, which is dropped too: ",a,,b," gives "a"
  // and "b".
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    if (comma > start) pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

// White space that trimming removes, beyond ASCII: U+0085, U+00A0, U+1680, U+2000..U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000, in UTF-8.
constexpr std::array<std::string_view, 19> kUnicodeSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

// Wider than IsNumberWhite: it also takes the control characters 0x1C to 0x1F, which a number text
// may not contain.
bool IsTextWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || (c >= '\x1C' && c <= '\x1F'); }

size_t SpaceAtFront(std::string_view s) {
  if (s.empty()) return 0;
  if (IsTextWhite(s.front())) return 1;
  for (auto space : kUnicodeSpaces)
    if (s.starts_with(space)) return space.size();
  return 0;
}

size_t SpaceAtBack(std::string_view s) {
  if (s.empty()) return 0;
  if (IsTextWhite(s.back())) return 1;
  // Each entry starts with a UTF-8 lead byte, so a match can't be the tail of some other valid
  // character.
  for (auto space : kUnicodeSpaces)
    if (s.ends_with(space)) return space.size();
  return 0;
}

}  // namespace

// Works on the digit text rather than through a float, so large ints stay exact. On failure value
// is left untouched.
bool TableCell::TryParseInt(std::string_view text, int& value) {
  NumberText number;
  if (!Scan(text, true, number)) return false;
  // "12.0" is accepted as 12, "12.5" is not.
  if (!AllZero(number.fracDigits)) return false;
  std::string digits = number.intDigits;
  if (!digits.empty()) {
    if (number.exponent > 0) {
      // Checked before the zeros are appended, so a huge exponent can't build a huge string. "3e9"
      // has ten digits and passes here, but fails the range check below.
      if (static_cast<long>(digits.size()) + number.exponent > 10) return false;
      digits.append(static_cast<size_t>(number.exponent), '0');
    } else if (number.exponent < 0) {
      const long cut = -number.exponent;
      if (cut >= static_cast<long>(digits.size())) return false;  // a fraction remains
      // Only zeros may be cut off: "1200e-2" becomes 12, while "1250e-2" fails.
      if (!AllZero(std::string_view(digits).substr(digits.size() - static_cast<size_t>(cut)))) return false;
      digits.resize(digits.size() - static_cast<size_t>(cut));
    }
  }
  // Ten digits fit easily in 64 bits, so the sum below can't overflow before the range check.
  if (digits.size() > 10) return false;
  int64_t magnitude = 0;
  for (char c : digits) magnitude = magnitude * 10 + (c - '0');
  const int64_t signedValue = number.negative ? -magnitude : magnitude;
  if (signedValue < std::numeric_limits<int32_t>::min() || signedValue > std::numeric_limits<int32_t>::max())
    return false;
  value = static_cast<int>(signedValue);
  return true;
}

bool TableCell::TryParseReal(std::string_view text, float& value) {
  NumberText number;
  if (!Scan(text, false, number)) return false;
  // Zeros are settled first, which keeps the sign of "-0" and makes the exponent irrelevant, as in
  // "0e999".
  if (AllZero(number.intDigits) && AllZero(number.fracDigits)) {
    value = number.negative ? -0.0f : 0.0f;
    return true;
  }
  // Rebuilt from the pieces because from_chars takes no group commas, plus sign or surrounding
  // white space.
  std::string clean = number.intDigits.empty() ? "0" : number.intDigits;
  if (!number.fracDigits.empty()) {
    clean += '.';
    clean += number.fracDigits;
  }
  if (number.exponent != 0) {
    clean += 'e';
    clean += std::to_string(number.exponent);
  }
  float parsed = 0;
  auto result = std::from_chars(clean.data(), clean.data() + clean.size(), parsed);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars reports too large and too small with the same error. "1e39" has magnitude 39 and
    // fails, while "1e-50" goes on and is rounded through a double to 0.
    if (Magnitude(number) > 0) return false;  // beyond the float range
    double tiny = 0;
    auto small = std::from_chars(clean.data(), clean.data() + clean.size(), tiny);
    parsed = small.ec == std::errc() ? static_cast<float>(tiny) : 0.0f;
  } else if (result.ec != std::errc() || result.ptr != clean.data() + clean.size()) {
    return false;
  }
  value = number.negative ? -parsed : parsed;
  return true;
}

std::string TableCell::Trim(std::string_view text) {
  // Removes one space character per round, by its own byte length, so mixed ASCII and Unicode
  // spaces all go.
  for (size_t k; (k = SpaceAtFront(text)) > 0;) text.remove_prefix(k);
  for (size_t k; (k = SpaceAtBack(text)) > 0;) text.remove_suffix(k);
  return std::string(text);
}

std::string TableCell::ReadText(std::string_view text) { return Trim(text); }

int TableCell::ReadInt(std::string_view field, std::string_view text) {
  int value = 0;
  // A failed parse leaves the 0 set above, which becomes the cell's value.
  if (!TryParseInt(text, value)) LogFailure(field, text, "int");
  return value;
}

float TableCell::ReadReal(std::string_view field, std::string_view text) {
  float value = 0;
  if (!TryParseReal(text, value)) LogFailure(field, text, "float");
  return value;
}

std::vector<std::string> TableCell::ReadTextList(std::string_view text) {
  std::vector<std::string> items;
  // A piece of white space alone is trimmed to an empty item and kept: "a, ,b" gives three items,
  // "a,,b" only two.
  for (auto piece : Pieces(text)) items.push_back(Trim(piece));
  return items;
}

std::vector<int> TableCell::ReadIntList(std::string_view field, std::string_view text) {
  std::vector<int> items;
  for (auto piece : Pieces(text)) {
    int value = 0;
    if (!TryParseInt(piece, value)) {
      LogFailure(field, piece, "int");
      value = 0;
    }
    // A failed piece still takes its place as 0, so the items after it keep their positions.
    items.push_back(value);
  }
  return items;
}

std::vector<float> TableCell::ReadRealList(std::string_view field, std::string_view text) {
  std::vector<float> items;
  for (auto piece : Pieces(text)) {
    float value = 0;
    if (!TryParseReal(piece, value)) {
      LogFailure(field, piece, "float");
      // Unlike a single cell, which falls back to 0, a failed list item becomes NaN and can be
      // told from a real zero.
      value = std::numeric_limits<float>::quiet_NaN();
    }
    items.push_back(value);
  }
  return items;
}

std::string TableCell::TextForm(int value) { return std::to_string(value); }

std::string TableCell::TextForm(float value) {
  // NaN is the only value that differs from itself.
  if (value != value) return "NaN";
  if (value == std::numeric_limits<float>::infinity()) return "Infinity";
  if (value == -std::numeric_limits<float>::infinity()) return "-Infinity";
  char buffer[32];
  // Seven significant digits hide single-precision noise, so 0.1f gives "0.1", but they also
  // round: 16777216 gives "1.677722E+07".
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  return buffer;
}

// Lists give only a type name, so their contents can't be read back from the text form.
std::string TableCell::TextForm(const std::vector<std::string>&) { return "List<string>"; }
std::string TableCell::TextForm(const std::vector<int>&) { return "List<int>"; }
std::string TableCell::TextForm(const std::vector<float>&) { return "List<float>"; }

}  // namespace qv
