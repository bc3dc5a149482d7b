/*
 * Shows the stages of one theme at one difficulty and lets the player change theme, difficulty,
 * sweep ticket use and story viewing. A theme number combines a base theme with a difficulty
 * offset; the tab and theme buttons rebuild it from the current half and the pressed one. Each
 * change goes through ShowStageList, which recreates the slots and picks the one to focus, and
 * IE_Center scrolls to it a frame later. RegisterTemplates must have run before the screen or its
 * slots can be made.
 */
#include "stages/StageListUI.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "core/AlertType.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "stages/CheckLoopPlay.h"
#include "stages/StageSlot.h"
#include "stages/WarningStageUI.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 300;
constexpr int kBaseThemes = 4;
// The order counts: an index into this array also selects the note, the tab button and the offset.
constexpr std::string_view kLevels[] = {"Easy", "Normal", "Hard"};
// The self-hiding notes of the difficulty tabs, by level.
constexpr std::string_view kLevelNotes[] = {"쉬움", "보통", "어려움"};

// Gives -1 for an unknown name, which LevelOffset treats like Easy and TouchThemeLevelBtn rejects.
int LevelIndex(std::string_view level) {
  for (int i = 0; i < 3; ++i)
    if (kLevels[i] == level) return i;
  return -1;
}

int LevelOffset(int index) {
  return index == 2 ? StageListUI::kHardOffset : index == 1 ? StageListUI::kNormalOffset : 0;
}

// The whole text has to be a number: "12" gives 12, while "12a", an empty text and a value too
// large for int give 0. Callers can use 0 for "no theme" because theme numbers start at 1.
int ToInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

void PlaySound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

// Theme 2, stage 3 gives "Stage_2_3_1". _LastSelectStageCode is compared with this exact form, so
// it has to end in the first map too.
std::string FirstMap(int theme, int stage) {
  return "Stage_" + std::to_string(theme) + "_" + std::to_string(stage) + "_1";
}

}  // namespace

// The comparison is strict, so a number equal to an offset still belongs to the level below; base
// themes start at 1 and land above it. The higher offset has to be tested first, as hard themes
// exceed both.
std::string_view StageListUI::LevelOf(int theme) {
  if (theme > kHardOffset) return kLevels[2];
  if (theme > kNormalOffset) return kLevels[1];
  return kLevels[0];
}

// Picks the theme for an opening without a requested one. The remembered stage is considered just
// when the new stage list holds a readable code; otherwise the last hard theme is shown.
int StageListUI::OpeningTheme() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  int smallest = 0;
  if (owner != nullptr) {
    for (const std::string& code : owner->_QVUserData._NewStageCodeList) {
      const int theme = StageSlot::ThemeOf(code);
      // A theme or stage of 0 marks a code that could not be read. Skipping it also leaves 0 free
      // to mean "nothing found yet" in smallest.
      if (theme == 0 || StageSlot::StageOf(code) == 0) continue;
      if (smallest == 0 || theme < smallest) smallest = theme;
    }
  }
  if (smallest == 0) {
    const Config_DbRow* config = MyUtil::GetConfigDB();
    // The hard offset plus the number of themes is the last hard theme. Without a config row the
    // count falls back to the 4 themes that have buttons.
    return (config != nullptr ? config->_Theme_Count : kBaseThemes) + kHardOffset;
  }
  if (!_LastSelectStageCode.empty()) return StageSlot::ThemeOf(_LastSelectStageCode);
  return smallest;
}

void StageListUI::Start() {
  // The template builds the mark switched off, so it has to be matched to the current setting
  // here.
  if (engine::GameObject* mark = _AutoPlayKeyCheckObj.Get()) mark->SetActive(_UseAutoPlayKey);
  ReloadAutoPlayKey();
  const int asked = ToInt(_ThemeCode);
  ShowStageList(asked != 0 ? asked : OpeningTheme());
  ShowViewStoryMark();
  // The request counts for this opening alone. It is cleared once it has been read and the list is
  // shown.
  _ThemeCode.clear();
}

// Rebuilds the screen for a full theme number, difficulty offset included. Banners and selector
// are updated first, so they change even if there is no grid to fill.
void StageListUI::ShowStageList(int theme) {
  if (engine::GameObject* best = _ThemeBestCharPos.Get()) engine::DestroyChildren(best);
  _CurrentLevel = std::string(LevelOf(theme));
  const int level = LevelIndex(_CurrentLevel);
  if (engine::GameObject* banner = _HardMode.Get()) banner->SetActive(level == 2);
  if (engine::GameObject* banner = _NormalMode.Get()) banner->SetActive(level == 1);
  engine::GameObject* selector = _SelectLevelObj.Get();
  // The size check covers a button list shorter than the three levels; level itself is at least 0,
  // because LevelOf returns one of the known names.
  if (selector != nullptr && level < static_cast<int>(_LvBtn.size())) {
    if (engine::GameObject* button = _LvBtn[static_cast<std::size_t>(level)].Get())
      selector->GetTransform().SetPosition(button->GetTransform().Position());
  }

  // Keeps the base theme without its difficulty, so that a tab can add its own offset later. This
  // depends on the offsets being multiples of 10: with an offset of 20, theme 23 gives 3.
  _CurrentThemeCode = theme % 10;
  // Both pointers refer to slots of the old list and are dropped before those are destroyed.
  _LastOpenStage = nullptr;
  _DeliveryStage = nullptr;
  engine::Grid* grid = _StageList.Get();
  if (grid == nullptr) return;
  engine::DestroyChildren(&grid->GetGameObject());

  const int count = MyUtil::GetStageCount(theme);

  std::vector<StageSlot*> slots;
  bool metLast = false;
  for (int stage = 1; stage <= count; ++stage) {
    const std::string code = FirstMap(theme, stage);
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(StageSlot::kPath, &grid->GetGameObject());
    StageSlot* slot = made != nullptr ? made->GetComponent<StageSlot>() : nullptr;
    // A slot that could not be made is skipped and missing from slots, so positions in that vector
    // need not equal the stage number minus one.
    if (slot == nullptr) continue;
    made->SetName(code);
    slot->SetStageCode(code);
    slot->ShowStageLevel();
    slots.push_back(slot);
    // Until the remembered stage turns up, this moves on to the latest open slot. Afterwards
    // metLast freezes the choice, even if later stages are open.
    if (!metLast && slot->_isOpen) _LastOpenStage = slot;
    if (!metLast && code == _LastSelectStageCode) {
      _LastOpenStage = slot;
      metLast = true;
    }
    if (slot->_isDeliveryStage) _DeliveryStage = slot;
  }
  // Without a remembered stage the focus goes one slot before the last open one: with stages 1 to
  // 4 open, stage 3 is chosen. If just the first is open it stays there, and if none is open the
  // second slot is used when there is one.
  if (!metLast) {
    const auto last = std::find(slots.begin(), slots.end(), _LastOpenStage.Get());
    if (last == slots.end()) {
      _LastOpenStage = slots.size() > 1 ? slots[1] : nullptr;
    } else if (last != slots.begin()) {
      _LastOpenStage = *(last - 1);
    }
  }
  grid->Reposition();
  // Returns the scroll to its start before centring, or the offset from the previous theme would
  // carry over.
  if (engine::ScrollView* scroll = scroll_.Get()) scroll->ResetPosition();
  // Restarting by name replaces a centring still pending from an earlier call, for example after
  // two quick tab presses.
  if (_gameObject().ActiveInHierarchy()) RestartRoutine("IE_Center", IE_Center());
}

// Waits a frame so that the rebuilt grid has settled before positions are used. The delivery slot
// is handled last and therefore wins over the last open stage.
engine::Routine StageListUI::IE_Center() {
  co_await engine::NextFrame{};
  engine::CenterOnChild* center = center_.Get();
  engine::Grid* grid = _StageList.Get();
  if (center == nullptr || grid == nullptr) co_return;
  center->SetEnabled(true);
  // The first slot needs no centring, as the reset scroll position already shows it.
  if (StageSlot* last = _LastOpenStage.Get(); last != nullptr && last->GetTransform().GetSiblingIndex() != 0)
    center->CenterOn(&last->GetTransform());
  if (StageSlot* delivery = _DeliveryStage.Get()) {
    engine::Transform* target = &delivery->GetTransform();
    const std::vector<engine::Transform*>& children = grid->GetTransform().Children();
    // For a delivery stage in first place the second slot is centred instead, which keeps the
    // start of the list in view.
    if (target->GetSiblingIndex() == 0 && children.size() > 1) target = children[1];
    center->CenterOn(target);
  }
  center->SetEnabled(false);
}

// The button's name is its base theme, and the current difficulty is kept: button "3" on the Hard
// tab opens 3 + kHardOffset.
void StageListUI::TouchThemeBtn(engine::GameObject* sender) {
  if (sender == nullptr) return;
  const int base = ToInt(sender->Name());
  ShowStageList(base + LevelOffset(LevelIndex(_CurrentLevel)));
  PlaySound(kThemeSound);
  // Cleared after the list is built, since ShowStageList reads it. The remembered stage can thus
  // be focused once more, and later rebuilds no longer look for it.
  _LastSelectStageCode.clear();
}

void StageListUI::TouchThemeLevelBtn(engine::GameObject* sender) {
  if (sender == nullptr) return;
  const int level = LevelIndex(sender->Name());
  // Pressing the tab that is already chosen does nothing, which avoids a rebuild and keeps the
  // scroll position and the remembered stage.
  if (level < 0 || sender->Name() == _CurrentLevel) return;
  ShowStageList(_CurrentThemeCode + LevelOffset(level));
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, kLevelNotes[level]);
  _LastSelectStageCode.clear();
}

// Switching off is possible at any time, whereas switching on needs at least one ticket. No ticket
// is spent here; just the setting changes.
void StageListUI::TouchAutoPlayKey() {
  if (_UseAutoPlayKey) {
    _UseAutoPlayKey = false;
    if (engine::GameObject* mark = _AutoPlayKeyCheckObj.Get()) mark->SetActive(false);
    ShowAutoPlayKeyHint();
    return;
  }
  if (MyUtil::GetItemCountFromInventory(StageSlot::kSweepTicket) <= 0) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "UseAutoPlayKey_03");
    return;
  }
  _UseAutoPlayKey = true;
  if (engine::GameObject* hint = _AutoPlayKeyHere.Get()) hint->SetActive(false);
  if (engine::GameObject* effect = _KeyEffect.Get()) effect->SetActive(false);
  if (engine::GameObject* mark = _AutoPlayKeyCheckObj.Get()) mark->SetActive(true);
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "UseAutoPlayKey_01");
}

// The hint and its effect invite the player to use tickets, so they show while some are held and
// the toggle is off.
void StageListUI::ShowAutoPlayKeyHint() {
  const bool held = MyUtil::GetItemCountFromInventory(StageSlot::kSweepTicket) > 0;
  if (engine::GameObject* hint = _AutoPlayKeyHere.Get()) hint->SetActive(held && !_UseAutoPlayKey);
  if (engine::GameObject* effect = _KeyEffect.Get()) effect->SetActive(held && !_UseAutoPlayKey);
}

void StageListUI::TouchViewStory() {
  _CheckViewStory = !_CheckViewStory;
  ShowViewStoryMark();
}

void StageListUI::ShowViewStoryMark() {
  if (engine::GameObject* mark = _ViewStoryCheckObj.Get()) mark->SetActive(_CheckViewStory);
}

void StageListUI::ReloadAutoPlayKey() {
  if (engine::Label* label = _AutoPlayKey.Get())
    label->SetText("x" + engine::Format::N0(MyUtil::GetItemCountFromInventory(StageSlot::kSweepTicket)));
  ShowAutoPlayKeyHint();
}

// Refreshes the existing slots in place, so the scroll position and the focused slot survive,
// unlike with ShowStageList.
void StageListUI::ReloadStageLevel() {
  engine::Grid* grid = _StageList.Get();
  if (grid == nullptr) return;
  for (StageSlot* slot : grid->GetComponentsInChildren<StageSlot>(true)) slot->ShowStageLevel();
}

void StageListUI::ShowMonsterBookUI() {
  SimpleScript::MakeObjectWithParent(kMonsterBookPath, MyUtil::GetMainUI());
}

void StageListUI::TouchClose() { engine::Destroy(&_gameObject()); }

// Registers the slot, warning and loop dialog templates along with its own; ShowStageList creates
// its slots from the first of them.
void StageListUI::RegisterTemplates() {
  StageSlot::RegisterTemplates();
  WarningStageUI::RegisterTemplates();
  CheckLoopPlay::RegisterTemplates();
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("StageListUI", kPanelDepth);
    auto& list = root.AddComponent<StageListUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {1200, 680}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("StageList_Title_01"), 2, {0, 310},
                        {400, 40});

    engine::GameObject& banners = engine::GameObject::Create("Mode", &ui);
    list._NormalMode =
        &TemplateParts::Text(banners, "NormalMode", MyUtil::GetLocalizeTextWithKey("StageList_Normal_01"), 2,
                             {-420, 310}, {260, 36})
             .GetGameObject();
    list._HardMode =
        &TemplateParts::Text(banners, "HardMode", MyUtil::GetLocalizeTextWithKey("StageList_Hard_01"), 2,
                             {-420, 310}, {260, 36})
             .GetGameObject();
    list._NormalMode->SetActive(false);
    list._HardMode->SetActive(false);

    // Difficulty tabs, the selector mark on the chosen one.
    engine::GameObject& levels = engine::GameObject::Create("Level", &ui);
    // The tabs stand at x = -220, 0 and 220. They join _LvBtn in the order of kLevels, so a level
    // index finds its button, and TouchThemeLevelBtn reads the level from the tab's name.
    for (int i = 0; i < 3; ++i) {
      engine::Button& tab = TemplateParts::CaptionButton(levels, std::string(kLevels[i]), kLevelNotes[i], 3,
                                                         {-220.0f + 220.0f * static_cast<float>(i), 250});
      tab.onClick.Add(&list, &StageListUI::TouchThemeLevelBtn, &tab.GetGameObject());
      list._LvBtn.emplace_back(&tab.GetGameObject());
    }
    engine::Sprite& selector = TemplateParts::Picture(levels, "SelectLevel", "Select_Frame", 5, {210, 80});
    list._SelectLevelObj = &selector.GetGameObject();

    // One button per base theme, named by its number.
    engine::GameObject& themes = engine::GameObject::Create("Theme", &ui);
    // From theme 1 to 4 the buttons run down from y = 160 in steps of 90, to -110. Their names
    // have to stay plain numbers, because TouchThemeBtn parses them.
    for (int base = 1; base <= kBaseThemes; ++base) {
      engine::Button& button = TemplateParts::CaptionButton(
          themes, std::to_string(base), "StageList_Theme_" + std::to_string(base), 3,
          {-480, 160.0f - 90.0f * static_cast<float>(base - 1)});
      button.onClick.Add(&list, &StageListUI::TouchThemeBtn, &button.GetGameObject());
    }

    engine::GameObject& view = engine::GameObject::Create("Scroll", &ui);
    view.GetTransform().SetLocalPosition({110, 20, 0});
    auto& panel = view.AddComponent<engine::Panel>();
    panel.SetDepth(kPanelDepth + 1);
    // Five cells of 200 fill the width of 1000, and two rows of 170 fit into the height of 360.
    // Changing the cell size or the row length means adjusting this area too.
    panel.SetClipping({1000, 360});
    auto& scroll = view.AddComponent<engine::ScrollView>();
    scroll.movement = engine::ScrollView::Movement::Horizontal;
    list.scroll_ = &scroll;
    engine::GameObject& slots = engine::GameObject::Create("StageList", &view);
    slots.GetTransform().SetLocalPosition({-400, 85, 0});
    auto& grid = slots.AddComponent<engine::Grid>();
    grid.arrangement = engine::Grid::Arrangement::Horizontal;
    grid.cellWidth = 200;
    grid.cellHeight = 170;
    grid.maxPerLine = 5;
    list._StageList = &grid;
    auto& center = slots.AddComponent<engine::CenterOnChild>();
    // Kept off outside IE_Center, which enables it just for its own calls.
    center.SetEnabled(false);
    list.center_ = &center;

    // Sweep ticket, its toggle and hint; the view-story toggle; the monster book.
    engine::Button& sweep =
        TemplateParts::CaptionButton(ui, "AutoPlayKeyBtn", "StageList_AutoPlay_01", 3, {-360, -260});
    sweep.onClick.Add(&list, &StageListUI::TouchAutoPlayKey);
    engine::GameObject& sweepMark =
        TemplateParts::Picture(sweep.GetGameObject(), "Check", "Check_Icon", 5, {30, 30}).GetGameObject();
    sweepMark.GetTransform().SetLocalPosition({-80, 0, 0});
    sweepMark.SetActive(false);
    list._AutoPlayKeyCheckObj = &sweepMark;
    list._AutoPlayKey = &TemplateParts::Text(ui, "AutoPlayKey", "x0", 3, {-200, -260}, {100, 30});
    engine::GameObject& hint =
        TemplateParts::Text(ui, "AutoPlayKeyHere",
                            MyUtil::GetLocalizeTextWithKey("StageList_AutoPlayHere_01"), 3, {-360, -200},
                            {260, 30})
            .GetGameObject();
    // The hint and the effect are built visible; Start corrects them through ReloadAutoPlayKey.
    list._AutoPlayKeyHere = &hint;
    list._KeyEffect = &TemplateParts::Picture(ui, "KeyEffect", "Key_Effect", 4, {220, 80}).GetGameObject();
    list._KeyEffect->GetTransform().SetLocalPosition({-360, -260, 0});

    engine::Button& story =
        TemplateParts::CaptionButton(ui, "ViewStoryBtn", "StageList_ViewStory_01", 3, {-80, -260});
    story.onClick.Add(&list, &StageListUI::TouchViewStory);
    engine::GameObject& storyMark =
        TemplateParts::Picture(story.GetGameObject(), "Check", "Check_Icon", 5, {30, 30}).GetGameObject();
    storyMark.GetTransform().SetLocalPosition({-80, 0, 0});
    storyMark.SetActive(false);
    list._ViewStoryCheckObj = &storyMark;

    TemplateParts::CaptionButton(ui, "MonsterBookBtn", "StageList_MonsterBook_01", 3, {180, -260})
        .onClick.Add(&list, &StageListUI::ShowMonsterBookUI);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {440, -260})
        .onClick.Add(&list, &StageListUI::TouchClose);

    list._ThemeBestCharPos = &engine::GameObject::Create("ThemeBestCharPos", &ui);
    // Depth 50 puts this cover above the buttons of the screen, so it starts switched off to leave
    // them usable.
    engine::GameObject& block = TemplateParts::Backdrop(ui, 50);
    block.SetName("BlockUI");
    block.SetActive(false);
    list._BlockUI = &block;
    return &root;
  });
}

}  // namespace qv
