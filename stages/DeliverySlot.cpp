/*
 * One entry of the mission list, from template to touch. RegisterTemplates hands Resources a
 * function that builds the entry with empty labels and hidden icons; SetDeliveryData then fills it
 * from a mission, and TouchSlot opens the detail page for that same mission. Until a mission is
 * set, a touch does nothing.
 */
#include "stages/DeliverySlot.h"

#include <string>
#include <utility>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "stages/DeliveryData.h"
#include "stages/DeliveryScreenParts.h"
#include "stages/DetailDeliveryPageUI.h"
#include "stages/StageSlot.h"

namespace qv {

namespace {
// Depth of the entry's background; its parts take this plus 1 to 3.
constexpr int kDepth = 4;
}  // namespace

void DeliverySlot::SetDeliveryData(std::shared_ptr<DeliveryData> mission) {
  // Stored before the null check: a null mission leaves the texts as they were, but the entry no
  // longer opens.
  _DeliveryData = std::move(mission);
  if (!_DeliveryData) return;
  const DeliveryData& shown = *_DeliveryData;
  DeliveryScreenParts::ShowTheme(_ThemeList.Get(), shown._ThemeCode);
  DeliveryScreenParts::ShowLevel(_LevelList.Get(), shown._Level);
  // With theme code 12, stage number 3 and level 4 this reads "2-3 " followed by the localized
  // level text for 4.
  if (engine::Label* stage = _StageLabel.Get())
    stage->SetText(std::to_string(shown._ThemeCode % 10) + "-" +
                   std::to_string(StageSlot::StageOf(shown._StageCode)) + " " +
                   MyUtil::GetLocalizeTextWithKey("DeliveryBoard_Level_01", std::to_string(shown._Level)));
  if (engine::Label* key = _RewardKeyLabel.Get()) key->SetText(engine::Format::N0(shown._RewardKey));
  if (engine::Label* coin = _RewardCoinLabel.Get()) coin->SetText(engine::Format::N0(shown._RewardCoin));
  if (shown._Clear) {
    if (engine::GameObject* done = _DoneIcon.Get()) done->SetActive(true);
    // TouchSlot tests this flag, not the icon, so a cleared mission stays closed even if the icon
    // is missing.
    _IsDone = true;
  }
}

void DeliverySlot::TouchSlot() {
  if (_IsDone || !_DeliveryData) return;
  engine::GameObject* made =
      SimpleScript::MakeObjectWithParent(DetailDeliveryPageUI::kPath, DeliveryScreenParts::LobbyRoot());
  // The page must get this very pointer: it later asks OnBoard, which would refuse a copy.
  if (auto* page = made != nullptr ? made->GetComponent<DetailDeliveryPageUI>() : nullptr)
    page->SetDeliveryData(_DeliveryData);
}

void DeliverySlot::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("DeliverySlot");
    auto& slot = root.AddComponent<DeliverySlot>();
    // The whole entry is the button: its caption is the entry's text.
    auto& face = root.AddComponent<engine::Sprite>();
    face.SetSpriteName("Delivery_Slot_BG");
    face.SetDepth(kDepth);
    face.SetSize({640, 76});
    root.AddComponent<engine::Button>().onClick.Add(&slot, &DeliverySlot::TouchSlot);
    slot._ThemeList = &DeliveryScreenParts::ThemeIcons(root, kDepth + 1, {-260, 0});
    slot._StageLabel = &TemplateParts::Text(root, "Stage", "", kDepth + 2, {-110, 12}, {180, 30});
    slot._LevelList = &DeliveryScreenParts::LevelMarks(root, kDepth + 2, {-180, -18});
    TemplateParts::Text(root, "CoinCaption", MyUtil::GetLocalizeTextWithKey("DeliveryBoard_Coin_01"),
                        kDepth + 2, {40, 12}, {100, 28});
    slot._RewardCoinLabel = &TemplateParts::Text(root, "RewardCoin", "", kDepth + 2, {40, -16}, {100, 28});
    TemplateParts::Text(root, "KeyCaption", MyUtil::GetLocalizeTextWithKey("DeliveryBoard_Key_01"),
                        kDepth + 2, {150, 12}, {100, 28});
    slot._RewardKeyLabel = &TemplateParts::Text(root, "RewardKey", "", kDepth + 2, {150, -16}, {100, 28});
    engine::GameObject& done =
        TemplateParts::Text(root, "Done", MyUtil::GetLocalizeTextWithKey("DeliveryBoard_Done_01"), kDepth + 3,
                            {260, 0}, {100, 40})
            .GetGameObject();
    // Hidden until SetDeliveryData meets a cleared mission.
    done.SetActive(false);
    slot._DoneIcon = &done;
    return &root;
  });
}

}  // namespace qv
