/*
 * Turns a JSON entry into the numbers a trap is built from. Content finds the entry by template
 * name and passes it to FromJson, which reads each key over the defaults and then checks the
 * ranges. The first problem found ends up in one error text, which Content logs before falling
 * back to the defaults, so its callers get a usable record either way.
 */
#include "combat/GimmickData.h"

#include "battle/MapData.h"
#include "battle/UnitPartsData.h"
#include "combat/ContentFields.h"
#include "engine/log/Log.h"

namespace qv {

namespace {

bool ReadVector(const engine::OrderedJson& json, const char* key, engine::Vector3& into, std::string& error) {
  auto found = json.find(key);
  // A missing key counts as success and leaves the default already in place; only a present but
  // malformed value is an error.
  if (found == json.end()) return true;
  if (MapData::ReadPoint(*found, into)) return true;
  error = std::string(key) + " is not a list of three numbers";
  return false;
}

bool ReadGlyph(const engine::OrderedJson& json, const char* key, char& into, std::string& error) {
  auto found = json.find(key);
  if (found == json.end()) return true;
  // The size counts bytes, so a character that takes several bytes in UTF-8, such as é, is
  // refused; the field is a single char.
  if (!found->is_string() || found->get<std::string>().size() != 1) {
    error = std::string(key) + " is not a single character";
    return false;
  }
  into = found->get<std::string>()[0];
  return true;
}

}  // namespace

const std::vector<std::string>& GimmickData::Names() {
  static const std::vector<std::string> names = {"Gashi_01", "Gashi_02", "Gashi_03", "LineMonster_01"};
  return names;
}

// The error text must be empty on entry: the last check takes any text in it as a failure, even
// one left by the caller.
std::optional<GimmickData> GimmickData::FromJson(const engine::OrderedJson& json, std::string& error) {
  if (!json.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  GimmickData data;
  std::string shape = "sphere";
  if (auto found = json.find("collider"); found != json.end()) {
    if (!found->is_string()) {
      error = "collider is not a text";
      return std::nullopt;
    }
    shape = found->get<std::string>();
  }
  // The comparison is exact, so "Box" with a capital is refused. With no collider key the shape
  // stays a sphere.
  if (shape != "box" && shape != "sphere") {
    error = "collider is neither box nor sphere";
    return std::nullopt;
  }
  data._Box = shape == "box";
  // The chain stops at the first reader that fails, so the error names that key and later ones are
  // not read.
  if (!ReadVector(json, "size", data._Size, error) ||
      !ContentFields::ReadFloat(json, "radius", data._Radius, error) ||
      !ContentFields::ReadFloat(json, "damagePerHP", data._DamagePerHP, error) ||
      !ContentFields::ReadBool(json, "oneShot", data._isOneShot, error) ||
      !ContentFields::ReadBool(json, "stageClearHide", data._StageClearHide, error) ||
      !ReadVector(json, "randomPosition", data._RandomPosition, error) ||
      !ContentFields::ReadFloat(json, "autoDieCount", data._AutoDieCount, error) ||
      !ContentFields::ReadFloat(json, "shakePower", data._ShakePower, error) ||
      !ReadGlyph(json, "glyph", data._Glyph, error) ||
      !ReadGlyph(json, "effectGlyph", data._EffectGlyph, error))
    return std::nullopt;
  // The damage is a share, not a percentage: 0.15 passes, 15 is refused. Only the measure of the
  // chosen shape is checked, so a box may carry a radius of 0.
  if (data._DamagePerHP <= 0.0f || data._DamagePerHP > 1.0f)
    error = "damagePerHP must be above 0 and at most 1";
  else if (data._Box && (data._Size.x <= 0.0f || data._Size.y <= 0.0f || data._Size.z <= 0.0f))
    error = "size must be above 0 on every axis";
  else if (!data._Box && data._Radius <= 0.0f) error = "radius must be above 0";
  else if (data._RandomPosition.x < 0.0f || data._RandomPosition.y < 0.0f || data._RandomPosition.z < 0.0f)
    error = "randomPosition must not be below 0";
  if (!error.empty()) return std::nullopt;
  return data;
}

GimmickData GimmickData::Content(const std::string& name) {
  const auto& entries = UnitPartsData::Content(kFile);
  const auto found = entries.find(name);
  // FromJson needs the empty text for an entry that was found.
  std::string error = found == entries.end() ? "no entry" : "";
  if (found != entries.end())
    if (std::optional<GimmickData> data = FromJson(found->second, error)) return *data;
  engine::Log::Error(std::string("data/units/") + kFile + ".json " + name + ": " + error);
  return {};
}

}  // namespace qv
