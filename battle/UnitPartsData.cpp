/*
 * Loads unit numbers from JSON files and hands them out by file and family name. Content reads a
 * file on first use and keeps its parsed entries in a shared cache; Family picks an entry from
 * there and converts it anew at each call. Errors travel upwards as text, and only Content and
 * Family write them to the log, where the file is known. The cache has no lock, so calls from
 * several threads would need their own.
 */
#include "battle/UnitPartsData.h"

#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Settings.h"

namespace qv {

namespace {

using Files = std::map<std::string, std::map<std::string, engine::OrderedJson, std::less<>>, std::less<>>;
// Map nodes do not move when others are added, so a reference returned by Content stays valid
// while more files load. It ends when the reset below clears the cache.
Files& Cache() {
  static Files files;
  return files;
}
const bool kResetRegistered = engine::StaticReset::Register([] { Cache().clear(); });

// True means there is nothing to complain about, not that a value was found: a missing key leaves
// the target at its default.
bool ReadFloat(const engine::OrderedJson& json, const char* key, float& into, std::string& error) {
  auto found = json.find(key);
  if (found == json.end()) return true;
  if (!found->is_number()) {
    error = std::string(key) + " is not a number";
    return false;
  }
  into = engine::Json::ToFloat(*found);
  return true;
}

bool ReadVector(const engine::OrderedJson& json, const char* key, engine::Vector3& into, std::string& error) {
  auto found = json.find(key);
  if (found == json.end()) return true;
  if (!found->is_array() || found->size() != 3 || !(*found)[0].is_number() || !(*found)[1].is_number() ||
      !(*found)[2].is_number()) {
    error = std::string(key) + " is not a list of three numbers";
    return false;
  }
  into = {engine::Json::ToFloat((*found)[0]), engine::Json::ToFloat((*found)[1]),
          engine::Json::ToFloat((*found)[2])};
  return true;
}

}  // namespace

// Starts from the defaults and overwrites what the object names. The first problem ends the
// reading, so error describes one fault, and no half-filled data is returned.
std::optional<UnitPartsData> UnitPartsData::FromJson(const engine::OrderedJson& json, std::string& error) {
  if (!json.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  UnitPartsData data;
  if (!ReadFloat(json, "radius", data._Radius, error) || !ReadFloat(json, "mass", data._Mass, error) ||
      !ReadFloat(json, "hitRadius", data._HitRadius, error) ||
      !ReadVector(json, "hitCenter", data._HitCenter, error) ||
      !ReadVector(json, "hpUIPos", data._HpUIPos, error) ||
      !ReadVector(json, "effectPos", data._EffectPos, error))
    return std::nullopt;
  if (auto glyph = json.find("glyph"); glyph != json.end()) {
    // The size counts bytes, so a character that takes several bytes in UTF-8 is refused too.
    if (!glyph->is_string() || glyph->get<std::string>().size() != 1) {
      error = "glyph is not one character";
      return std::nullopt;
    }
    data._Glyph = glyph->get<std::string>()[0];
  }
  if (auto priority = json.find("priority"); priority != json.end()) {
    if (!priority->is_number_integer()) {
      error = "priority is not a whole number";
      return std::nullopt;
    }
    data._Priority = priority->get<int>();
  }
  // Checked after reading, when defaults and given values are combined. An explicit "mass": 0
  // fails here, whereas leaving mass out passes with 1.
  if (data._Radius <= 0.0f || data._Mass <= 0.0f || data._HitRadius <= 0.0f) {
    error = "radius, mass and hitRadius must be above 0";
    return std::nullopt;
  }
  return data;
}

std::map<std::string, engine::OrderedJson, std::less<>> UnitPartsData::ReadFile(
    const std::filesystem::path& file, std::string& error) {
  std::map<std::string, engine::OrderedJson, std::less<>> entries;
  std::ifstream in(file);
  if (!in) {
    error = "cannot be read";
    return entries;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::optional<engine::OrderedJson> json = engine::Json::Parse(text.str(), &error);
  if (!json) return entries;
  if (!json->is_object()) {
    error = "not a JSON object";
    return entries;
  }
  for (auto it = json->begin(); it != json->end(); ++it) entries.emplace(it.key(), it.value());
  return entries;
}

// Any failure yields a complete set of defaults, so callers need no check of their own. When the
// file itself could not be read, Content supplies an empty map and this ends as "no entry".
UnitPartsData UnitPartsData::Family(std::string_view file, std::string_view family) {
  const auto& content = Content(file);
  auto found = content.find(family);
  std::string error = found == content.end() ? "no entry" : "";
  if (found != content.end())
    if (std::optional<UnitPartsData> data = FromJson(found->second, error)) return *data;
  engine::Log::Error("data/units/" + std::string(file) + ".json " + std::string(family) + ": " + error);
  return {};
}

// Unlike ReadFloat, a wrong type is not reported here but silently replaced by the fallback.
float UnitPartsData::Number(const engine::OrderedJson& json, const char* key, float fallback) {
  auto found = json.find(key);
  return found != json.end() && found->is_number() ? engine::Json::ToFloat(*found) : fallback;
}

std::filesystem::path UnitPartsData::FilePath(const std::filesystem::path& dataDir, std::string_view file) {
  return dataDir / "units" / (std::string(file) + ".json");
}

const std::map<std::string, engine::OrderedJson, std::less<>>& UnitPartsData::Content(std::string_view file) {
  (void)kResetRegistered;
  Files& cache = Cache();
  if (auto found = cache.find(file); found != cache.end()) return found->second;
  std::string error;
  const std::filesystem::path path = FilePath(engine::Settings::DataDir(), file);
  auto entries = ReadFile(path, error);
  if (!error.empty()) engine::Log::Error("Unit content " + path.string() + " does not read: " + error);
  // A file that failed is stored as an empty map as well, so its error is logged once and the disk
  // is not tried again until the cache is cleared.
  return cache.emplace(std::string(file), std::move(entries)).first->second;
}

}  // namespace qv
