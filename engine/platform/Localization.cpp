/*
 * Turns CSV files into a map from key to Korean and English texts and answers lookups in the
 * current language. The first lookup or key listing reads the data folder through Loaded, unless
 * Load has already read another folder. ReadFile takes the rows of a file from a CsvReader and
 * adds them to the one shared State. The language is settled separately on first need, so loading
 * another folder changes neither it nor the listeners.
 */
#include "engine/platform/Localization.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kKo = 0;
constexpr int kEn = 1;
constexpr int kLanguages = 2;

struct Entry {
  std::string texts[kLanguages];
  std::string place;  // file:line, for duplicate warnings
};

struct State {
  bool loaded = false;
  std::map<std::string, Entry, std::less<>> entries;
  std::vector<std::string> order;
  std::optional<int> language;
  Event<> changed;
};

State& S() {
  static State state;
  return state;
}

[[maybe_unused]] const bool kRegistered = StaticReset::Register([] { Localization::Reset(); });

int SystemLanguageIndex() { return Device::Language() == SystemLanguage::Korean ? kKo : kEn; }

// The system language is asked for once and kept, so a later change of it has no effect until
// Reset.
int CurrentIndex() {
  State& s = S();
  if (!s.language) s.language = SystemLanguageIndex();
  return *s.language;
}

// One record of a CSV text: cells, the line it began on; false at the end of the text.
// An unterminated quote ends the text with an error.
struct CsvReader {
  explicit CsvReader(const std::string& t) : text(t) {}
  // A reference, so the text must outlive the reader and stay unchanged.
  const std::string& text;
  std::size_t pos = 0;
  int line = 1;
  std::string error;

  bool Next(std::vector<std::string>& cells, int& startLine) {
    cells.clear();
    while (pos < text.size()) {
      // Skip blank and comment lines.
      std::size_t end = text.find('\n', pos);
      std::string_view rest(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
      if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
      if (rest.empty() || rest.front() == '#') {
        pos = end == std::string::npos ? text.size() : end + 1;
        ++line;
        continue;
      }
      break;
    }
    if (pos >= text.size()) return false;
    startLine = line;
    std::string cell;
    bool quoted = false;
    bool wasQuoted = false;
    while (pos < text.size()) {
      char c = text[pos++];
      if (quoted) {
        if (c == '"') {
          if (pos < text.size() && text[pos] == '"') {
            cell += '"';
            ++pos;
          } else {
            quoted = false;
          }
        } else {
          if (c == '\n') ++line;
          cell += c;
        }
        continue;
      }
      // A quote opens a quoted cell only at the cell's start; in 5" it is kept as an ordinary
      // character.
      if (c == '"' && cell.empty() && !wasQuoted) {
        quoted = wasQuoted = true;
      } else if (c == ',') {
        cells.push_back(std::move(cell));
        cell.clear();
        wasQuoted = false;
      } else if (c == '\n') {
        ++line;
        break;
      } else if (c != '\r') {
        cell += c;
      }
    }
    if (quoted) {
      error = "a quote opened on line " + std::to_string(startLine) + " is never closed";
      pos = text.size();
      return false;
    }
    // The last cell has no comma after it, so it is added here, also when the text ends without a
    // line break. A record therefore has at least one cell.
    cells.push_back(std::move(cell));
    return true;
  }
};

void ReadFile(State& s, const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Localization: cannot read " + file.string());
    return;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  // A UTF-8 byte order mark would otherwise become part of the first cell, and "key" would not
  // match.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);

  CsvReader reader(text);
  std::vector<std::string> cells;
  int at = 0;
  if (!reader.Next(cells, at)) {
    if (!reader.error.empty()) Log::Error("Localization: " + file.string() + ": " + reader.error);
    return;
  }
  // -1 marks a language the file has no column for; its texts stay empty, as do those of a row too
  // short to reach the column.
  int column[kLanguages] = {-1, -1};
  if (cells.empty() || cells[0] != "key") {
    Log::Error("Localization: " + file.string() + ": the first row must begin with \"key\"");
    return;
  }
  for (std::size_t i = 1; i < cells.size(); ++i) {
    if (cells[i] == "ko") column[kKo] = static_cast<int>(i);
    else if (cells[i] == "en") column[kEn] = static_cast<int>(i);
    else Log::Warning("Localization: " + file.string() + ": unknown column " + cells[i]);
  }
  while (reader.Next(cells, at)) {
    std::string place = file.filename().string() + ":" + std::to_string(at);
    const std::string& key = cells[0];
    if (key.empty()) {
      Log::Warning("Localization: " + place + ": a row without a key is skipped");
      continue;
    }
    // The map spans all files read, so a key from an earlier file also wins over one in a later
    // file.
    auto found = s.entries.find(key);
    if (found != s.entries.end()) {
      Log::Warning("Localization: " + place + ": key " + key + " is already given at " + found->second.place +
                   "; the first text stays");
      continue;
    }
    Entry entry;
    entry.place = place;
    for (int lang = 0; lang < kLanguages; ++lang) {
      int c = column[lang];
      if (c >= 0 && static_cast<std::size_t>(c) < cells.size())
        entry.texts[lang] = cells[static_cast<std::size_t>(c)];
    }
    s.order.push_back(key);
    s.entries.emplace(key, std::move(entry));
  }
  if (!reader.error.empty()) Log::Error("Localization: " + file.string() + ": " + reader.error);
}

void LoadFolder(State& s, const fs::path& folder) {
  s.entries.clear();
  s.order.clear();
  // Set before the folder is checked, so a missing folder is warned about once and not at every
  // lookup.
  s.loaded = true;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    Log::Warning("Localization: no text folder " + folder.string());
    return;
  }
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(folder, ec))
    if (item.is_regular_file() && item.path().extension() == ".csv") files.push_back(item.path());
  // Directory order is unspecified; sorting fixes which file wins a duplicate key.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) ReadFile(s, file);
}

State& Loaded() {
  State& s = S();
  if (!s.loaded) LoadFolder(s, Settings::DataDir() / Localization::kFolder);
  return s;
}

}  // namespace

std::string Localization::Get(std::string_view key) {
  State& s = Loaded();
  auto it = s.entries.find(key);
  if (it == s.entries.end()) return "";
  return it->second.texts[CurrentIndex()];
}

bool Localization::Has(std::string_view key) { return !Get(key).empty(); }

std::string Localization::Language() { return std::string(CurrentIndex() == kKo ? kKorean : kEnglish); }

void Localization::SetLanguage(std::string_view language) {
  int index;
  if (language == kKorean) {
    index = kKo;
  } else if (language == kEnglish) {
    index = kEn;
  } else {
    Log::Warning("Localization: unknown language " + std::string(language));
    return;
  }
  // CurrentIndex settles the system language first, so picking "Korean" on a Korean device before
  // any lookup raises nothing.
  bool changed = CurrentIndex() != index;
  // Stored before the event is raised, so listeners that call Get read the new language.
  S().language = index;
  if (changed) S().changed.Raise();
}

std::vector<std::string> Localization::KnownLanguages() {
  return {std::string(kKorean), std::string(kEnglish)};
}

Event<>& Localization::LanguageChanged() { return S().changed; }

void Localization::Load(const fs::path& folder) { LoadFolder(S(), folder); }

std::vector<std::string> Localization::Keys() { return Loaded().order; }

void Localization::Reset() {
  State& s = S();
  s.loaded = false;
  s.entries.clear();
  s.order.clear();
  s.language.reset();
  s.changed.Clear();
}

}  // namespace engine
