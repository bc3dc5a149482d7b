#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/PrefTable.h"

namespace engine {

// The preference store: plain entries and the protected entries (their own table) in one
// SQLite file, "prefs.sqlite" in the save folder. Changes live in memory until Save, which
// writes them all in one transaction: a crash keeps either the old or the new values, never a
// mix. Closing (engine shutdown, static reset) saves what is pending. Main thread only (the
// writer thread behind SaveInBackground is the store's own).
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

  // Writes every pending change of both tables in one transaction, after any handed to the
  // writer. False (with an error line) when the write failed; the changes then stay pending for
  // the next Save.
  static bool Save();
  // The same transaction, written on the store's writer thread so the caller's frame does not
  // wait for the disk; the values read back at once are the new ones. Transactions keep their
  // order; Save, Flush and Close wait for those handed over. A write that fails is logged at the
  // next save from the main thread and its changes go with the next transaction.
  static void SaveInBackground();
  // Waits until the writer has written everything handed to it.
  static void Flush();
  // Opens the store at a given file (the first use otherwise opens the save folder's file).
  static void Open(const std::filesystem::path& file);
  // Saves what is pending and closes; the next use opens again.
  static void Close();
  static bool IsOpen();
  static std::filesystem::path FilePath();
};

}  // namespace engine
