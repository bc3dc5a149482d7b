#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/Json.h"
#include "engine/object/Math.h"

namespace qv {

// The farm map's layout, from data/farm/<name>.json: ground, the exit portal (also where the
// character starts), the farmer, the delivery box, the board's anchor, the spot the character
// takes while talking, and the fields.
struct FarmMapData {
  engine::Vector2 _Size{20.0f, 12.0f};
  std::string _BG;
  engine::Vector3 _Exit{};
  engine::Vector3 _Npc{};
  engine::Vector3 _DeliveryBox{};
  engine::Vector3 _InfoPos{};
  engine::Vector3 _TalkPos{};
  std::vector<engine::Vector3> _Fields;
  int _PlantsPerField = 1;

  static std::optional<FarmMapData> FromText(std::string_view text, std::string& error);
  static std::optional<FarmMapData> FromJson(const engine::OrderedJson& json, std::string& error);
  static std::optional<FarmMapData> ReadFile(const std::filesystem::path& file, std::string& error);
  static std::filesystem::path FilePath(const std::filesystem::path& dataDir, std::string_view name);
};

}  // namespace qv
