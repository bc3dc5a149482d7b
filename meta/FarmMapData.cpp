/*
 * Reads a farm map's layout from JSON and checks it before handing it out. ReadFile and FromText
 * only parse and pass the result to FromJson, so a file and a text obey the same rules. The first
 * fault ends the reading: the caller gets an empty optional and a message in error, not a
 * half-filled layout.
 */
#include "meta/FarmMapData.h"

#include "battle/MapData.h"
#include "engine/codec/Json.h"

namespace qv {

std::optional<FarmMapData> FarmMapData::FromText(std::string_view text, std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::Parse(text, &error);
  return json ? FromJson(*json, error) : std::nullopt;
}

std::optional<FarmMapData> FarmMapData::FromJson(const engine::OrderedJson& json, std::string& error) {
  if (!json.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  FarmMapData data;
  auto size = json.find("size");
  // The type tests stand before the conversions, so only numbers are converted. [20, 0] fails on
  // its second number.
  if (size == json.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() ||
      !(*size)[1].is_number() || engine::Json::ToFloat((*size)[0]) <= 0.0f ||
      engine::Json::ToFloat((*size)[1]) <= 0.0f) {
    error = "size is not two numbers above 0";
    return std::nullopt;
  }
  data._Size = {engine::Json::ToFloat((*size)[0]), engine::Json::ToFloat((*size)[1])};
  auto bg = json.find("bg");
  if (bg == json.end() || !bg->is_string()) {
    error = "bg is not a text";
    return std::nullopt;
  }
  data._BG = bg->get<std::string>();
  // Pairs each key with the member it fills, so another required point takes one more row. All
  // five must be present, and the message names the one that failed.
  const std::pair<const char*, engine::Vector3*> points[] = {{"exit", &data._Exit},
                                                             {"npc", &data._Npc},
                                                             {"deliveryBox", &data._DeliveryBox},
                                                             {"infoPos", &data._InfoPos},
                                                             {"talkPos", &data._TalkPos}};
  for (const auto& [key, into] : points) {
    auto found = json.find(key);
    if (found == json.end() || !MapData::ReadPoint(*found, *into)) {
      error = std::string(key) + " is not a point of three numbers";
      return std::nullopt;
    }
  }
  auto fields = json.find("fields");
  if (fields == json.end() || !fields->is_array()) {
    error = "fields is not a list of points";
    return std::nullopt;
  }
  // An empty list passes, but a single bad entry refuses the whole map.
  for (const auto& field : *fields) {
    engine::Vector3 at;
    if (!MapData::ReadPoint(field, at)) {
      error = "fields holds an entry that is not a point of three numbers";
      return std::nullopt;
    }
    data._Fields.push_back(at);
  }
  auto plants = json.find("plantsPerField");
  // Both 0 and 1.5 are refused; nothing is rounded.
  if (plants == json.end() || !plants->is_number_integer() || plants->get<int>() < 1) {
    error = "plantsPerField is not a whole number above 0";
    return std::nullopt;
  }
  data._PlantsPerField = plants->get<int>();
  return data;
}

std::optional<FarmMapData> FarmMapData::ReadFile(const std::filesystem::path& file, std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  return json ? FromJson(*json, error) : std::nullopt;
}

std::filesystem::path FarmMapData::FilePath(const std::filesystem::path& dataDir, std::string_view name) {
  // The name "home" gives farm/home.json under dataDir.
  return dataDir / "farm" / (std::string(name) + ".json");
}

}  // namespace qv
