#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefStore;

// One namespace of preference entries: each key holds an int, a float or a text. A read of
// another type than the one stored gives the default, as does a missing key.
class PrefTable {
 public:
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

 private:
  friend class PrefStore;
  using Value = std::variant<int, float, std::string>;
  const Value* Find(std::string_view key) const;
  void Put(std::string_view key, Value value);

  std::map<std::string, Value, std::less<>> values_;
  // Keys changed since the last save; an empty optional is a deletion.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool pendingDeleteAll_ = false;
};

}  // namespace engine
