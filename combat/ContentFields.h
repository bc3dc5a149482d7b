#pragma once

#include <string>

#include "engine/codec/Json.h"

namespace qv {

// Optional fields of the skill content files: a missing key keeps the value, a wrong type sets
// the error and answers false.
class ContentFields {
 public:
  static bool ReadFloat(const engine::OrderedJson& json, const char* key, float& into, std::string& error) {
    auto found = json.find(key);
    if (found == json.end()) return true;
    if (!found->is_number()) {
      error = std::string(key) + " is not a number";
      return false;
    }
    into = found->get<float>();
    return true;
  }
  static bool ReadBool(const engine::OrderedJson& json, const char* key, bool& into, std::string& error) {
    auto found = json.find(key);
    if (found == json.end()) return true;
    if (!found->is_boolean()) {
      error = std::string(key) + " is not true or false";
      return false;
    }
    into = found->get<bool>();
    return true;
  }
};

}  // namespace qv
