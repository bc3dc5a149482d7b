/*
 * Reads one skill template from JSON into timings, flags and a list of areas, refusing the entry
 * at the first problem with a message in error. FromJson handles the root and passes each element
 * of areas to ReadArea; ReadFile supplies raw entries that FromJson can then parse one by one.
 * Nothing partial is returned: a single bad area rejects the whole template.
 */
#include "combat/SkillAreaData.h"

#include "battle/UnitPartsData.h"
#include "combat/ContentFields.h"

namespace qv {

namespace {

std::optional<SkillAreaData::Area> ReadArea(const engine::OrderedJson& json, std::string& error) {
  SkillAreaData::Area area;
  if (!json.is_object()) {
    error = "an area is not an object";
    return std::nullopt;
  }
  if (auto name = json.find("name"); name != json.end()) {
    if (!name->is_string()) {
      error = "an area's name is not text";
      return std::nullopt;
    }
    area._Name = name->get<std::string>();
  }
  if (auto at = json.find("at"); at != json.end()) {
    // The size is tested before indexing, because [] past the end of a const JSON array is
    // undefined.
    if (!at->is_array() || at->size() != 3 || !(*at)[0].is_number() || !(*at)[1].is_number() ||
        !(*at)[2].is_number()) {
      error = "an area's at is not three numbers";
      return std::nullopt;
    }
    area._At = {(*at)[0].get<float>(), (*at)[1].get<float>(), (*at)[2].get<float>()};
  }
  if (!ContentFields::ReadFloat(json, "radius", area._Radius, error) ||
      !ContentFields::ReadBool(json, "mark", area._Mark, error))
    return std::nullopt;
  if (auto pieces = json.find("pieces"); pieces != json.end()) {
    // A value written as 2.0 is refused as well, since it is stored as a floating-point number.
    if (!pieces->is_number_integer() || pieces->get<int>() < 0 || pieces->get<int>() > 20) {
      error = "an area's pieces is not a whole number from 0 to 20";
      return std::nullopt;
    }
    area._Pieces = pieces->get<int>();
  }
  // Checked on the final value: a missing radius passes with its default of 1, while 0 or -2
  // fails.
  if (area._Radius <= 0.0f) {
    error = "an area's radius must be above 0";
    return std::nullopt;
  }
  return area;
}

}  // namespace

std::optional<SkillAreaData> SkillAreaData::FromJson(const engine::OrderedJson& json, std::string& error) {
  SkillAreaData data;
  if (!json.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  // The || chain stops at the first failed read, so error describes that key and the later ones
  // are not read.
  if (!ContentFields::ReadFloat(json, "_MarkSpriteHideTime", data._MarkSpriteHideTime, error) ||
      !ContentFields::ReadFloat(json, "_HitStartDelay", data._HitStartDelay, error) ||
      !ContentFields::ReadFloat(json, "_HitDuraion", data._HitDuraion, error) ||
      !ContentFields::ReadFloat(json, "_HitATKSpeed", data._HitATKSpeed, error) ||
      !ContentFields::ReadBool(json, "_ShakeCam", data._ShakeCam, error) ||
      !ContentFields::ReadFloat(json, "_RandomPosition", data._RandomPosition, error) ||
      !ContentFields::ReadBool(json, "_RandomRotate", data._RandomRotate, error) ||
      !ContentFields::ReadBool(json, "_MoveToTarget", data._MoveToTarget, error) ||
      !ContentFields::ReadFloat(json, "_RandomSkillOn", data._RandomSkillOn, error) ||
      !ContentFields::ReadFloat(json, "_HideTime", data._HideTime, error))
    return std::nullopt;
  // Unlike the keys above, areas is required: missing, not an array and empty all end in the same
  // error.
  auto areas = json.find("areas");
  if (areas == json.end() || !areas->is_array() || areas->empty()) {
    error = "areas is not a list of at least one area";
    return std::nullopt;
  }
  for (const auto& entry : *areas) {
    std::optional<Area> area = ReadArea(entry, error);
    if (!area) return std::nullopt;
    data._Areas.push_back(*area);
  }
  return data;
}

std::map<std::string, engine::OrderedJson, std::less<>> SkillAreaData::ReadFile(
    const std::filesystem::path& dataDir, std::string& error) {
  return UnitPartsData::ReadFile(dataDir / kFile, error);
}

}  // namespace qv
