#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class Label;
}  // namespace engine

namespace qv {

class ItemData;

// Fuses crystals of one crystal level into one drawn from that level's pool. Placed crystals
// leave the inventory and come back whenever the screen goes without using them; the synthesis
// is drawn, paid, stored and saved at the touch, and the machine's 3.5 s only shows it.
class SynthesisUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/BlackSmith/Synthesis/SynthesisUI";
  static constexpr float kMachineSeconds = 3.5f;

  std::int32_t _SelectUniqueID = -1;
  std::shared_ptr<ItemData> _SelectItemData;
  engine::Ref<engine::GameObject> _DetailUI;
  engine::Ref<engine::GameObject> _InfoLabel;
  engine::Ref<engine::GameObject> _ShadowList;
  engine::Ref<engine::GameObject> _ItemList;
  engine::Ref<engine::GameObject> _ItemDetailInfo;
  engine::Ref<engine::GameObject> _SelectItemBtn;
  engine::Ref<engine::GameObject> _NoItemInfo;
  engine::Ref<engine::GameObject> _SelectItemSprite;
  std::vector<engine::Ref<engine::GameObject>> _EquipItemSlot;
  std::vector<engine::Ref<engine::GameObject>> _HereItemObj;
  std::vector<std::string> _EquipItemCode;
  engine::Ref<engine::GameObject> _EquipItemEffect;
  engine::Ref<engine::GameObject> _ItemSelectBtn;
  engine::Ref<engine::Animator> _PipeAnimator;
  engine::Ref<engine::GameObject> _UI;
  engine::Ref<engine::GameObject> _LockObj;
  engine::Ref<engine::GameObject> _GoodObj;
  engine::Ref<engine::GameObject> _ResultUI;
  engine::Ref<engine::GameObject> _StartUI;
  engine::Ref<engine::Label> _PercentLabel;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowEquipmentWithCrystalItemList();
  void ShowPercent();
  void ItemSortUniquePoint();
  static int GetCrystalLv(std::string_view ItemCode);
  void TouchItem(engine::GameObject* slot);
  void TouchSelectItemBtn();
  void ResetSelectItem();
  void ShowCrystals();
  int GetSynthesisCost() const;
  void UnEquipCrystal(int Index);
  void TouchPipeSlot(engine::GameObject* slot);
  void HideStartUI();
  void StartSynthesis();
  void ShowResultUI(const std::string& ResultItemCode);
  void ResetUI();
  void DestroyUI();
  bool Busy() const { return _running; }

  static void RegisterTemplates();

 private:
  engine::Routine StartSynthesisEvent(std::shared_ptr<ItemData> result);
  void SetPlaceButton(bool on);
  // A crystal going back: into the inventory, or the mailbox when it has no room.
  static void GiveBack(const std::string& code);

  bool _running = false;
};

}  // namespace qv
