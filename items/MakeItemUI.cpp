/*
 * Runs the smith's crafting screen: it shows the pending recipe from the user's smith record,
 * charges stones and coins for attempts and draws the next recipe. An outcome is decided, paid and
 * saved first; the coroutines ShowEffectUI and RunAutoMakeItem then only play it back, fed by
 * _ResultItemData or a list of AutoAttempt, while _busy blocks further attempts. After an
 * automatic run, a refill or a recipe reset the screen is replaced by a new one whose Start reads
 * the record again. Dialog and advertisement callbacks hold a Ref to the screen, since it may be
 * gone when they run.
 */
#include "items/MakeItemUI.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/AutoDestroy.h"
#include "core/ETCMenuUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/SystemAlertUI.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/render/Animator.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "items/AutoMakeSlot.h"
#include "items/BlackSmithInfoUI.h"
#include "items/BlackSmithLvUpInfo.h"
#include "items/BlackSmithUI.h"
#include "items/EquipItemData.h"
#include "items/ItemData.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "meta/MyQuestCode.h"
#include "shops/CharData.h"
#include "shops/DailyLoginRewardUI.h"
#include "shops/MyAdMgr.h"
#include "tables/BlackSmith_Db.h"
#include "tables/ContentKeys.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// Registers at static initialisation. _ShowNoStaminaUI belongs to the class, not to one screen, so
// it keeps its value across screens until this reset clears it.
const bool kResetRegistered = engine::StaticReset::Register([] { MakeItemUI::_ShowNoStaminaUI = false; });

constexpr std::string_view kShortOfStones = "제작 재료가 부족합니다";
constexpr float kInactiveAlpha = 0.3f;
constexpr int kPanelDepth = 450;

engine::Label* LabelAt(engine::GameObject* parent, std::string_view path) {
  engine::GameObject* object = engine::FindChild(parent, path);
  return object ? object->GetComponent<engine::Label>() : nullptr;
}

void PlaySound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

// Drawn at full or low alpha, reacting or not.
void SetActiveButton(engine::Button* button, bool on) {
  if (button == nullptr) return;
  button->SetIsEnabled(on);
  if (auto* face = button->GetGameObject().GetComponent<engine::Sprite>())
    face->SetAlpha(on ? 1.0f : kInactiveAlpha);
}

MyBlackSmith* Smith() {
  UserMgr* owner = UserMgr::Singleton.Get();
  return owner ? &owner->_QVUserData._MyBlackSmith : nullptr;
}

// This must be the item that _BPStoneCode names: the count here decides whether an attempt is
// affordable, while RemoveItem takes the stones by that field.
int HeldStones() { return MyUtil::GetItemCountFromInventory("Item_000020"); }

// Prefers the smith hub's own root, so a reloaded screen stays inside the hub, and falls back to
// the main UI without one.
engine::GameObject* SmithRoot() {
  BlackSmithUI* hub = BlackSmithUI::Singleton.Get();
  engine::GameObject* root = hub ? hub->_MainUI.Get() : nullptr;
  return root ? root : MyUtil::GetMainUI();
}

void OpenConfirm(std::string_view textKey, std::function<void()> done) {
  engine::GameObject* dialog = SimpleScript::MakeObjectWithParent(SystemAlertUI::kPath, MyUtil::GetMainUI());
  auto* alert = dialog ? dialog->GetComponent<SystemAlertUI>() : nullptr;
  if (alert == nullptr) return;
  alert->SetSystemAlert(MyUtil::GetLocalizeTextWithKey("System Massage"),
                        MyUtil::GetLocalizeTextWithKey(textKey));
  // DoneMethod is shared by the whole class. Adding to it only after the dialog was made means a
  // failed dialog leaves no handler waiting for a later one.
  SystemAlertUI::DoneMethod.Add(std::move(done));
}

// A rewarded advertisement; the reward runs whether or not the screen that asked still lives.
void ShowAd(std::function<void()> reward) {
  MyAdMgr* ads = MyAdMgr::Instance.Get();
  if (ads == nullptr) {
    engine::Log::Warning("MakeItemUI: no advertisement manager in this run");
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoAds_01");
    return;
  }
  ads->ShowRewardedAd(engine::AdNetwork::Primary, std::move(reward));
}

}  // namespace

void MakeItemUI::Awake() {
  (void)kResetRegistered;
  // Hidden until Start, which fills the labels and bars in the same call that shows them, so their
  // blank template values do not appear.
  engine::SetShown(engine::FindChild(&GetGameObject(), "UI"), false);
}

void MakeItemUI::Start() {
  // Resetting the recipe stays off until TouchMakeItemBtn has taken payment once and stored the
  // key; the next screen that opens then leaves the button on.
  if (engine::Prefs::GetInt(kFirstMakeKey) == 0) SetActiveButton(_ResetMakeBtn.Get(), false);
  engine::SetShown(engine::FindChild(&GetGameObject(), "UI"), true);
  // Counted before ShowMakeItemInfo, which reads this field and does not count for itself.
  _BPStoneCount = HeldStones();
  // Picks one of four lines, "BlackSmithText_01" to "BlackSmithText_04".
  if (BlackSmithUI* hub = BlackSmithUI::Singleton.Get())
    hub->NpcTalkStart("BlackSmithText_" + engine::Format::Digits(engine::Random::RangeInclusive(1, 4), 2));
  ShowMakeItemInfo();
  ShowBeforehandItem();
  ShowStaminaResetBtn();
  ShowStaminaInfo();
}

void MakeItemUI::ShowMakeItemInfo() {
  MyBlackSmith* smith = Smith();
  if (smith == nullptr) return;
  const MakeItemData& recipe = smith->_MakeItemData;
  // A recipe that needs no stones counts as complete, which also avoids dividing by zero. Holding
  // 3 of 12 gives 0.25 and "25%"; holding 15 of 12 gives 1.25, which the clamp turns into "100%".
  float share =
      recipe._MaxBP > 0 ? static_cast<float>(_BPStoneCount) / static_cast<float>(recipe._MaxBP) : 1.0f;
  share = std::clamp(share, 0.0f, 1.0f);
  if (engine::ProgressBar* bar = _CompleteCostProgress.Get()) {
    bar->SetValue(share);
    // Read back so that the percentage matches what the bar shows, even if the bar adjusts the
    // value it is given.
    share = bar->Value();
  }
  if (engine::Label* label = _CompleteCostLabel.Get())
    label->SetText(engine::Format::N0(share * 100.0f) + "%");
  if (engine::Label* label = _CurrentBPLabel.Get())
    label->SetText("(" + engine::Format::N0(_BPStoneCount) + " / " + engine::Format::N0(recipe._MaxBP) + ")");
  if (engine::Label* label = _MakeCostLabel.Get()) label->SetText(engine::Format::N0(recipe._Cost));
}

void MakeItemUI::ShowBeforehandItem() {
  MyBlackSmith* smith = Smith();
  engine::GameObject* preview = _BeforehandUI.Get();
  if (smith == nullptr || preview == nullptr) return;
  const std::string& code = smith->_MakeItemData._ResultItemCode;
  // No recipe is pending, so the preview keeps its empty template state.
  if (code.empty()) return;
  if (ItemIcon* icon = ItemIcon::MakeIn(engine::FindChild(preview, "ItemPos"))) {
    // An item made just for the picture; it never enters the inventory. The crafted piece comes
    // from a separate call in TouchMakeItemBtn, so stars, background and crystal marks are left
    // out here.
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, MyUtil::MakeNewItemData(code));
    icon->HideUnique();
    icon->HideItemBackGround();
    icon->HideAdditivePassiveIcon();
  }
  if (engine::Label* name = LabelAt(preview, "Name")) name->SetText(MyUtil::GetItemName(code));
}

void MakeItemUI::ShowStaminaResetBtn() {
  MyBlackSmith* smith = Smith();
  if (smith == nullptr) return;
  if (smith->_Stamina <= 0) {
    // The flag reads the other way round from its name: true means the player has already closed
    // this notice, so it is not opened again. The glow and the refill button do not depend on it.
    if (!_ShowNoStaminaUI) engine::SetShown(_NoStaminiaUI.Get(), true);
    engine::SetShown(_NoStaminiaEffect.Get(), true);
    SetActiveButton(_StaminaBtn.Get(), true);
  } else {
    SetActiveButton(_StaminaBtn.Get(), false);
  }
}

void MakeItemUI::ShowStaminaInfo() {
  MyBlackSmith* smith = Smith();
  if (smith == nullptr) return;
  const int full = MyUtil::GetBlackSmithStamina();
  if (engine::ProgressBar* bar = _StaminaProgress.Get())
    bar->SetValue(full > 0 ? static_cast<float>(smith->_Stamina) / static_cast<float>(full) : 0.0f);
  if (engine::Label* label = _StaminaLabel.Get())
    label->SetText(std::to_string(smith->_Stamina) + "/" + std::to_string(full));
}

// Makes one attempt at the pending recipe. The checks run from free ones to the payment: room,
// stones, an item that can be made, then coins. A stop at any of them leaves stones and coins
// untouched. After that the attempt is paid whether it succeeds or not.
void MakeItemUI::TouchMakeItemBtn() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (_busy || owner == nullptr) return;
  // A reference into the record, which ResetData overwrites with the next recipe. The cost and
  // stone count must therefore be used before that call.
  MakeItemData& recipe = owner->_QVUserData._MyBlackSmith._MakeItemData;
  if (MyUtil::GetInventoryEmptySlot() <= 0) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_07");
    return;
  }
  // The stones held now: the screen may have been open while stones were spent elsewhere.
  _BPStoneCount = HeldStones();
  if (_BPStoneCount < recipe._MaxBP) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, kShortOfStones);
    return;
  }
  // Made before payment, so a recipe that yields no item costs nothing.
  std::shared_ptr<ItemData> item = MyUtil::MakeBlackSmithItemData(recipe._ResultItemCode);
  if (!item) {
    ShowNOItemInfo();
    return;
  }
  // The last step that can refuse. Stones go only after the coins were accepted, so a refusal
  // needs no refund.
  if (!owner->SubCoin(recipe._Cost)) return;
  owner->RemoveItem(_BPStoneCode, recipe._MaxBP);
  _ResultItemData = item;
  // The glow follows the item's level and is set before the success draw, so a level 3 item shows
  // "A" even when the attempt then fails.
  engine::SetShown(engine::FindChild(_EffectUI.Get(), "UI/Item/A"), item->_Level >= 3);
  engine::SetShown(engine::FindChild(_EffectUI.Get(), "UI/Item/B"), item->_Level < 3);
  if (engine::Prefs::GetInt(kFirstMakeKey) == 0) engine::Prefs::SetInt(kFirstMakeKey, 1);

  // Decided and stored now, so closing the screen during the effect loses nothing.
  const bool success = MyUtil::CheckBlackSmithMake();
  if (success) {
    // Kept for NowEquipItem, which equips the new piece by this ID.
    _ResultUniqueID = owner->GetUniqueIDAddItemToInventory(item, 1);
    std::vector<std::string>& made = owner->_QVUserData._MyBlackSmith._MakeDoneEquipmentList;
    // The list records each crafted code once, however often it is made.
    if (std::find(made.begin(), made.end(), item->_ItemCode) == made.end()) made.push_back(item->_ItemCode);
    MyUtil::AddAchievementValue("Achievement_05");
    MyUtil::CheckQuestCode(MyQuestCode::Make_Item_01);
    // Draws the next recipe and saves, which also stores the new item, the payment and the list
    // entry above. No separate save is needed on this path.
    ResetData(false);
  } else {
    // A failure stores the payment but draws no new recipe, so the next attempt is for the same
    // item. AutoMakeItem differs here: it draws anew after a failure too.
    owner->SaveUserData();
  }
  _BPStoneCount = HeldStones();
  // Set before the routine starts and cleared when the effect ends, so a second press cannot pay
  // for another attempt meanwhile.
  _busy = true;
  StartRoutine(ShowEffectUI(success));
}

engine::Routine MakeItemUI::ShowEffectUI(bool success) {
  engine::SetShown(_EffectUI.Get(), true);
  co_await engine::WaitSeconds(kEffectSeconds);
  engine::SetShown(_EffectUI.Get(), false);
  // Cleared before the result panel opens, because NowEquipItem ignores presses while it is set.
  _busy = false;
  if (!success) {
    engine::SetShown(_FailUI.Get(), true);
    PlaySound("Fail_01");
    co_return;
  }
  ShowResultUI();
}

void MakeItemUI::ShowResultUI() {
  PlaySound("Tada_01");
  engine::GameObject* result = _ResultUI.Get();
  if (result == nullptr || !_ResultItemData) return;
  result->SetActive(true);
  const auto sheetIn = [&](std::string_view path, std::shared_ptr<ItemData> item) {
    engine::GameObject* pos = engine::FindChild(result, path);
    engine::GameObject* sheet =
        pos ? SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, pos) : nullptr;
    if (auto* info = sheet ? sheet->GetComponent<ItemDetailInfo>() : nullptr)
      info->SetItemData(std::move(item));
  };
  sheetIn("DetailUI/DetailUIPos", _ResultItemData);
  const std::shared_ptr<CharData> hero = MyUtil::GetCurrentCharData();
  if (!hero) return;
  // Looks for the current character's worn piece of the same type to show beside the new one. The
  // search ends at the first match, even if its ID leads to no item.
  for (const std::shared_ptr<EquipItemData>& worn : hero->_Equip_Item) {
    if (!worn || worn->_ItemType != _ResultItemData->_ItemType) continue;
    if (std::shared_ptr<ItemData> current = MyUtil::GetItemDataWithUniqueID(worn->_UniqueId)) {
      // The text occupies the place of the second sheet, so it goes only when there is a worn item
      // to show there.
      engine::SetShown(engine::FindChild(result, "NoEquipItem"), false);
      sheetIn("EquipDetailUI/DetailUIPos", current);
    }
    break;
  }
}

// Replaces the pending recipe and saves. It uses the user record and no screen, so the
// advertisement reward in ResetMakeItemList can run it after the screen is gone. AddValue makes
// the stored recipe dearer.
void MakeItemUI::ResetData(bool AddValue) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  MakeItemData& recipe = owner->_QVUserData._MyBlackSmith._MakeItemData;
  MakeItemData next = MyUtil::GetNewMakeItemDataForBlackSmith();
  // An empty code would mean that no recipe is pending, so a failed draw keeps the old one.
  if (next._ResultItemCode.empty()) {
    engine::Log::Warning("MakeItemUI: the recipe draw gave no item; the pending recipe stays");
  } else {
    recipe.Clear();
    recipe = std::move(next);
  }
  owner->SaveUserData();
  if (!AddValue) return;
  // A tenth more coins, rounded down, and one more stone: a cost of 1255 becomes 1255 + 125 =
  // 1380, and 8 stones become 9.
  recipe._Cost += recipe._Cost / 10;
  recipe._MaxBP += 1;
  owner->SaveUserData();
}

void MakeItemUI::TouchAutoMakeBtn() {
  if (_busy) return;
  // The dialog can outlive this screen, so the handler holds a Ref and does nothing once the
  // screen is destroyed.
  OpenConfirm("AutoMakeItemInfo_01", [self = engine::Ref<MakeItemUI>(this)] {
    if (MakeItemUI* screen = self.Get()) screen->AutoMakeItem();
  });
}

// Settles a whole run of attempts at once, each with its own payment and a fresh recipe after it,
// and records them for RunAutoMakeItem to replay. Closing the screen during the replay therefore
// changes nothing about what was paid or gained.
void MakeItemUI::AutoMakeItem() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (_busy || owner == nullptr) return;
  // Asks for room for the full run up front, as if each attempt succeeded, so the loop need not
  // check again.
  if (MyUtil::GetInventoryEmptySlot() < kAutoMakeCount) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "EmptyCount_Err_01");
    return;
  }
  MakeItemData& recipe = owner->_QVUserData._MyBlackSmith._MakeItemData;
  std::vector<AutoAttempt> attempts;
  for (int i = 0; i < kAutoMakeCount; ++i) {
    AutoAttempt attempt;
    // Copied before payment, because ResetData overwrites the recipe and the replay has to show
    // what this attempt cost and how many stones were held before it.
    attempt.cost = recipe._Cost;
    attempt.stones = recipe._MaxBP;
    attempt.held = HeldStones();
    // Stones are checked first, so coins are not taken when stones are short; if the coins are
    // refused, the stones are still there.
    if (attempt.held < recipe._MaxBP) {
      attempt.error = kShortOfStones;
    } else if (!owner->SubCoinNoUI(recipe._Cost)) {
      attempt.error = "Err_04";
    }
    // A shortage is kept as the final entry of the list and ends the run. Nothing was paid for it,
    // so there is nothing to save.
    if (!attempt.error.empty()) {
      attempts.push_back(std::move(attempt));
      break;
    }
    owner->RemoveItem(_BPStoneCode, recipe._MaxBP);
    if (MyUtil::CheckBlackSmithMake()) {
      attempt.item = MyUtil::MakeBlackSmithItemData(recipe._ResultItemCode);
      attempt.made = attempt.item != nullptr;
      if (attempt.item) owner->AddItemToInventory(attempt.item, 1);
      MyUtil::CheckQuestCode(MyQuestCode::Make_Item_01);
      // After a success the next recipe is dearer in one case out of five: 0 out of 0 to 4.
      ResetData(engine::Random::RangeInclusive(0, 4) == 0);
    } else {
      // Draws and saves after a failure as well, so the payment is stored round by round and the
      // loop reads the new recipe through the same reference.
      ResetData(false);
    }
    attempts.push_back(std::move(attempt));
  }
  _busy = true;
  StartRoutine(RunAutoMakeItem(std::move(attempts)));
}

// Replays the settled attempts one cell at a time. The list is taken by value because the
// coroutine suspends and outlives the caller's vector. It changes no coins, stones or items, just
// labels and slots.
engine::Routine MakeItemUI::RunAutoMakeItem(std::vector<AutoAttempt> attempts) {
  engine::GameObject* panel = _AutoMakeUI.Get();
  if (panel == nullptr) {
    _busy = false;
    co_return;
  }
  engine::Label* count = LabelAt(panel, "BP/Count");
  engine::Label* coins = LabelAt(panel, "UI/ACost");
  engine::Label* stones = LabelAt(panel, "UI/BCost");
  engine::GameObject* grid = engine::FindChild(panel, "UI/Grid");
  std::int64_t totalCoins = 0;
  std::int64_t totalStones = 0;
  const auto writeTotals = [&] {
    if (coins) coins->SetText(engine::Format::N0(totalCoins));
    if (stones) stones->SetText(engine::Format::N0(totalStones));
  };
  writeTotals();
  panel->SetActive(true);
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    const AutoAttempt& attempt = attempts[i];
    if (count) count->SetText("x" + engine::Format::N0(attempt.held));
    // The cells come from the template. An attempt without a cell gets no slot, yet its cost still
    // enters the totals.
    engine::Transform* cell = grid && static_cast<int>(i) < grid->GetTransform().ChildCount()
                                  ? grid->GetTransform().GetChild(static_cast<int>(i))
                                  : nullptr;
    engine::GameObject* made =
        cell ? SimpleScript::MakeObjectWithParent(AutoMakeSlot::kPath, &cell->GetGameObject()) : nullptr;
    AutoMakeSlot* slot = made ? made->GetComponent<AutoMakeSlot>() : nullptr;
    if (slot) {
      if (engine::Label* a = slot->_ACostLabel.Get()) a->SetText(engine::Format::N0(attempt.cost));
      if (engine::Label* b = slot->_BCostLabel.Get()) b->SetText(engine::Format::N0(attempt.stones));
    }
    if (grid)
      if (auto* layout = grid->GetComponent<engine::Grid>()) layout->Reposition();
    // The closing shortage entry: its slot is frozen, the alert names the cause, and its cost
    // stays out of the totals because it was never paid.
    if (!attempt.error.empty()) {
      if (engine::GameObject* ani = engine::FindChild(made, "Ani"))
        if (auto* animator = ani->GetComponent<engine::Animator>()) animator->SetSpeed(0.0f);
      MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, attempt.error);
      OverAutoMakeItem(true);
      _busy = false;
      co_return;
    }
    totalCoins += attempt.cost;
    totalStones += attempt.stones;
    if (!attempt.made) {
      // A failed attempt shows its animation without an icon, waits, then swaps it for the fail
      // mark. Its totals appear after the wait, while those of a success appear before it.
      engine::SetShown(engine::FindChild(made, "Ani/Pos/ItemIcon"), false);
      co_await engine::WaitSeconds(kAutoFailSeconds);
      engine::SetShown(engine::FindChild(made, "Ani"), false);
      engine::SetShown(engine::FindChild(made, "Success"), false);
      engine::SetShown(engine::FindChild(made, "Fail"), true);
      PlaySound("Fail_01");
      writeTotals();
      continue;
    }
    writeTotals();
    if (slot) slot->SetItemData(attempt.item);
    engine::SetShown(engine::FindChild(made, "Success"), true);
    co_await engine::WaitSeconds(kAutoStepSeconds);
  }
  OverAutoMakeItem(false);
  _busy = false;
}

// Ends the replay with one of two texts. The labels behind the panel are not updated here, because
// the OK button beside the texts runs ReOpenUI, which builds a new screen.
void MakeItemUI::OverAutoMakeItem(bool isErr) {
  engine::GameObject* done = engine::FindChild(_AutoMakeUI.Get(), "DoneUI");
  engine::SetShown(done, true);
  engine::SetShown(engine::FindChild(done, "Err"), isErr);
  engine::SetShown(engine::FindChild(done, "Done"), !isErr);
}

void MakeItemUI::ShowResetStaminaUI() {
  engine::GameObject* panel = _ResetStaminaUI.Get();
  MyBlackSmith* smith = Smith();
  if (panel == nullptr || smith == nullptr) return;
  // A smith below level 1 reads the row of level 1; a missing row shows a cost of 0.
  const BlackSmith_DbRow* row =
      TableRegistry::_BlackSmith_DB->GetRow(ContentKeys::BlackSmith(std::max(smith->_Level, 1)));
  if (engine::Label* cost = LabelAt(panel, "UI/Cost"))
    cost->SetText(engine::Format::N0(row ? row->_Reset_Stamina_Cost : 0));
  panel->SetActive(true);
}

void MakeItemUI::TouchResetStamina() {
  ShowAd([self = engine::Ref<MakeItemUI>(this)] {
    UserMgr* owner = UserMgr::Singleton.Get();
    if (owner == nullptr) return;
    // Filled and saved before the screen is looked up, so the reward counts even if the player
    // closed the screen during the advertisement.
    owner->_QVUserData._MyBlackSmith._Stamina = MyUtil::GetBlackSmithStamina();
    owner->SaveUserData();
    MakeItemUI* screen = self.Get();
    if (screen == nullptr) return;
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "ResetStamina_01");
    SimpleScript::MakeObjectWithParent(DailyLoginRewardUI::kEffectPath, MyUtil::GetMainUI());
    // The replacement reads the refilled stamina in its Start, so nothing on the old screen needs
    // updating before it is destroyed.
    SimpleScript::MakeObjectWithParent(kPath, MyUtil::GetMainUI());
    engine::Destroy(&screen->GetGameObject());
  });
}

void MakeItemUI::ResetMakeItemList() {
  OpenConfirm("ReSetMakeItem_01", [self = engine::Ref<MakeItemUI>(this)] {
    // Reached only after the player confirms. The recipe is replaced when the reward runs, with or
    // without the screen; the reload needs the screen.
    ShowAd([self] {
      ResetData(false);
      PlaySound("BlackSmith_GetExp_01");
      if (MakeItemUI* screen = self.Get()) screen->ReloadUI();
    });
  });
}

// Puts up a short notice, which removes itself after 1.5 seconds, and a new screen under the same
// root. ReOpenUI has no notice and uses the main UI instead.
void MakeItemUI::ReloadUI() {
  engine::GameObject* root = SmithRoot();
  SimpleScript::MakeObjectWithParent(kErrPath, root);
  SimpleScript::MakeObjectWithParent(kPath, root);
  engine::Destroy(&GetGameObject());
}

void MakeItemUI::ShowBookUI() {
  if (!ScreenCheck::TemplateReady(kBookPath, "MakeItemUI")) return;
  SimpleScript::MakeObjectWithParent(kBookPath, MyUtil::GetMainUI());
}

void MakeItemUI::ShowEquipmentItemList() {
  MyBlackSmith* smith = Smith();
  if (smith == nullptr) return;
  // At the top level there is nothing left to feed the smith for, so the list stays closed.
  if (smith->_Level >= MyUtil::GetBlackSmithMaxLv()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "BlackSmithLevelUp_02");
    return;
  }
  SimpleScript::MakeObjectWithParent(BlackSmithInfoUI::kFeedingPath, MyUtil::GetMainUI());
}

void MakeItemUI::ShowBlackSmithLvUpUI() {
  SimpleScript::MakeObjectWithParent(BlackSmithLvUpInfo::kPath, MyUtil::GetMainUI());
}

void MakeItemUI::ShowNOItemInfo() { MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoMakeItemInfo_01"); }

// Setting the shared flag keeps the notice closed on later screens too, until the static reset.
void MakeItemUI::HideNoStaminiaUI() {
  engine::SetShown(_NoStaminiaUI.Get(), false);
  _ShowNoStaminaUI = true;
}

// Equips the piece from the last successful make. The button sits on the result panel, which
// ShowResultUI opens after _ResultUniqueID was set.
void MakeItemUI::NowEquipItem() {
  if (_busy) return;
  MyUtil::EquipItem(_ResultUniqueID);
  SimpleScript::MakeObjectWithParent(ETCMenuUI::kFlashPath, MyUtil::GetMainUI());
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "EquipItem_Alert_01");
  PlaySound("Equip_Item_01");
  engine::Destroy(&GetGameObject());
}

void MakeItemUI::DestroyUI() { engine::Destroy(&GetGameObject()); }

void MakeItemUI::ReOpenUI() {
  SimpleScript::MakeObjectWithParent(kPath, MyUtil::GetMainUI());
  engine::Destroy(&GetGameObject());
}

namespace {

// The fill lies one depth above the back. Labels drawn over a bar need a higher depth still, which
// is why those below use 7 over bars at 4.
engine::ProgressBar& MakeBar(engine::GameObject& parent, std::string name, int depth, engine::Vector2 at) {
  engine::GameObject& bar = engine::GameObject::Create(std::move(name), &parent);
  bar.GetTransform().SetLocalPosition(at);
  TemplateParts::Picture(bar, "Back", "Progress_Back", depth, {300, 20},
                         engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
  auto& progress = bar.AddComponent<engine::ProgressBar>();
  progress.foreground = &TemplateParts::Picture(bar, "Fill", "Progress_Fill", depth + 1, {300, 20});
  progress.SetValue(0.0f);
  return progress;
}

// A hidden panel over the screen with a title text.
engine::GameObject& Panel(engine::GameObject& parent, std::string name, std::string_view textKey, int depth,
                          engine::Vector2 size) {
  engine::GameObject& panel =
      TemplateParts::Picture(parent, std::move(name), "Popup_BG", depth, size).GetGameObject();
  if (!textKey.empty())
    TemplateParts::Text(panel, "Text", MyUtil::GetLocalizeTextWithKey(textKey), depth + 1,
                        {0, size.y / 2.0f - 50.0f}, {size.x - 40.0f, 60});
  panel.SetActive(false);
  return panel;
}

engine::Button& Hides(engine::GameObject& panel, std::string name, std::string_view captionKey, int depth,
                      engine::Vector2 at) {
  engine::Button& button = TemplateParts::CaptionButton(panel, std::move(name), captionKey, depth, at);
  // Holds a Ref, so a press after the panel was destroyed does nothing.
  button.onClick.Add([target = engine::Ref<engine::GameObject>(&panel)] {
    if (engine::GameObject* shown = target.Get()) shown->SetActive(false);
  });
  return button;
}

}  // namespace

// Registers the notice and the screen itself. The child names are part of the code's contract: the
// methods above look up paths such as "UI/Item/A", "BP/Count" and "DetailUI/DetailUIPos", so
// renaming or moving a child here means changing the lookup as well.
void MakeItemUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kErrPath), [] {
    engine::GameObject& root = TemplateParts::Screen("MakeItemErr_01", kPanelDepth + 60);
    TemplateParts::Text(root, "Text", MyUtil::GetLocalizeTextWithKey("MakeItemErr_Text_01"), 1, {0, 0},
                        {500, 60});
    root.AddComponent<AutoDestroy>().DestroyTime = 1.5f;
    return &root;
  });
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("MakeItemUI", kPanelDepth);
    auto& screen = root.AddComponent<MakeItemUI>();
    auto& level = root.AddComponent<BlackSmithInfoUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {1000, 660}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("MakeItem_Title_01"), 2, {0, 290},
                        {500, 50});

    engine::GameObject& info = engine::GameObject::Create("LevelInfo", &ui);
    info.GetTransform().SetLocalPosition(engine::Vector2{-250, 200});
    BlackSmithInfoUI::BuildPanel(info, level, 4);

    engine::GameObject& preview = engine::GameObject::Create("Beforehand", &ui);
    preview.GetTransform().SetLocalPosition(engine::Vector2{-250, 30});
    engine::GameObject::Create("ItemPos", &preview);
    TemplateParts::Text(preview, "Name", "", 4, {0, -80}, {300, 40});
    screen._BeforehandUI = &preview;
    TemplateParts::CaptionButton(preview, "InfoBtn", "MakeItem_Info_01", 5, {130, 60})
        .onClick.Add(&screen, &MakeItemUI::ShowNOItemInfo);

    screen._CompleteCostProgress = &MakeBar(ui, "BPBar", 4, {200, 150});
    screen._CompleteCostLabel = &TemplateParts::Text(ui, "BPPercent", "", 7, {200, 150}, {120, 30});
    screen._CurrentBPLabel = &TemplateParts::Text(ui, "BPCount", "", 5, {200, 115}, {300, 30});
    TemplateParts::Text(ui, "CostCaption", MyUtil::GetLocalizeTextWithKey("MakeItem_Cost_01"), 5, {120, 70},
                        {150, 30});
    screen._MakeCostLabel = &TemplateParts::Text(ui, "Cost", "", 5, {260, 70}, {150, 30});
    screen._StaminaProgress = &MakeBar(ui, "StaminaBar", 4, {200, 20});
    TemplateParts::Text(ui, "StaminaCaption", MyUtil::GetLocalizeTextWithKey("MakeItem_Stamina_01"), 7,
                        {20, 20}, {150, 30});
    screen._StaminaLabel = &TemplateParts::Text(ui, "Stamina", "", 7, {200, 20}, {120, 30});
    engine::GameObject& noStaminaEffect =
        TemplateParts::Picture(ui, "NoStaminaEffect", "Glow_Red", 3, {320, 40}).GetGameObject();
    noStaminaEffect.GetTransform().SetLocalPosition({200, 20, 0});
    noStaminaEffect.SetActive(false);
    screen._NoStaminiaEffect = &noStaminaEffect;

    // Returns the button so that the reset and refill buttons can be kept in fields, which Start
    // and ShowStaminaResetBtn use to switch them.
    const auto button = [&](std::string name, std::string_view key, engine::Vector2 at,
                            void (MakeItemUI::*press)()) {
      engine::Button& made = TemplateParts::CaptionButton(ui, std::move(name), key, 5, at);
      made.onClick.Add(&screen, press);
      return &made;
    };
    button("MakeBtn", "MakeItem_Make_01", {100, -70}, &MakeItemUI::TouchMakeItemBtn);
    button("AutoMakeBtn", "MakeItem_AutoMake_01", {320, -70}, &MakeItemUI::TouchAutoMakeBtn);
    screen._ResetMakeBtn =
        button("ResetMakeBtn", "MakeItem_Reset_01", {100, -160}, &MakeItemUI::ResetMakeItemList);
    screen._StaminaBtn =
        button("StaminaBtn", "MakeItem_StaminaBtn_01", {320, -160}, &MakeItemUI::ShowResetStaminaUI);
    button("GiveBtn", "MakeItem_Give_01", {-380, -270}, &MakeItemUI::ShowEquipmentItemList);
    button("OddsBtn", "MakeItem_Odds_01", {-160, -270}, &MakeItemUI::ShowBlackSmithLvUpUI);
    button("BookBtn", "MakeItem_Book_01", {60, -270}, &MakeItemUI::ShowBookUI);
    button("CloseBtn", "Item_Close_01", {380, -270}, &MakeItemUI::DestroyUI);

    engine::GameObject& refill = Panel(root, "ResetStaminaUI", "MakeItem_Refill_01", 20, {560, 300});
    engine::GameObject& refillUi = engine::GameObject::Create("UI", &refill);
    TemplateParts::Text(refillUi, "Cost", "", 22, {0, 10}, {200, 40});
    TemplateParts::CaptionButton(refill, "WatchAdBtn", "MakeItem_WatchAd_01", 22, {-110, -100})
        .onClick.Add(&screen, &MakeItemUI::TouchResetStamina);
    Hides(refill, "CloseBtn", "Item_Close_01", 22, {110, -100});
    screen._ResetStaminaUI = &refill;

    engine::GameObject& effect = Panel(root, "EffectUI", "MakeItem_Making_01", 30, {560, 300});
    engine::GameObject& items =
        engine::GameObject::Create("Item", &engine::GameObject::Create("UI", &effect));
    // Both glows start hidden; TouchMakeItemBtn shows one of them for each attempt.
    TemplateParts::Picture(items, "A", "Make_Glow_Gold", 31, {160, 160}).GetGameObject().SetActive(false);
    TemplateParts::Picture(items, "B", "Make_Glow_Silver", 31, {160, 160}).GetGameObject().SetActive(false);
    screen._EffectUI = &effect;

    engine::GameObject& fail = Panel(root, "FailUI", "BlackSmithFail_01", 30, {560, 300});
    Hides(fail, "OKBtn", "MakeItem_OK_01", 32, {0, -100});
    screen._FailUI = &fail;

    engine::GameObject& noStamina = Panel(root, "NoStaminiaUI", "MakeItem_NoStamina_01", 25, {600, 300});
    TemplateParts::CaptionButton(noStamina, "CloseBtn", "Item_Close_01", 27, {0, -100})
        .onClick.Add(&screen, &MakeItemUI::HideNoStaminiaUI);
    screen._NoStaminiaUI = &noStamina;

    engine::GameObject& autoMake = Panel(root, "AutoMakeUI", "MakeItem_AutoMakeTitle_01", 35, {900, 620});
    engine::GameObject& bp = engine::GameObject::Create("BP", &autoMake);
    TemplateParts::Text(bp, "Count", "", 37, {-340, 250}, {200, 36});
    engine::GameObject& autoUi = engine::GameObject::Create("UI", &autoMake);
    TemplateParts::Text(autoUi, "ACost", "0", 37, {-100, 250}, {200, 36});
    TemplateParts::Text(autoUi, "BCost", "0", 37, {150, 250}, {200, 36});
    engine::GameObject& cells = engine::GameObject::Create("Grid", &autoUi);
    cells.GetTransform().SetLocalPosition(engine::Vector2{-300, 120});
    auto& grid = cells.AddComponent<engine::Grid>();
    grid.maxPerLine = 5;
    grid.cellWidth = 150;
    grid.cellHeight = 200;
    // One cell for each possible attempt. RunAutoMakeItem picks cells by child index, so their
    // order matters and their names do not.
    for (int i = 0; i < kAutoMakeCount; ++i) engine::GameObject::Create(std::to_string(i), &cells);
    engine::GameObject& done = engine::GameObject::Create("DoneUI", &autoMake);
    // The two texts share one place, and OverAutoMakeItem shows one and hides the other.
    TemplateParts::Text(done, "Err", MyUtil::GetLocalizeTextWithKey("MakeItem_AutoErr_01"), 37, {0, -200},
                        {400, 40})
        .GetGameObject()
        .SetActive(false);
    TemplateParts::Text(done, "Done", MyUtil::GetLocalizeTextWithKey("MakeItem_AutoDone_01"), 37, {0, -200},
                        {400, 40})
        .GetGameObject()
        .SetActive(false);
    TemplateParts::CaptionButton(done, "OKBtn", "MakeItem_OK_01", 38, {0, -265})
        .onClick.Add(&screen, &MakeItemUI::ReOpenUI);
    done.SetActive(false);
    screen._AutoMakeUI = &autoMake;

    engine::GameObject& result = Panel(root, "ResultUI", "MakeItem_Result_01", 40, {900, 620});
    engine::GameObject& made = engine::GameObject::Create("DetailUI", &result);
    made.GetTransform().SetLocalPosition(engine::Vector2{-220, 20});
    engine::GameObject::Create("DetailUIPos", &made);
    engine::GameObject& worn = engine::GameObject::Create("EquipDetailUI", &result);
    worn.GetTransform().SetLocalPosition(engine::Vector2{220, 20});
    engine::GameObject::Create("DetailUIPos", &worn);
    // Sits where the worn piece's sheet goes and starts visible, so it stays when ShowResultUI
    // finds nothing to compare.
    TemplateParts::Text(result, "NoEquipItem", MyUtil::GetLocalizeTextWithKey("MakeItem_NoEquip_01"), 42,
                        {220, 20}, {300, 40});
    const auto resultButton = [&](std::string name, std::string_view key, engine::Vector2 at,
                                  void (MakeItemUI::*press)()) {
      TemplateParts::CaptionButton(result, std::move(name), key, 43, at).onClick.Add(&screen, press);
    };
    resultButton("EquipBtn", "MakeItem_Equip_01", {-230, -260}, &MakeItemUI::NowEquipItem);
    resultButton("AgainBtn", "MakeItem_Again_01", {0, -260}, &MakeItemUI::ReOpenUI);
    resultButton("CloseBtn", "Item_Close_01", {230, -260}, &MakeItemUI::DestroyUI);
    screen._ResultUI = &result;
    return &root;
  });
}

}  // namespace qv
