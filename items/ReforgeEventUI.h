#pragma once

#include <cstdint>
#include <memory>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

class ItemData;

// The reforge result: fits the paid crystal into the slot at once, saves, and shows the piece
// afterwards. Closing it closes the whole reforge stack and opens a fresh picker.
class ReforgeEventUI : public MyClass {
 public:
  std::int32_t _UniqueID = 0;
  std::int32_t _Index = 0;
  std::shared_ptr<ItemData> _CrystalItemData;
  engine::Ref<engine::GameObject> _DetailUI;
  engine::Ref<engine::GameObject> _MagicStonePos;
  engine::Ref<engine::GameObject> _EventItemPos;

  void SetUniqueIDWithCrystalItemCode(int UniqueID, std::shared_ptr<ItemData> CrystalItemData, int Index);
  void ShowMagicStone();
  void ShowItemIcon();
  // Fits once; false (logged) when the piece, its slot or the crystal is no longer there.
  bool StartReforge();
  void ShowResultItem();
  void DestroyUI();
  bool Fitted() const { return _fitted; }

  // Whether the crystal can go into that slot of the piece now: the piece and the slot exist,
  // one unit of the crystal is held and it has a crystal row.
  static bool CanFit(int UniqueID, const ItemData* Crystal, int Index);

  static void RegisterTemplates();

 private:
  bool _fitted = false;
};

}  // namespace qv
