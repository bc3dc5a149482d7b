#pragma once

#include <memory>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "shops/CharShopState.h"

namespace engine {
class GameObject;
class Grid;
class Label;
}  // namespace engine

namespace qv {

class CharData;

// Every character of the game, a slot each: buy one for cash, make an owned one active, or
// inspect any in the detail panel.
class CharShopUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/Shop/CharShopUI";
  static constexpr const char* kBaseCodes[] = {"Char_01", "Char_02", "Char_03", "Char_04", "Char_05"};

  engine::Ref<engine::Grid> _Grid;
  engine::Ref<engine::GameObject> _InfoUI;
  engine::Ref<engine::GameObject> _CharStatUI;
  engine::Ref<engine::Label> _LvLabel;

  void ReloadAllSlot();
  void ShowCharInfo(engine::GameObject* slot, CharShopState state);
  void CloseCharInfo();
  void Close();
  // The first owned character of that base code, or a level-1 preview kept out of the record.
  static std::shared_ptr<CharData> GetCharDataInCharList(std::string_view baseCode);
  static bool CheckHaveChar(std::string_view baseCode);

  static void RegisterTemplates();
};

}  // namespace qv
