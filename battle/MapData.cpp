/*
 * Turns a map's JSON layout into a MapData and keeps the outcome for later calls. Content looks in
 * the cache first; on a miss it builds the path and lets ReadFile pass the text to FromText.
 * FromText hands the lists and the burst to small readers that share one contract: an absent key
 * is fine and leaves the default, a key of the wrong shape returns false. One bad field therefore
 * rejects the whole map, and the error text travels back up to Content, which logs it.
 */
#include "battle/MapData.h"

#include <fstream>
#include <sstream>

#include "engine/codec/Json.h"
#include "engine/log/Log.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Settings.h"

namespace qv {

namespace {

// An entry with an empty optional records a map that could not be had, so a failed name is not
// tried again. The transparent std::less<> lets Content search with a string_view without building
// a string.
std::map<std::string, std::optional<MapData>, std::less<>>& Cache() {
  static std::map<std::string, std::optional<MapData>, std::less<>> maps;
  return maps;
}
// Clearing the cache destroys the stored maps, so pointers handed out by Content must not be kept
// across a static reset.
const bool kResetRegistered = engine::StaticReset::Register([] { Cache().clear(); });

// Appends to the list as it goes, so points before a bad one stay in it after a failure; FromText
// then drops the whole map.
bool ReadPoints(const engine::OrderedJson& json, const char* key, std::vector<engine::Vector3>& into,
                std::string& error) {
  auto found = json.find(key);
  if (found == json.end()) return true;
  if (!found->is_array()) {
    error = std::string(key) + " is not a list";
    return false;
  }
  for (std::size_t i = 0; i < found->size(); ++i) {
    engine::Vector3 point;
    if (!MapData::ReadPoint((*found)[i], point)) {
      error = std::string(key) + "[" + std::to_string(i) + "] is not a point of three numbers";
      return false;
    }
    into.push_back(point);
  }
  return true;
}

// Returns just false on a wrong type, with no error text: the caller words one message for its
// whole entry. ReadNumber and ReadFlag do the same.
bool ReadText(const engine::OrderedJson& json, const char* key, std::string& into) {
  auto found = json.find(key);
  if (found == json.end()) return true;
  if (!found->is_string()) return false;
  into = found->get<std::string>();
  return true;
}

// Whole numbers and fractions both pass.
bool ReadNumber(const engine::OrderedJson& json, const char* key, float& into) {
  auto found = json.find(key);
  if (found == json.end()) return true;
  if (!found->is_number()) return false;
  into = engine::Json::ToFloat(*found);
  return true;
}

// Takes JSON true or false; a 0 or 1 counts as a wrong type.
bool ReadFlag(const engine::OrderedJson& json, const char* key, bool& into) {
  auto found = json.find(key);
  if (found == json.end()) return true;
  if (!found->is_boolean()) return false;
  into = found->get<bool>();
  return true;
}

bool ReadBulletMakers(const engine::OrderedJson& json, std::vector<MapBulletMaker>& into,
                      std::string& error) {
  auto found = json.find("bulletMakers");
  if (found == json.end()) return true;
  if (!found->is_array()) {
    error = "bulletMakers is not a list";
    return false;
  }
  for (std::size_t i = 0; i < found->size(); ++i) {
    const engine::OrderedJson& entry = (*found)[i];
    MapBulletMaker maker;
    const auto at = entry.is_object() ? entry.find("at") : entry.end();
    // "at" is the one required field. The others keep the defaults of MapBulletMaker when absent,
    // so an entry with just a point fires at yaw 0 with the interval text "0.1~0.5". The object
    // test comes first because the field readers search the entry by key.
    if (!entry.is_object() || at == entry.end() || !MapData::ReadPoint(*at, maker._Position) ||
        !ReadNumber(entry, "yaw", maker._Yaw) || !ReadText(entry, "bullet", maker._Bullet._Bullet) ||
        !ReadText(entry, "speed", maker._Bullet._Speed) ||
        !ReadNumber(entry, "angle", maker._Bullet._Angle) ||
        !ReadNumber(entry, "x", maker._Bullet._XPosition) || !ReadFlag(entry, "stageDB", maker._SetStageDB) ||
        !ReadFlag(entry, "homing", maker._IsHomingBullet) || !ReadText(entry, "makeTime", maker._MakeTime)) {
      error = "bulletMakers[" + std::to_string(i) +
              "] is not an object with a point \"at\" and well-typed yaw, bullet, speed, angle, x, stageDB, "
              "homing and makeTime";
      return false;
    }
    into.push_back(std::move(maker));
  }
  return true;
}

// The burst as a whole is optional, but once present it needs a non-empty bullet name and a whole
// count of 0 or more; its points may be left out.
bool ReadBurst(const engine::OrderedJson& json, MapData& map, std::string& error) {
  auto found = json.find("bulletBurst");
  if (found == json.end()) return true;
  const auto count = found->is_object() ? found->find("count") : found->end();
  if (!found->is_object() || !ReadText(*found, "bullet", map._BurstBullet) || map._BurstBullet.empty() ||
      count == found->end() || !count->is_number_integer() || count->get<int>() < 0 ||
      !ReadPoints(*found, "points", map._BurstPoints, error)) {
    // ReadPoints may already have named the exact bad point, and that message is kept.
    if (error.empty()) error = "bulletBurst is not an object with a bullet, a whole count and points";
    return false;
  }
  map._BurstCount = count->get<int>();
  return true;
}

}  // namespace

// Writes the target after all three numbers have been checked, so a failed read leaves it as it
// was.
bool MapData::ReadPoint(const engine::OrderedJson& json, engine::Vector3& into) {
  if (!json.is_array() || json.size() != 3) return false;
  for (const auto& n : json)
    if (!n.is_number()) return false;
  into = {engine::Json::ToFloat(json[0]), engine::Json::ToFloat(json[1]), engine::Json::ToFloat(json[2])};
  return true;
}

// Top-level keys that are not looked up here are ignored, so a misspelt key does not fail the map:
// its field quietly keeps the default.
std::optional<MapData> MapData::FromText(std::string_view text, std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::Parse(text, &error);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  MapData map;
  if (auto size = json->find("size"); size != json->end()) {
    // The length is tested before the elements are indexed, and a side of 0 is refused as well as
    // a negative one.
    if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number() ||
        engine::Json::ToFloat((*size)[0]) <= 0.0f || engine::Json::ToFloat((*size)[1]) <= 0.0f) {
      error = "size is not two numbers above 0";
      return std::nullopt;
    }
    map._Size = {engine::Json::ToFloat((*size)[0]), engine::Json::ToFloat((*size)[1])};
  }
  if (auto bg = json->find("bg"); bg != json->end()) {
    if (!bg->is_string()) {
      error = "bg is not a text";
      return std::nullopt;
    }
    map._BG = bg->get<std::string>();
  }
  if (auto portals = json->find("portals"); portals != json->end()) {
    if (!portals->is_object()) {
      error = "portals is not an object";
      return std::nullopt;
    }
    // Unlike the top level, an unknown key is an error here. Either portal, or both, may be
    // missing.
    for (auto it = portals->begin(); it != portals->end(); ++it) {
      engine::Vector3 point;
      if ((it.key() != "A" && it.key() != "B") || !MapData::ReadPoint(it.value(), point)) {
        error = "portal " + it.key() + " is not A or B with a point of three numbers";
        return std::nullopt;
      }
      map._Portals[it.key()] = point;
    }
  }
  // The chain stops at the first reader that fails, so the error describes the first fault found.
  if (!ReadPoints(*json, "spawnPoints", map._SpawnPoints, error) ||
      !ReadPoints(*json, "heroPoints", map._HeroPoints, error) ||
      !ReadBulletMakers(*json, map._BulletMakers, error) || !ReadBurst(*json, map, error) ||
      !ReadPoints(*json, "fighterPoints", map._FighterPoints, error) ||
      !ReadPoints(*json, "safeZones", map._SafeZones, error) ||
      !ReadPoints(*json, "partyPoints", map._PartyPoints, error))
    return std::nullopt;
  // Pairs each key with the field it fills. An absent point stays at the origin and cannot be told
  // from one written as [0, 0, 0].
  for (const auto& [key, into] :
       {std::pair{"bossPoint", &map._BossPoint}, std::pair{"targetPoint", &map._TargetPoint}}) {
    auto point = json->find(key);
    if (point == json->end()) continue;
    if (!MapData::ReadPoint(*point, *into)) {
      error = std::string(key) + " is not a point of three numbers";
      return std::nullopt;
    }
  }
  if (auto radius = json->find("safeZoneRadius"); radius != json->end()) {
    if (!radius->is_number() || engine::Json::ToFloat(*radius) <= 0.0f) {
      error = "safeZoneRadius is not a number above 0";
      return std::nullopt;
    }
    map._SafeZoneRadius = engine::Json::ToFloat(*radius);
  }
  return map;
}

// The error leaves out the path, which Content adds when it logs.
std::optional<MapData> MapData::ReadFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return FromText(text.str(), error);
}

// For the name "Map_01" this gives <dataDir>/maps/Map_01.json.
std::filesystem::path MapData::FilePath(const std::filesystem::path& dataDir, std::string_view name) {
  return dataDir / "maps" / (std::string(name) + ".json");
}

// The pointer stays valid while other maps are loaded, since std::map does not move its entries on
// insert.
const MapData* MapData::Content(std::string_view name) {
  (void)kResetRegistered;
  auto& cache = Cache();
  auto found = cache.find(name);
  if (found == cache.end()) {
    std::string error;
    const std::filesystem::path file = FilePath(engine::Settings::DataDir(), name);
    std::optional<MapData> map;
    // A file that does not exist ends as a cached null without a log line; one that exists but
    // cannot be read or parsed is logged.
    if (std::filesystem::exists(file)) {
      map = ReadFile(file, error);
      if (!map) engine::Log::Error("Map " + file.string() + " does not read: " + error);
    }
    // Failures are stored too, which is what keeps the log to one line per map.
    found = cache.emplace(std::string(name), std::move(map)).first;
  }
  return found->second ? &*found->second : nullptr;
}

}  // namespace qv
