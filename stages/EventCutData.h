#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/Json.h"
#include "engine/object/Math.h"

namespace qv {

// Where the props of the opening cut-scene stand, from data/events/<code>.json: the box the
// player breaks, the box that bursts with its bullets, the elf, the demon, the demon's bullets
// and the spawn effect. Positions are on the event map; bullets are offsets from their box.
struct EventCutData {
  engine::Vector3 _BreakBox{};
  int _BreakBoxHP = 30;
  engine::Vector3 _BurstBox{};
  std::vector<engine::Vector3> _Bullets;
  engine::Vector3 _Elf{};
  engine::Vector3 _Satan{};
  std::vector<engine::Vector3> _SatanBullets;
  engine::Vector3 _SpawnEffect{};

  static std::optional<EventCutData> FromText(std::string_view text, std::string& error);
  static std::optional<EventCutData> FromJson(const engine::OrderedJson& json, std::string& error);
  static std::optional<EventCutData> ReadFile(const std::filesystem::path& file, std::string& error);
  static std::filesystem::path FilePath(const std::filesystem::path& dataDir, std::string_view code);
};

}  // namespace qv
