#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/Event.h"

namespace engine {

// Localised texts by key in the current language (Korean or English).
//
// The texts are every "*.csv" file of the folder "loc" of the data folder (data/loc/), read in
// file-name order, so each part of the game may keep its own file. Format (UTF-8):
//
//   key,ko,en
//   Title_Start_01,시작하기,Start
//   Story/Stage_1_1_1,"첫 줄
//   둘째 줄","A line, with a comma and ""quotes"""
//
// - The first row names the columns: "key", then one column per language, "ko" (Korean) and
//   "en" (English), in any order.
// - Cells are separated by commas. A cell that holds a comma, a quote or a line break is put in
//   double quotes; inside them a doubled quote stands for one quote and line breaks are kept.
// - Blank lines and lines beginning with "#" are skipped.
// - An empty cell means the key has no text in that language. A key that appears twice keeps
//   its first text (with a warning naming both places).
//
// A key without text in the current language reads as the empty text. The language starts as
// the system language (Korean on a Korean device, English otherwise). Main thread only.
class Localization {
 public:
  static constexpr std::string_view kKorean = "Korean";
  static constexpr std::string_view kEnglish = "English";
  static constexpr std::string_view kFolder = "loc";

  // The text of the key in the current language; "" when there is none.
  static std::string Get(std::string_view key);
  // The key has a non-empty text in the current language.
  static bool Has(std::string_view key);

  // "Korean" or "English".
  static std::string Language();
  // Takes "Korean" or "English"; any other name logs a warning and changes nothing.
  static void SetLanguage(std::string_view language);
  static std::vector<std::string> KnownLanguages();
  // Raised after the current language changed.
  static Event<>& LanguageChanged();

  // Reads the texts from another folder (instead of data/loc/), dropping those read before.
  static void Load(const std::filesystem::path& folder);
  // Keys read, in file order.
  static std::vector<std::string> Keys();

  // Back to a fresh process: nothing read, the language from the system.
  static void Reset();
};

}  // namespace engine
