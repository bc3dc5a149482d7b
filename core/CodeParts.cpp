/*
 * Cuts codes into pieces and reads their digits without copying text, so the pieces are valid only
 * as long as the code behind them.
 */
#include "core/CodeParts.h"

#include <charconv>

namespace qv {

std::vector<std::string_view> CodeParts::Split(std::string_view code) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = code.find('_', start);
    if (at == std::string_view::npos) {
      parts.push_back(code.substr(start));
      return parts;
    }
    parts.push_back(code.substr(start, at - start));
    start = at + 1;
  }
}

bool CodeParts::ReadNumber(std::string_view text, int& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12x" stops early and fails, although value already holds 12.
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace qv
