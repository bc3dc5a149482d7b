/*
 * Turns the JSON layout of the cut-scene into an EventCutData, or into nothing plus an error text.
 * Text and file input both end in FromJson, which refuses unknown keys first and then needs each
 * known key in its proper form. A caller gets a full layout or none, never one with some fields
 * left at their defaults.
 */
#include "stages/EventCutData.h"

#include "battle/MapData.h"
#include "engine/codec/Json.h"

namespace qv {

namespace {

bool Point(const engine::OrderedJson& json, const char* key, engine::Vector3& into, std::string& error) {
  auto found = json.find(key);
  if (found == json.end() || !MapData::ReadPoint(*found, into)) {
    error = std::string(key) + " is not a point of three numbers";
    return false;
  }
  return true;
}

bool Points(const engine::OrderedJson& json, const char* key, std::vector<engine::Vector3>& into,
            std::string& error) {
  auto found = json.find(key);
  // An empty list is refused too, so a layout that loads has at least one point in each bullet
  // list.
  if (found == json.end() || !found->is_array() || found->empty()) {
    error = std::string(key) + " is not a list of points";
    return false;
  }
  for (std::size_t i = 0; i < found->size(); ++i) {
    engine::Vector3 point;
    if (!MapData::ReadPoint((*found)[i], point)) {
      // The index counts from zero: a bad third entry of bullets is reported as bullets[2].
      error = std::string(key) + "[" + std::to_string(i) + "] is not a point of three numbers";
      return false;
    }
    into.push_back(point);
  }
  return true;
}

}  // namespace

std::optional<EventCutData> EventCutData::FromText(std::string_view text, std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::Parse(text, &error);
  return json ? FromJson(*json, error) : std::nullopt;
}

std::optional<EventCutData> EventCutData::FromJson(const engine::OrderedJson& json, std::string& error) {
  if (!json.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  // This runs before the required keys are read, so a misspelt "satanBulets" is named as unknown
  // instead of showing up as a missing satanBullets. A new field needs its key in this list as
  // well.
  for (auto it = json.begin(); it != json.end(); ++it) {
    static const char* const kKeys[] = {"breakBox", "breakBoxHP", "burstBox",     "bullets",
                                        "elf",      "satan",      "satanBullets", "spawnEffect"};
    bool known = false;
    for (const char* key : kKeys) known = known || it.key() == key;
    if (!known) {
      error = "unknown key " + it.key();
      return std::nullopt;
    }
  }
  EventCutData data;
  if (!Point(json, "breakBox", data._BreakBox, error) || !Point(json, "burstBox", data._BurstBox, error) ||
      !Points(json, "bullets", data._Bullets, error) || !Point(json, "elf", data._Elf, error) ||
      !Point(json, "satan", data._Satan, error) || !Points(json, "satanBullets", data._SatanBullets, error) ||
      !Point(json, "spawnEffect", data._SpawnEffect, error))
    return std::nullopt;
  auto hp = json.find("breakBoxHP");
  // 0, 2.5 and a quoted "30" all fail here; 1 is the smallest value accepted. The struct's default
  // of 30 does not stand in for a missing key.
  if (hp == json.end() || !hp->is_number_integer() || hp->get<int>() < 1) {
    error = "breakBoxHP is not a whole number above 0";
    return std::nullopt;
  }
  data._BreakBoxHP = hp->get<int>();
  return data;
}

std::optional<EventCutData> EventCutData::ReadFile(const std::filesystem::path& file, std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  return json ? FromJson(*json, error) : std::nullopt;
}

std::filesystem::path EventCutData::FilePath(const std::filesystem::path& dataDir, std::string_view code) {
  return dataDir / "events" / (std::string(code) + ".json");
}

}  // namespace qv
