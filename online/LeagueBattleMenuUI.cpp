/*
 * Runs the league menu from opening to the load of the battle scene. Start shows the enter or the
 * refill button by the entries left and starts two routines, one moving the roulette light and one
 * watching the remaining time. TouchSelectBtn stops the roulette, leaves one random slot active
 * and starts IE_Leave, which after a pause passes that slot's object name to SetLeagueCode.
 * _SelectDone bars a second draw, a refill and the close button once a draw has begun, while
 * _WaitUI keeps the time routine from closing the menu under it.
 */
#include "online/LeagueBattleMenuUI.h"

#include <array>
#include <chrono>
#include <string>

#include "battle/MainSceneMgr.h"
#include "core/CustomData.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "online/LeagueTimerMgr.h"
#include "stages/NextMapMgr.h"
#include "stages/StageData.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 330;

// One mode slot: its name serves as the object name and as the key for SlotMode, and items tells
// whether the battle allows them.
struct Slot {
  std::string_view name;
  MyLeagueMode mode;
  bool items;
  std::string_view caption;
};
// The order here is the order of _List and so of the roulette. Whichever entry stands last is lit
// only by the draw, at present "FreeForAll_NoItem".
constexpr std::array<Slot, 6> kSlots = {{
    {"1vs1", MyLeagueMode::OneVsOne, true, "LeagueMenu_1vs1_01"},
    {"2vs2", MyLeagueMode::TwoVsTwo, true, "LeagueMenu_2vs2_01"},
    {"FreeForAll", MyLeagueMode::FreeForAll, true, "LeagueMenu_FreeForAll_01"},
    {"1vs1_NoItem", MyLeagueMode::OneVsOne, false, "LeagueMenu_1vs1_NoItem_01"},
    {"2vs2_NoItem", MyLeagueMode::TwoVsTwo, false, "LeagueMenu_2vs2_NoItem_01"},
    {"FreeForAll_NoItem", MyLeagueMode::FreeForAll, false, "LeagueMenu_FreeForAll_NoItem_01"},
}};

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// The name must match exactly: "2vs2" gives two against two with items, while "2VS2" gives
// nothing.
std::optional<std::pair<MyLeagueMode, bool>> LeagueBattleMenuUI::SlotMode(std::string_view slotName) {
  for (const Slot& slot : kSlots)
    if (slot.name == slotName) return std::pair{slot.mode, slot.items};
  return std::nullopt;
}

void LeagueBattleMenuUI::Start() {
  // Read before the refill button is filled in, since the price label shows this value and
  // ResetFreeEnter later charges the same one.
  _ResetCost = MyUtil::GetLeagueRefillCost();
  const UserMgr* owner = UserMgr::Singleton.Get();
  const std::int32_t entries = owner ? owner->_QVUserData._MyLeagueData._FreeEnterCount : 0;
  // The two buttons are built at the same position, so exactly one may be shown. With no UserMgr
  // the entries count as 0 and the refill button appears.
  SetShown(_EnterBtn, entries > 0);
  SetShown(_ResetBtn, entries <= 0);
  if (entries > 0) {
    if (engine::Label* label = _FreeCountLabel.Get()) label->SetText(engine::Format::N0(entries));
  } else if (engine::GameObject* reset = _ResetBtn.Get()) {
    if (engine::Transform* cost = reset->GetTransform().Find("Cost"))
      if (auto* label = cost->GetGameObject().GetComponent<engine::Label>())
        label->SetText(engine::Format::N0(_ResetCost));
  }
  // The name must stay the one that TouchSelectBtn gives to StopRoutine.
  StartRoutine("IE_Roulette", IE_Roulette());
  StartRoutine("IE_RestTime", IE_RestTime());
}

engine::Routine LeagueBattleMenuUI::IE_RestTime() {
  const auto windowStart = []() -> std::string {
    const UserMgr* owner = UserMgr::Singleton.Get();
    return owner ? owner->_QVUserData._MyLeagueData._FreeEnterStartTime : std::string();
  };
  // Remembered once at opening, so that every pass can compare the current window's start with it.
  const std::string window = windowStart();
  while (true) {
    if (const LeagueTimerMgr* timer = LeagueTimerMgr::Singleton.Get()) {
      if (engine::Label* label = _RestTimeLabel.Get()) label->SetText(timer->_CurrentRestTime);
      // When the text does not parse there is no rest time, and only a changed window start can
      // end the loop.
      const std::optional<std::chrono::seconds> rest = LeagueTimerMgr::ParseRestTime(timer->_CurrentRestTime);
      // The timer shows the next window as soon as it refills, so a new window also ends the
      // one this menu was opened in.
      const bool ended = (rest && *rest <= std::chrono::seconds(0)) || windowStart() != window;
      const engine::GameObject* wait = _WaitUI.Get();
      // The player reopens the menu to see the refilled entries.
      if (ended && !(wait && wait->ActiveSelf())) {
        // Close destroys the object that owns this routine, so the routine ends at once and
        // touches no member afterwards.
        Close();
        co_return;
      }
    }
    co_await engine::WaitSeconds(kRestTimeSeconds);
  }
}

engine::Routine LeagueBattleMenuUI::IE_Roulette() {
  // With six slots the light runs 0, 1, 2, 3, 4 and back to 0: after slot 4 the index becomes 5,
  // and 5 + 1 >= 6 resets it.
  std::size_t lit = 0;
  while (true) {
    for (const auto& slot : _List) SetShown(slot, false);
    if (lit < _List.size()) SetShown(_List[lit], true);
    // The last slot is lit only by the draw.
    if (++lit + 1 >= _List.size()) lit = 0;
    co_await engine::WaitSeconds(kRouletteSeconds);
  }
}

// Buys a full set of entries, then replaces this menu with a new one whose Start reads the new
// count and price.
void LeagueBattleMenuUI::ResetFreeEnter() {
  UserMgr* owner = UserMgr::Singleton.Get();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (!owner || !config || _SelectDone) return;
  // The payment is the last check; when it is refused, nothing has been changed yet.
  if (!owner->SubCash(_ResetCost)) return;
  MyLeagueData& league = owner->_QVUserData._MyLeagueData;
  // The count is set to the configured number, not raised by it; the button is offered only when
  // no entries are left.
  league._FreeEnterCount = config->_League_FreeEnter;
  league._ResetFreeEnterCount += 1;
  owner->SaveUserData();
  engine::GameObject* root = MyUtil::GetMainUI();
  SimpleScript::MakeObjectWithParent(kRefillEffectPath, root);
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "Reset_League_01");
  // The new menu is made first and this one destroyed last, as the steps before still run on this
  // object.
  SimpleScript::MakeObjectWithParent(kPath, root);
  Close();
}

// Settles the result at the touch; the pause in IE_Leave only lets the draw be seen. The entry is
// checked again here and not left to the button being visible.
void LeagueBattleMenuUI::TouchSelectBtn() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner || _SelectDone) return;
  MyLeagueData& league = owner->_QVUserData._MyLeagueData;
  if (league._FreeEnterCount <= 0) return;
  _SelectDone = true;
  SetShown(_Lock, true);
  // The hidden group holds the counts and all three buttons, the shown group the wait text. That
  // text being active is what holds IE_RestTime back from closing the menu, which would end
  // IE_Leave before the battle loads.
  for (const auto& object : _HideObj) SetShown(object, false);
  for (const auto& object : _UnHideObj) SetShown(object, true);
  SimpleScript::MakeObjectWithParent(kDrawEffectPath, MyUtil::GetMainUI());
  // The roulette has to stop before the slots are cleared; its next step would otherwise switch
  // off the drawn slot and light another.
  StopRoutine("IE_Roulette");
  for (const auto& slot : _List) SetShown(slot, false);
  if (!_List.empty()) {
    const int drawn = engine::Random::Range(0, static_cast<int>(_List.size()));
    SetShown(_List[static_cast<std::size_t>(drawn)], true);
  }
  // Taken before the battle: an abandoned battle still costs its entry.
  league._FreeEnterCount -= 1;
  owner->SaveUserData();
  StartRoutine("IE_Leave", IE_Leave());
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kDrawSound);
}

// Finds the draw by looking for the active slot, as no index is stored. This needs TouchSelectBtn
// to leave a single slot active and the roulette to be stopped.
engine::Routine LeagueBattleMenuUI::IE_Leave() {
  co_await engine::WaitSeconds(kDrawSeconds);
  for (const auto& slot : _List)
    if (const engine::GameObject* shown = slot.Get(); shown && shown->ActiveSelf()) {
      SetLeagueCode(shown->Name());
      co_return;
    }
}

void LeagueBattleMenuUI::SetLeagueCode(std::string_view slotName) {
  std::optional<std::pair<MyLeagueMode, bool>> mode = SlotMode(slotName);
  if (!mode) {
    engine::Log::Error("LeagueBattleMenuUI: \"" + std::string(slotName) + "\" is not a league mode slot");
    return;
  }
  // The clone setting replaces the drawn mode, so even a "2vs2_NoItem" slot then leads to one
  // against one with items. The slot name must still be a known one to get this far.
  if (CustomData::_ClonePVP) mode = std::pair{MyLeagueMode::OneVsOne, true};
  MyUtil::ReloadCharStat();
  // The stage data is static and so outlasts this menu; it has to be set before the scene load
  // below.
  MainSceneMgr::_StageData = MyUtil::GetLeagueStageData(mode->first, mode->second);
  NextMapMgr::_LoadingOn = false;
  engine::SceneManager::LoadScene(NextMapMgr::kSceneName);
}

// Ignored after a draw, because destroying the menu would also end the routine that leaves for the
// battle.
void LeagueBattleMenuUI::TouchClose() {
  if (!_SelectDone) Close();
}

void LeagueBattleMenuUI::Close() { engine::Destroy(&_gameObject()); }

void LeagueBattleMenuUI::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = TemplateParts::Screen("LeagueBattleMenuUI", kPanelDepth);
    auto& menu = root.AddComponent<LeagueBattleMenuUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {760, 520}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("LeagueMenu_Title_01"), 2, {0, 220},
                        {500, 40});
    engine::GameObject& slots = engine::GameObject::Create("Slots", &ui);
    slots.GetTransform().SetLocalPosition({0, 90, 0});
    // Building from kSlots gives each object a name that SlotMode knows. The slots start inactive,
    // so only the roulette or the draw shows one.
    for (const Slot& slot : kSlots) {
      engine::GameObject& face =
          TemplateParts::Picture(slots, std::string(slot.name), "League_Mode_BG", 3, {420, 110})
              .GetGameObject();
      TemplateParts::Text(face, "Name", MyUtil::GetLocalizeTextWithKey(slot.caption), 4, {0, 0}, {400, 40});
      face.SetActive(false);
      menu._List.emplace_back(&face);
    }
    engine::GameObject& counts = engine::GameObject::Create("Counts", &ui);
    TemplateParts::Text(counts, "FreeCaption", MyUtil::GetLocalizeTextWithKey("LeagueMenu_Free_01"), 2,
                        {-160, -40}, {200, 30});
    menu._FreeCountLabel = &TemplateParts::Text(counts, "FreeCount", "0", 2, {-40, -40}, {80, 30});
    TemplateParts::Text(counts, "TimeCaption", MyUtil::GetLocalizeTextWithKey("LeagueMenu_Time_01"), 2,
                        {80, -40}, {200, 30});
    menu._RestTimeLabel = &TemplateParts::Text(counts, "RestTime", "", 2, {230, -40}, {160, 30});
    menu._HideObj.emplace_back(&counts);

    engine::Button& enter =
        TemplateParts::CaptionButton(ui, "EnterBtn", "LeagueMenu_Enter_01", 3, {120, -170});
    enter.onClick.Add(&menu, &LeagueBattleMenuUI::TouchSelectBtn);
    menu._EnterBtn = &enter.GetGameObject();
    engine::Button& reset =
        TemplateParts::CaptionButton(ui, "ResetBtn", "LeagueMenu_Refill_01", 3, {120, -170});
    reset.onClick.Add(&menu, &LeagueBattleMenuUI::ResetFreeEnter);
    // Start finds this label by the name "Cost"; under another name the price would stay blank.
    TemplateParts::Text(reset.GetGameObject(), "Cost", "", 4, {0, -40}, {160, 30});
    reset.GetGameObject().SetActive(false);
    menu._ResetBtn = &reset.GetGameObject();
    engine::Button& close = TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {-120, -170});
    close.onClick.Add(&menu, &LeagueBattleMenuUI::TouchClose);
    menu._HideObj.emplace_back(&enter.GetGameObject());
    menu._HideObj.emplace_back(&reset.GetGameObject());
    menu._HideObj.emplace_back(&close.GetGameObject());

    engine::GameObject& wait = engine::GameObject::Create("WaitUI", &ui);
    TemplateParts::Text(wait, "Label", MyUtil::GetLocalizeTextWithKey("LeagueMenu_Wait_01"), 3, {0, -120},
                        {500, 40});
    wait.SetActive(false);
    menu._WaitUI = &wait;
    menu._UnHideObj.emplace_back(&wait);
    // Over everything while the draw runs, so nothing else can be touched.
    engine::GameObject& lock = TemplateParts::Backdrop(root, 20);
    lock.SetName("Lock");
    lock.SetActive(false);
    menu._Lock = &lock;
    return &root;
  });
}

}  // namespace qv
