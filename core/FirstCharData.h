#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/AddItemData.h"
#include "engine/object/Component.h"

namespace qv {

// Fills the record of a player who never started a game (empty nickname) when the lobby
// starts, and opens the nickname screen, which saves it once a name is accepted.
class FirstCharData : public engine::Component {
 public:
  static constexpr std::string_view kSetNickPath = "UI/Lobby/SetNickUI";

  // Start values of the lobby scene.
  std::int32_t _Lv = 1;
  std::int32_t _Exp = 0;
  std::int32_t _Coin = 0;
  std::int32_t _Cash = 0;
  std::int32_t _InventoryCount = 0;
  std::vector<AddItemData> _AddItemCode;

  // Where the lobby's start values live in the data folder.
  static constexpr std::string_view kStartValuesFile = "scenes/LobbyScene.json";
  // Reads the six start values from a JSON file (keys as the fields' names, missing keys keep
  // their defaults); false with the reason in error, and nothing changed, when it does not read.
  bool ReadStartValues(const std::filesystem::path& file, std::string& error);

  // After the record owner's start-up (order -100), which loads the saved record.
  int ExecutionOrder() const override { return 0; }
  void Start() override;

  void SetFirstCharData();
  void SetAchievement();
  void SetMyBlackSmithExp();
  void SetQuest();
  void SetFirstMakeEquipment();
};

}  // namespace qv
