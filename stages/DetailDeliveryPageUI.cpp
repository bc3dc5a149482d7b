/*
 * Shows one mission in full and offers two ways on. TouchAccept marks the mission accepted, saves
 * and opens StartDeliveryUI; ShowWorldMapUI puts the mission into a stage request and opens
 * EquipPotionUI, leaving the accept flag alone. Both first ask StillOffered, since the board can
 * be replaced while the page is open, and both end in CloseBoard, which closes the boards and then
 * this page.
 */
#include "stages/DetailDeliveryPageUI.h"

#include <string>
#include <utility>

#include "battle/MainSceneMgr.h"
#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "stages/DeliveryBoardUI.h"
#include "stages/DeliveryData.h"
#include "stages/DeliveryScreenParts.h"
#include "stages/EquipPotionUI.h"
#include "stages/StageData.h"
#include "stages/StageListUI.h"
#include "stages/StageMode.h"
#include "stages/StartDeliveryUI.h"

namespace qv {

namespace {
constexpr int kDepth = 400;

// Null when the list is gone or the index is past its last child, which lets SetDeliveryData stop
// at the slots there are.
engine::GameObject* Child(const engine::Ref<engine::GameObject>& parent, std::size_t index) {
  const engine::GameObject* list = parent.Get();
  if (list == nullptr) return nullptr;
  const auto& children = list->GetTransform().Children();
  return index < children.size() ? &children[index]->GetGameObject() : nullptr;
}
}  // namespace

// Takes the part between the first two underscores: "Stage_03_12" gives "03", and so does
// "Stage_03". A code without an underscore gives an empty text.
std::string DetailDeliveryPageUI::ThemeText(std::string_view stageCode) {
  const std::size_t first = stageCode.find('_');
  if (first == std::string_view::npos) return {};
  const std::string_view rest = stageCode.substr(first + 1);
  return std::string(rest.substr(0, rest.find('_')));
}

void DetailDeliveryPageUI::SetDeliveryData(std::shared_ptr<DeliveryData> mission) {
  _DeliveryData = std::move(mission);
  if (!_DeliveryData) return;
  const DeliveryData& shown = *_DeliveryData;
  // The slots start hidden and only those with a hero are switched on: two heroes fill slots 0 and
  // 1. Heroes beyond the last slot are not shown.
  for (std::size_t i = 0; i < shown._HeroList.size(); ++i) {
    engine::GameObject* hero = Child(_HeroList, i);
    if (hero == nullptr) break;
    hero->SetActive(true);
    if (auto* picture = hero->GetComponentInChildren<engine::Sprite>(true))
      picture->SetSpriteName(shown._HeroList[i]);
    if (engine::GameObject* shadow = Child(_HeroShadowList, i)) shadow->SetActive(true);
  }
  // Comes after the loop so that the grid arranges the heroes just switched on.
  if (engine::GameObject* heroes = _HeroList.Get())
    if (auto* grid = heroes->GetComponent<engine::Grid>()) grid->Reposition();
  if (engine::Label* coin = _RewardCoinLabel.Get()) coin->SetText(engine::Format::N0(shown._RewardCoin));
  if (engine::Label* key = _RewardKeyLabel.Get()) key->SetText(engine::Format::N0(shown._RewardKey));
  DeliveryScreenParts::ShowLevel(_LevelList.Get(), shown._Level);
  DeliveryScreenParts::ShowTheme(_ThemeObj.Get(), shown._ThemeCode);
  if (engine::Label* name = _StageNameLabel.Get()) name->SetText(MyUtil::GetStageName(shown._StageCode));
}

// More than a question: on false it has already shown the alert and begun closing the page, so
// callers must return at once. True also means that _DeliveryData is not null, because OnBoard
// refuses a null mission; both callers rely on this when they dereference it.
bool DetailDeliveryPageUI::StillOffered() {
  if (DeliveryScreenParts::OnBoard(_DeliveryData)) return true;
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "NewDeliveryList_01");
  TouchClose();
  return false;
}

void DetailDeliveryPageUI::CloseBoard() {
  // In the lobby the two roots can be the same object. Each board is then found twice, so Close
  // has to bear a second call.
  for (engine::GameObject* root : {DeliveryScreenParts::UIRoot(), DeliveryScreenParts::LobbyRoot()})
    if (root != nullptr)
      for (DeliveryBoardUI* board : root->GetComponentsInChildren<DeliveryBoardUI>(true)) board->Close();
  TouchClose();
}

void DetailDeliveryPageUI::TouchAccept() {
  if (!StillOffered()) return;
  // This is the board's own mission, as StillOffered has just confirmed, so the flag lands in the
  // record that Save stores.
  _DeliveryData->_Accept = true;
  DeliveryScreenParts::Save();
  SimpleScript::MakeObjectWithParent(StartDeliveryUI::kPath, DeliveryScreenParts::UIRoot());
  // A static field, so the theme outlasts this page: stage code "Stage_03_12" leaves "03" there.
  StageListUI::_ThemeCode = ThemeText(_DeliveryData->_StageCode);
  CloseBoard();
}

void DetailDeliveryPageUI::ShowWorldMapUI() {
  if (!StillOffered()) return;
  // Not accepted on this road; the stage keeps the one gimmick roll of the request.
  std::shared_ptr<StageData> request = MyUtil::GetNewStageData(_DeliveryData->_StageCode);
  request->_StageMode = StageMode::Delivery;
  // Shares the mission instead of cloning it, so the request and the board hold one object.
  // DeliveryStoryUI reads its story code and heroes through this field.
  request->_DeliveryData = _DeliveryData;
  // The finished request is in place before the next screen is made, so EquipPotionUI can already
  // find it while it is being set up.
  MainSceneMgr::_StageData = request;
  engine::GameObject* made =
      SimpleScript::MakeObjectWithParent(EquipPotionUI::kPath, DeliveryScreenParts::LobbyRoot());
  if (auto* loadout = made != nullptr ? made->GetComponent<EquipPotionUI>() : nullptr)
    loadout->SetStageMode(StageMode::Delivery);
  CloseBoard();
}

// The callers in this file touch no field of the page after this call; keep it the last step.
void DetailDeliveryPageUI::TouchClose() { engine::Destroy(&_gameObject()); }

void DetailDeliveryPageUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("DetailDeliveryPageUI", kDepth);
    auto& page = root.AddComponent<DetailDeliveryPageUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {700, 600}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("DeliveryPage_Title_01"), 2, {0, 260},
                        {400, 50});
    page._ThemeObj = &DeliveryScreenParts::ThemeIcons(ui, 2, {-260, 190});
    page._StageNameLabel = &TemplateParts::Text(ui, "StageName", "", 3, {0, 190}, {360, 44});
    page._LevelList = &DeliveryScreenParts::LevelMarks(ui, 3, {150, 190});

    engine::GameObject& shadows = engine::GameObject::Create("HeroShadowList", &ui);
    engine::GameObject& heroes = engine::GameObject::Create("HeroList", &ui);
    // Both rows get the same position and cell size, so that a shadow and its hero with the same
    // index belong to the same place.
    for (engine::GameObject* row : {&shadows, &heroes}) {
      row->GetTransform().SetLocalPosition({-225, 60, 0});
      auto& grid = row->AddComponent<engine::Grid>();
      grid.cellWidth = 150;
      grid.cellHeight = 150;
    }
    // Names count from 1 but Child counts from 0: "Hero_1" is index 0. Shadows and heroes are made
    // in step, which keeps their indexes paired.
    for (int i = 0; i < kHeroSlots; ++i) {
      const std::string name = "Hero_" + std::to_string(i + 1);
      TemplateParts::Picture(shadows, name, "Hero_Shadow_01", 3, {110, 30}, engine::Color(0, 0, 0, 0.4f))
          .GetGameObject()
          .SetActive(false);
      engine::GameObject& hero = engine::GameObject::Create(name, &heroes);
      // The picture sits one level below the slot object, which is why SetDeliveryData searches
      // the slot's children for it.
      TemplateParts::Picture(hero, "Sprite", "", 4, {120, 120});
      hero.SetActive(false);
    }
    page._HeroShadowList = &shadows;
    page._HeroList = &heroes;

    TemplateParts::Text(ui, "CoinCaption", MyUtil::GetLocalizeTextWithKey("DeliveryBoard_Coin_01"), 2,
                        {-120, -70}, {160, 36});
    page._RewardCoinLabel = &TemplateParts::Text(ui, "RewardCoin", "", 2, {-120, -110}, {160, 36});
    TemplateParts::Text(ui, "KeyCaption", MyUtil::GetLocalizeTextWithKey("DeliveryBoard_Key_01"), 2,
                        {120, -70}, {160, 36});
    page._RewardKeyLabel = &TemplateParts::Text(ui, "RewardKey", "", 2, {120, -110}, {160, 36});

    TemplateParts::CaptionButton(ui, "AcceptBtn", "DeliveryPage_Accept_01", 3, {-220, -210})
        .onClick.Add(&page, &DetailDeliveryPageUI::TouchAccept);
    // Despite the handler's name, this button leads to the EquipPotionUI screen.
    TemplateParts::CaptionButton(ui, "StartBtn", "DeliveryPage_Start_01", 3, {0, -210})
        .onClick.Add(&page, &DetailDeliveryPageUI::ShowWorldMapUI);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {220, -210})
        .onClick.Add(&page, &DetailDeliveryPageUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
