/*
 * Shows the enchanted piece on a detail sheet. Awake creates the sheet under "DetailUIPos", so
 * SetItemData has an effect only after that and does nothing when the sheet is missing. Done ends
 * the whole enchant dialog, not just this panel.
 */
#include "items/EnchantSuccessUI.h"

#include "core/SimpleScript.h"
#include "engine/object/Transform.h"
#include "items/EnchantUI.h"
#include "items/ItemData.h"
#include "items/ItemDetailInfo.h"

namespace qv {

void EnchantSuccessUI::Awake() {
  engine::GameObject* detail = _DetailUI.Get();
  engine::Transform* pos = detail ? detail->GetTransform().Find("DetailUIPos") : nullptr;
  if (pos) _DetailItemInfo = SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, &pos->GetGameObject());
}

void EnchantSuccessUI::SetItemData(std::shared_ptr<ItemData> ItemData) {
  engine::GameObject* sheet = _DetailItemInfo.Get();
  auto* info = sheet ? sheet->GetComponent<ItemDetailInfo>() : nullptr;
  if (info == nullptr) return;
  info->SetItemData(std::move(ItemData));
  // Comes after the data, so the highlight applies to the item just set.
  info->SetHighLightPassive();
}

void EnchantSuccessUI::Done() {
  GetGameObject().SetActive(false);
  if (auto* dialog = GetGameObject().GetComponentInParent<EnchantUI>(true))
    engine::Destroy(&dialog->GetGameObject());
}

}  // namespace qv
