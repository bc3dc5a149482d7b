#pragma once

#include <string>
#include <string_view>

#include "engine/object/Ref.h"
#include "engine/ui/DragDropItem.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace qv {

// One hero of the party order screen; dropping it on another slot swaps the two heroes and
// keeps the current hero pointing at the same hero.
class PotalCharSlot : public engine::DragDropItem {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/PotalUI/PotalCharSlot";
  static constexpr std::string_view kSwapSound = "Equip_Item_01";
  static constexpr std::string_view kSwapEffect = "Effect/LobbyScene/WhiteEffect_02";

  engine::Ref<engine::Sprite> _CharSprite;
  engine::Ref<engine::Label> _NameLabel;
  engine::Ref<engine::Label> _LvLabel;
  engine::Ref<engine::Label> _CountLabel;
  int _CharIndex = 0;
  std::string _CharBaseCode;
  bool _ChangeIndex = false;

  void SetCharBaseCode(int Index);
  void ShowSlot();
  void ChangeCharList(int Index);
  // The drop onto another object (null: nothing there).
  void DropOn(engine::GameObject* target);

  static void RegisterTemplates();

 protected:
  void OnDragDropRelease(engine::GameObject* surface) override;
};

}  // namespace qv
