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
class Label;
}  // namespace engine

namespace qv {

// The dismantle dialog for one piece: the piece, the pieces it yields, the smith's remark and
// the yield table; dismantling shows the result screen and saves.
class DestroyItemUI : public engine::Component {
 public:
  static constexpr int kTalkCount = 5;

  std::shared_ptr<ItemData> _ItemData;
  engine::Ref<engine::GameObject> _SourceItemSlot;
  engine::Ref<engine::GameObject> _StoneItemSlot;
  std::int32_t _StoneCount = 0;
  engine::Ref<engine::Label> _StoneCountLabel;
  engine::Ref<engine::Label> _ItemTalkLabel;
  engine::Ref<engine::GameObject> _InfoUI;
  std::int32_t _UniqueID = 0;
  engine::Ref<engine::Label> _InfoLabel;
  std::string _PieceCode;

  void SetUniqueID(int UniqueID);
  void ShowItemSlot();
  void ShowTalk();
  void ShowStoneSlot();
  void DestroyItemStart();
  void ShowInfoUI();
  void TouchClose();

  // Pieces an item of that level yields; 0 for a level the configuration lists nothing for.
  static int PiecesAt(int level);

  static void RegisterTemplates();
};

}  // namespace qv
