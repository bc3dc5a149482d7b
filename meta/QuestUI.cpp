/*
 * Builds and runs the board for the one daily quest kept in the UserMgr record. BuildBoard lays
 * out two pages and wires the buttons; Awake picks the quest page or the countdown page by the
 * day's claim count, and ShowInfo writes the numbers. A reached goal and a cash payment both end
 * in Claim, which pays the reward, draws the next quest, saves and destroys the board. A re-roll
 * runs as the advertisement's callback instead. The methods work on the record itself, not on a
 * copy, so their changes go out with a save.
 */
#include "meta/QuestUI.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

#include "core/AlertType.h"
#include "core/ETCMenuUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/codec/Json.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"
#include "meta/MyQuestData.h"
#include "meta/QuestCodeNames.h"
#include "shops/CharData.h"
#include "shops/MyAdMgr.h"
#include "stages/LevelUpUI.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {
constexpr std::string_view kWho = "QuestUI";
constexpr int kPanelDepth = 300;
constexpr std::string_view kAchievement = "Achievement_15";

MyQuestData* Quest() {
  UserMgr* owner = UserMgr::Singleton.Get();
  return owner != nullptr ? &owner->_QVUserData._MyQuestData : nullptr;
}

// Without a config row the limit is 0, which even a claim count of 0 reaches, so Awake then opens
// the countdown page.
int DailyLimit() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return config != nullptr ? config->_DailyQuestCount : 0;
}

void Save() {
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

// The dimming needs a Sprite on the button's own object; without one the button is still switched
// but looks the same.
void SetButton(engine::Button* button, bool on) {
  if (button == nullptr) return;
  button->SetIsEnabled(on);
  if (auto* face = button->GetComponent<engine::Sprite>()) face->SetAlpha(on ? 1.0f : QuestUI::kDimmedAlpha);
}

void Flash() { SimpleScript::MakeObjectWithParent(ETCMenuUI::kFlashPath, MyUtil::GetMainUI()); }

// Takes two depths, the back at depth and the fill one above, so text over the bar needs depth + 2
// or more. The board's bar is at 2 and its percent label at 4.
engine::ProgressBar& Bar(engine::GameObject& parent, std::string name, engine::Vector2 at, int depth,
                         engine::Vector2 size) {
  engine::GameObject& bar = engine::GameObject::Create(std::move(name), &parent);
  bar.GetTransform().SetLocalPosition(at);
  auto& progress = bar.AddComponent<engine::ProgressBar>();
  TemplateParts::Picture(bar, "Back", "Progress_Back", depth, size, engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
  progress.foreground = &TemplateParts::Picture(bar, "Fill", "Progress_Fill", depth + 1, size);
  progress.SetValue(0.0f);
  return progress;
}

engine::GameObject* BuildBoard() {
  engine::GameObject& root = TemplateParts::Screen("QuestUI", kPanelDepth);
  // Awake and ShowInfo read the fields filled from here on, so they must be set before Awake runs.
  auto& board = root.AddComponent<QuestUI>();
  TemplateParts::Backdrop(root, 0);
  std::string error;
  const std::filesystem::path file = engine::Settings::DataDir() / QuestUI::kSettingsFile;
  if (std::optional<int> cost = QuestUI::ReadCashDoneCost(file, error)) {
    board._CashDoneCost = *cost;
  } else {
    engine::Log::Error("QuestUI: " + file.string() + " does not read (" + error + "); no cash finish");
  }

  engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {640, 560}).GetGameObject();
  board._UI = &ui;
  TemplateParts::Text(ui, "Caption", MyUtil::GetLocalizeTextWithKey("Quest_Title_01"), 2, {0, 240},
                      {400, 50});
  board._TitleLabel = &TemplateParts::Text(ui, "Title", "", 2, {0, 170}, {560, 50});
  board._CurrentValueLabel = &TemplateParts::Text(ui, "CurrentValue", "", 2, {-200, 110}, {160, 40});
  board._Progress = &Bar(ui, "Progress", {40, 110}, 2, {280, 24});
  board._PercentLabel = &TemplateParts::Text(ui, "Percent", "", 4, {40, 110}, {120, 40});
  TemplateParts::Text(ui, "RewardCaption", MyUtil::GetLocalizeTextWithKey("Quest_Reward_01"), 2, {0, 50},
                      {300, 40});
  // ShowInfo looks up the children "ItemIcon" and "ItemName" by name, so a rename here has to be
  // made there too.
  engine::GameObject& reward = engine::GameObject::Create("RewardCode", &ui);
  reward.GetTransform().SetLocalPosition({-80, -20, 0});
  engine::GameObject::Create("ItemIcon", &reward);
  TemplateParts::Text(reward, "ItemName", "", 2, {0, -60}, {260, 40});
  board._RewardCodeObj = &reward;
  board._RewardCountLabel = &TemplateParts::Text(ui, "RewardCount", "", 2, {20, -20}, {120, 40});
  board._RewardExpLabel = &TemplateParts::Text(ui, "RewardExp", "", 2, {160, -20}, {140, 40});

  engine::Button& done = TemplateParts::CaptionButton(ui, "DoneBtn", "Quest_Done_01", 3, {-210, -160});
  done.onClick.Add(&board, &QuestUI::TouchGetRewardBtn);
  // Starts disabled, because ShowInfo only switches this button on.
  SetButton(&done, false);
  board._DoneBtn = &done;
  engine::Button& cash = TemplateParts::CaptionButton(ui, "CashDoneBtn", "Quest_CashDone_01", 3, {0, -160});
  cash.onClick.Add(&board, &QuestUI::TouchCashDone);
  board._CashDoneBtn = &cash;
  board._CashCostLabel = &TemplateParts::Text(cash.GetGameObject(), "CashCost", "", 5, {0, -46}, {160, 30});
  TemplateParts::CaptionButton(ui, "ReloadBtn", "Quest_Reload_01", 3, {210, -160})
      .onClick.Add(&board, &QuestUI::TouchReload);
  TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -240})
      .onClick.Add(&board, &QuestUI::TouchClose);

  engine::GameObject& late =
      TemplateParts::Picture(root, "DoneUI", "Popup_BG", 1, {640, 360}).GetGameObject();
  board._DoneUI = &late;
  TemplateParts::Text(late, "Info", MyUtil::GetLocalizeTextWithKey("Quest_DoneInfo_01"), 2, {0, 80},
                      {560, 80});
  board._LateTime = &TemplateParts::Text(late, "LateTime", "", 2, {0, 0}, {300, 50});
  TemplateParts::CaptionButton(late, "CloseBtn", "Item_Close_01", 3, {0, -120})
      .onClick.Add(&board, &QuestUI::TouchClose);
  late.SetActive(false);
  return &root;
}
}  // namespace

std::optional<int> QuestUI::ReadCashDoneCost(const std::filesystem::path& file, std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  if (!json) return std::nullopt;
  // Only an object is searched; any other JSON value takes end() and is refused below.
  auto cost = json->is_object() ? json->find("_CashDoneCost") : json->end();
  // The object and end() tests must come first, as the later ones dereference cost. Values such as
  // 0, -5 and 2.5 are refused, and so is 2147483648, one past the 32-bit limit, so the conversion
  // to int below cannot overflow.
  if (!json->is_object() || cost == json->end() || !cost->is_number_integer() || *cost < 1 ||
      *cost > std::numeric_limits<std::int32_t>::max()) {
    error = "_CashDoneCost is not a whole number of 1 or more";
    return std::nullopt;
  }
  return cost->get<int>();
}

// 90061 seconds are 1 day and 3661 seconds, which gives "1.01:01:01"; 3661 alone gives "01:01:01".
std::string QuestUI::CountdownText(std::int64_t seconds) {
  if (seconds <= 0) return "00:00:00";
  const std::int64_t days = seconds / 86400;
  const std::string clock = engine::Format::HoursMinutesSeconds(seconds % 86400);
  return days > 0 ? std::to_string(days) + "." + clock : clock;
}

std::string QuestUI::GetQuestTitle(const MyQuestData& quest) {
  const std::string_view kind = QuestCodeNames::Name(quest._QuestCode);
  // A kind without a name leaves the title blank instead of looking up a bare "Quest/".
  if (kind.empty()) {
    engine::Log::Warning("QuestUI: quest kind " + std::to_string(static_cast<int>(quest._QuestCode)) +
                         " has no name");
    return "";
  }
  const std::string key = "Quest/" + std::string(kind);
  // Only the Kill_Monster_01 text takes an argument, the name of the monster that _DetailCode
  // stands for. Clear_Stage_01, for one, is just the text under "Quest/Clear_Stage_01".
  if (quest._QuestCode != MyQuestCode::Kill_Monster_01) return MyUtil::GetLocalizeTextWithKey(key);
  return MyUtil::GetLocalizeTextWithKey(key, MyUtil::GetMonsterNameWithPrefabName(quest._DetailCode));
}

void QuestUI::Awake() {
  MyQuestData* quest = Quest();
  if (quest == nullptr) return;
  // A goal of 0 (an old or damaged record) can be neither shown nor paid.
  if (quest->_Goal <= 0) {
    engine::Log::Warning("QuestUI: the quest's goal is " + std::to_string(quest->_Goal) +
                         "; a new one is drawn");
    // Saved right here because nothing later in Awake saves.
    MyUtil::ResetQuest();
    Save();
  }
  if (engine::GameObject* ui = _UI.Get()) ui->SetActive(true);
  if (engine::GameObject* late = _DoneUI.Get()) late->SetActive(false);
  // With a limit of 5, counts 0 to 4 keep the quest page and 5 or more bring the countdown.
  if (quest->_CompleteQuestCount >= DailyLimit()) {
    if (engine::GameObject* ui = _UI.Get()) ui->SetActive(false);
    if (engine::GameObject* late = _DoneUI.Get()) late->SetActive(true);
    // Progress made after the day's last claim is dropped, so ShowInfo below does not find the
    // goal reached.
    quest->_CurrentValue = 0;
    countdown_ = true;
    // Called directly so that the time label has its text at once rather than at the next update.
    Update();
  }
  if (engine::Label* cost = _CashCostLabel.Get()) cost->SetText(engine::Format::N0(_CashDoneCost));
  ShowInfo();
}

void QuestUI::ShowInfo() {
  MyQuestData* quest = Quest();
  if (quest == nullptr) return;
  // The record itself is capped, not just the display: 12 toward a goal of 10 becomes 10 and reads
  // "(10/10)".
  quest->_CurrentValue = std::min(quest->_CurrentValue, quest->_Goal);
  const int value = quest->_CurrentValue;
  const int goal = quest->_Goal;
  if (engine::Label* label = _RewardExpLabel.Get())
    label->SetText("+" + engine::Format::N0(quest->_RewardExp));
  if (engine::Label* label = _RewardCountLabel.Get())
    label->SetText("x" + engine::Format::N0(quest->_RewardCount));
  if (engine::Label* label = _CurrentValueLabel.Get())
    label->SetText("(" + engine::Format::N0(value) + "/" + engine::Format::N0(goal) + ")");
  const float share = goal > 0 ? static_cast<float>(value) / static_cast<float>(goal) : 0.0f;
  if (engine::ProgressBar* bar = _Progress.Get()) bar->SetValue(share);
  // The label follows the bar's own value where there is a bar; 3 of 8 is 0.375, written with one
  // decimal as 37.5%.
  const float shown = _Progress ? _Progress->Value() : share;
  if (engine::Label* label = _PercentLabel.Get())
    label->SetText(engine::Format::Fixed(shown * 100.0f, 1) + "%");
  if (engine::Label* label = _TitleLabel.Get()) label->SetText(GetQuestTitle(*quest));
  if (engine::GameObject* reward = _RewardCodeObj.Get()) {
    engine::Transform* slot = reward->GetTransform().Find("ItemIcon");
    if (ItemIcon* icon = ItemIcon::MakeIn(slot != nullptr ? &slot->GetGameObject() : nullptr))
      icon->SetItemIconWithItemCode(MyItemIconType::Sprite, quest->_RewardItemCode);
    if (engine::Transform* name = reward->GetTransform().Find("ItemName")) {
      if (auto* label = name->GetGameObject().GetComponent<engine::Label>())
        label->SetText(MyUtil::GetItemName(quest->_RewardItemCode));
    }
  }
  // Below the goal both buttons keep the state they have. At the goal the cash button goes off, as
  // there is nothing left to buy.
  if (goal > 0 && value >= goal) {
    SetButton(_DoneBtn.Get(), true);
    SetButton(_CashDoneBtn.Get(), false);
  }
}

void QuestUI::Update() {
  if (!countdown_) return;
  // Server time, not the device clock, drives the countdown; the difference is read as seconds.
  const std::int64_t left = (MyServerTime::_EndTime - MyServerTime::_CurrentTime).count();
  if (engine::Label* label = _LateTime.Get()) label->SetText(CountdownText(left));
  if (left > 0) return;
  // The day's check first, or every board until the lobby reloads would open on the countdown.
  countdown_ = false;
  if (MyServerTime* clock = MyServerTime::Instance.Get()) clock->CheckEndTime();
  engine::Destroy(&GetGameObject());
}

void QuestUI::TouchGetRewardBtn() {
  MyQuestData* quest = Quest();
  // The goal needs its own test: with a goal and a value of 0, the comparison 0 < 0 is false and
  // would let the claim through.
  if (quest == nullptr || quest->_Goal <= 0 || quest->_CurrentValue < quest->_Goal) return;
  Claim();
}

// Does not test the progress, so a caller must have found the goal reached or taken the cash
// first.
void QuestUI::Claim() {
  UserMgr* owner = UserMgr::Singleton.Get();
  MyQuestData* quest = Quest();
  if (owner == nullptr || quest == nullptr) return;
  std::shared_ptr<CharData> hero = MyUtil::GetCurrentCharData();
  // Read before AddExp, which can raise the level; hero is read again afterwards, so a rise from 4
  // to 5 reaches the screen as (4, 5).
  const int before = hero ? hero->_Level : 0;
  // AddExp stands first in the condition, so the experience is given even when the level-up
  // template is not ready.
  if (owner->AddExp(quest->_RewardExp) && ScreenCheck::TemplateReady(kLevelUpPath, kWho))
    if (engine::GameObject* made = SimpleScript::MakeObjectWithParent(kLevelUpPath, MyUtil::GetMainUI()))
      if (auto* screen = made->GetComponent<LevelUpUI>())
        screen->SetCharLv(before, hero ? hero->_Level : before);
  // A copy, because ResetQuest below can overwrite the record's own string.
  const std::string code = quest->_RewardItemCode;
  owner->AddItemToMessage(code, quest->_RewardCount);
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kClaimSound);
  // Read before the next draw replaces the quest.
  const std::string name = MyUtil::GetItemName(code);
  // A draw that keeps the quest (broken content) must not leave it claimable again.
  quest->_CurrentValue = 0;
  MyUtil::ResetQuest();
  Flash();
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "Get_Item_03", name);
  // A cash finish uses up one of the day's claims as well. The count is raised before the save, so
  // that the reward, the new quest and the count are stored together.
  ++owner->_QVUserData._MyQuestData._CompleteQuestCount;
  MyUtil::AddAchievementValue(kAchievement);
  owner->SaveUserData();
  engine::Destroy(&GetGameObject());
}

void QuestUI::TouchCashDone() {
  UserMgr* owner = UserMgr::Singleton.Get();
  MyQuestData* quest = Quest();
  if (owner == nullptr || quest == nullptr) return;
  if (_CashDoneCost <= 0) {
    engine::Log::Warning("QuestUI: no cash cost is set; no cash finish");
    return;
  }
  // The payment comes before any change, so a refused one leaves the quest and the board as they
  // were.
  if (!owner->SubCash(_CashDoneCost)) return;
  quest->_CurrentValue = quest->_Goal;
  Claim();
}

void QuestUI::TouchReload() {
  MyAdMgr* ads = MyAdMgr::Instance.Get();
  if (ads == nullptr) {
    engine::Log::Error("QuestUI: there is no advertisement manager; no new quest");
    return;
  }
  // The callback holds a Ref instead of a bare this, since the board can be closed before the
  // advertisement ends; Get then gives null.
  engine::Ref<QuestUI> self = this;
  ads->ShowRewardedAd(engine::AdNetwork::Primary, [self] { Reroll(self); });
}

// The new quest is drawn and saved with or without the board, so a watched advertisement still
// counts; only the flash, the alert and the closing depend on it. The day's claim count stays as
// it is.
void QuestUI::Reroll(engine::Ref<QuestUI> board) {
  MyUtil::ResetQuest();
  if (QuestUI* shown = board.Get()) {
    Flash();
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "Reset_Quest_01");
    engine::Destroy(&shown->GetGameObject());
  }
  Save();
}

void QuestUI::TouchClose() { engine::Destroy(&GetGameObject()); }

// Fills the progress but does not claim: ShowInfo switches the done button on, and a press of it
// then pays as usual. On the countdown page nothing is filled, because the day's claims are used
// up.
void QuestUI::TouchFull() {
  MyQuestData* quest = Quest();
  if (quest == nullptr || countdown_) return;
  if (quest->_Goal <= 0) {
    engine::Log::Warning("QuestUI: the quest has no goal; nothing to fill");
    return;
  }
  quest->_CurrentValue = quest->_Goal;
  Save();
  ShowInfo();
}

void QuestUI::RegisterTemplates() { engine::Resources::Register(std::string(kPath), BuildBoard); }

}  // namespace qv
