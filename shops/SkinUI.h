#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class Grid;
}  // namespace engine

namespace qv {

// Every skin of one character, a slot each, to buy or wear (or only to look at).
class SkinUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MyCharUI/SkinUI";

  std::string _BaseCode;
  engine::Ref<engine::Grid> _SlotGrid;
  std::int32_t _SlotCount = 0;
  bool _IsNoneBtn = false;

  void SetCharBaseCode(std::string_view BaseCode, bool IsNoneBtn);
  // Skins run from 0 up to the first number without a model.
  int GetSkinCount() const;
  void Close();

  static void RegisterTemplates();
};

}  // namespace qv
