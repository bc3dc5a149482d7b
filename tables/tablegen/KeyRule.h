#pragma once

#include <map>
#include <string>
#include <vector>

#include "tables/ContentKeys.h"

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

// The key formulas are the game's own (tables/ContentKeys), so a rule and a reader never differ.
using ContentKeys = qv::ContentKeys;
inline std::string Digits(int value, int width) { return ContentKeys::Digits(value, width); }

}  // namespace qv::tablegen
