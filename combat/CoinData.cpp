/*
 * Loads the coin's numbers from the content file and checks them. Content looks up the entry and
 * passes it to FromJson, which returns a complete set or an error text. Any failure ends in a log
 * line and the defaults, so the caller always has numbers to build with.
 */
#include "combat/CoinData.h"

#include "battle/UnitPartsData.h"
#include "combat/ContentFields.h"
#include "engine/log/Log.h"

namespace qv {

// The error must be empty on entry: the range checks report through it, and leftover text would
// reject good values.
std::optional<CoinData> CoinData::FromJson(const engine::OrderedJson& json, std::string& error) {
  if (!json.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  CoinData data;
  // Reading stops at the first field of a wrong type, so the error names that one.
  if (!ContentFields::ReadFloat(json, "hideCount", data._HideCount, error) ||
      !ContentFields::ReadFloat(json, "radius", data._Radius, error) ||
      !ContentFields::ReadFloat(json, "mass", data._Mass, error) ||
      !ContentFields::ReadFloat(json, "drag", data._Drag, error))
    return std::nullopt;
  // The blinking waits a share of hideCount; a coin must also be touchable and movable.
  if (data._HideCount <= 0.0f) error = "hideCount must be above 0";
  else if (data._Radius <= 0.0f) error = "radius must be above 0";
  else if (data._Mass <= 0.0f) error = "mass must be above 0";
  else if (data._Drag < 0.0f) error = "drag must not be below 0";
  if (!error.empty()) return std::nullopt;
  return data;
}

CoinData CoinData::Content() {
  const auto& entries = UnitPartsData::Content(kFile);
  const auto found = entries.find(kEntry);
  std::string error = found == entries.end() ? "no entry" : "";
  if (found != entries.end())
    if (std::optional<CoinData> data = FromJson(found->second, error)) return *data;
  engine::Log::Error(std::string("data/units/") + kFile + ".json " + kEntry + ": " + error);
  return {};
}

}  // namespace qv
