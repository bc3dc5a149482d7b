#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/MapBulletMaker.h"
#include "engine/codec/Json.h"
#include "engine/object/Math.h"

namespace qv {

// The layout of one battle map, from data/maps/<name>.json: ground size, background, portals,
// wave spawn points, hero spots, stage bullet spawners and safe zones.
struct MapData {
  engine::Vector2 _Size{20.0f, 12.0f};
  std::string _BG;
  std::map<std::string, engine::Vector3> _Portals;
  std::vector<engine::Vector3> _SpawnPoints;
  std::vector<engine::Vector3> _HeroPoints;
  std::vector<MapBulletMaker> _BulletMakers;
  // A one-shot burst of _BurstCount bullets of _BurstBullet from distinct points; none when
  // the count is 0.
  std::string _BurstBullet;
  int _BurstCount = 0;
  std::vector<engine::Vector3> _BurstPoints;
  // The league arena's fighter spawn points.
  std::vector<engine::Vector3> _FighterPoints;
  // The raid map's party stands, the boss's place and the spot its skills aim at.
  std::vector<engine::Vector3> _PartyPoints;
  engine::Vector3 _BossPoint{};
  engine::Vector3 _TargetPoint{};
  // Areas that shield the own side, and their radius.
  std::vector<engine::Vector3> _SafeZones;
  float _SafeZoneRadius = 1.5f;

  // A point of three numbers ([x, y, z]); false for anything else.
  static bool ReadPoint(const engine::OrderedJson& json, engine::Vector3& into);

  static std::optional<MapData> FromText(std::string_view text, std::string& error);
  static std::optional<MapData> ReadFile(const std::filesystem::path& file, std::string& error);
  static std::filesystem::path FilePath(const std::filesystem::path& dataDir, std::string_view name);
  // The maps of the game's data folder, read once per process; null (logged once) when the file
  // is missing or broken.
  static const MapData* Content(std::string_view name);
};

}  // namespace qv
