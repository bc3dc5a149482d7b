#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "items/ItemData.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace qv {

// The use dialog: one unit of a pouch, ticket box or item box a tap, with the reward popup;
// it stays open with the new count and closes when the entry is used up.
class UseUI : public engine::Component {
 public:
  static constexpr std::string_view kEvolutionCode = "Item_000049";
  static constexpr std::string_view kEvolutionPath = "UI/Lobby/CharEvolUI";
  static constexpr std::string_view kTicketCode = "Item_000510";
  static constexpr std::string_view kUseSound = "GetItem";

  std::int32_t _UniqueID = 0;
  engine::Ref<engine::GameObject> _ItemPos;
  engine::Ref<engine::Label> _NameLabel;
  engine::Ref<engine::Label> _ItemCountLabel;
  engine::Ref<engine::Label> _InfoLabel;
  engine::Ref<engine::Button> _UseBtn;

  void SetUniqueID(int UniqueID);
  void ShowItemCount();
  void ShowItemInfo();
  void UseItem();
  void TouchClose();

  void ShowResult(std::string_view kind, int count);
  void ShowResult(std::shared_ptr<ItemData> item);
  void ShowResult(std::shared_ptr<ItemData> item, int count);

  // Each answers whether it granted anything; a draw that found no room grants nothing.
  bool OpenItemBoxTypeA(std::string_view ItemCode);
  bool OpenItemBoxTypeAA(std::string_view ItemCode, float Range);
  bool OpenItemBoxtTypeB(std::string_view ItemCode);
  bool OpenItemBoxtTypeC(std::string_view GachaCode);

  // Whether using the code does anything; other codes cannot be used.
  static bool HasUseHandler(std::string_view ItemCode);

  static void RegisterTemplates();

 private:
  // Adds the drawn item at the given point and shows what went in (0 units when none fit).
  int GiveDrawn(std::string_view code, int count, float point, bool counted);
};

}  // namespace qv
