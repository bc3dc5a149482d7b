#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/codec/Json.h"
#include "engine/object/Math.h"

namespace qv {

// One trap template's tunable numbers, an entry of data/units/gimmicks.json named after the
// template ("Gashi_01" for "Gimmick/Gashi_01").
struct GimmickData {
  static constexpr const char* kFile = "gimmicks";

  // A box trigger of _Size, else a sphere of _Radius.
  bool _Box = false;
  engine::Vector3 _Size{1.0f, 1.0f, 1.0f};
  float _Radius = 0.5f;
  float _DamagePerHP = 0.1f;
  bool _isOneShot = false;
  bool _StageClearHide = true;
  engine::Vector3 _RandomPosition{};
  float _AutoDieCount = 0.0f;
  float _ShakePower = 0.0f;
  char _Glyph = '^';
  char _EffectGlyph = 'x';

  // The four trap templates the battle director spawns.
  static const std::vector<std::string>& Names();
  // Missing keys keep the defaults; a wrong type or a number out of range is an error.
  static std::optional<GimmickData> FromJson(const engine::OrderedJson& json, std::string& error);
  // The entry of the game's data folder; the defaults, with a log line, when it does not read.
  static GimmickData Content(const std::string& name);
};

}  // namespace qv
