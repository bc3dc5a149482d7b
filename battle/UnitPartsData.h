#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/Json.h"
#include "engine/object/Math.h"

namespace qv {

// The tunable numbers of one unit template family, from data/units/<file>.json: body and hit
// box sizes, mass, anchors and the map symbol.
struct UnitPartsData {
  float _Radius = 0.45f;
  float _Mass = 1.0f;
  float _HitRadius = 0.6f;
  // The sprites face left: the hit box sits on that side and changes sides with the mirror.
  engine::Vector3 _HitCenter{-0.6f, 0.0f, 0.0f};
  engine::Vector3 _HpUIPos{0.0f, 0.0f, 1.5f};
  engine::Vector3 _EffectPos{0.0f, 0.5f, 0.0f};
  char _Glyph = '?';
  int _Priority = 0;

  // Missing keys keep the defaults; a wrong type is an error.
  static std::optional<UnitPartsData> FromJson(const engine::OrderedJson& json, std::string& error);
  // Every entry of the object in the file; empty with error set when the file does not read.
  static std::map<std::string, engine::OrderedJson, std::less<>> ReadFile(const std::filesystem::path& file,
                                                                          std::string& error);
  // data/units/<file>.json of the game's data folder, read once per process.
  static const std::map<std::string, engine::OrderedJson, std::less<>>& Content(std::string_view file);
  // One entry of data/units/<file>.json; the defaults, with a log line, when it is missing or
  // does not read.
  static UnitPartsData Family(std::string_view file, std::string_view family);
  // A number of an entry; the fallback when it is missing or not a number.
  static float Number(const engine::OrderedJson& json, const char* key, float fallback);
  static std::filesystem::path FilePath(const std::filesystem::path& dataDir, std::string_view file);
};

}  // namespace qv
