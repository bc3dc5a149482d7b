#pragma once

#include <map>
#include <string>
#include <vector>

namespace qv::tablegen {

// A key rule makes a table's key list in sheet order. The generator runs it at build time, so
// the keys become the rowIds enumeration. A schema names its rule with "keyrule <Name>".
using KeyRuleFunction = std::vector<std::string> (*)();

inline std::map<std::string, KeyRuleFunction>& KeyRules() {
  static std::map<std::string, KeyRuleFunction> rules;
  return rules;
}

// Call once per rule at namespace scope: static const bool registered = RegisterKeyRule(...).
inline bool RegisterKeyRule(const std::string& name, KeyRuleFunction rule) {
  KeyRules()[name] = rule;
  return true;
}

// value in decimal, padded with leading zeros to width digits: Digits(7, 2) is "07".
inline std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
  return text;
}

}  // namespace qv::tablegen
