#pragma once

#include <filesystem>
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

// The preference store: plain entries and the protected entries (their own table) in one
// SQLite file, "prefs.sqlite" in the save folder. Changes live in memory until Save, which
// writes them all in one transaction: a crash keeps either the old or the new values, never a
// mix. Closing (engine shutdown, static reset) saves what is pending. Main thread only.
class Prefs {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite";

  static PrefTable& Plain();
  static PrefTable& Protected();

  // The plain entries.
  static int GetInt(std::string_view key, int defaultValue = 0) { return Plain().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
    return Plain().GetFloat(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Plain().GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, int value) { Plain().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Plain().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Plain().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Plain().HasKey(key); }
  static void DeleteKey(std::string_view key) { Plain().DeleteKey(key); }
  // Plain entries only; the protected table keeps its entries. A wipe of everything is
  // DeleteAll here and on Protected(), then Save.
  static void DeleteAll() { Plain().DeleteAll(); }

  // Writes every pending change of both tables in one transaction. False (with an error line)
  // when the write failed; the changes then stay pending for the next Save.
  static bool Save();
  // Opens the store at a given file (the first use otherwise opens the save folder's file).
  static void Open(const std::filesystem::path& file);
  // Saves what is pending and closes; the next use opens again.
  static void Close();
  static bool IsOpen();
  static std::filesystem::path FilePath();
};

}  // namespace engine
