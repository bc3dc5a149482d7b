#pragma once

#include <optional>
#include <string>

#include "engine/codec/Json.h"

namespace qv {

// The coin template's tunable numbers, entry "Coin" of data/units/pickups.json.
struct CoinData {
  static constexpr const char* kFile = "pickups";
  static constexpr const char* kEntry = "Coin";

  float _HideCount = 8.0f;
  float _Radius = 0.3f;
  float _Mass = 1.0f;
  float _Drag = 0.0f;

  // Missing keys keep the defaults; a wrong type or a number out of range is an error.
  static std::optional<CoinData> FromJson(const engine::OrderedJson& json, std::string& error);
  // The entry of the game's data folder; the defaults, with a log line, when it does not read.
  static CoinData Content();
};

}  // namespace qv
