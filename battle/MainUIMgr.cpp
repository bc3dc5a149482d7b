/*
 * Drives the battle HUD: the buttons, labels, bars, banners, message log and the screens laid over
 * the fight. Battle state comes from the director, the static stage request and the own
 * character's record; the HUD reads these and writes its widgets. Work that spans several frames
 * runs as named routines, which test their references again after a wait because units and widgets
 * can be destroyed in between. Awake publishes the HUD in Singleton, through which the callback of
 * RegisterMainUI finds the root for new screens.
 */
#include "battle/MainUIMgr.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "battle/AI.h"
#include "battle/LogText.h"
#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/CodeParts.h"
#include "core/FIFO.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/StaticReset.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Table.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/Typewriter.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "online/LeagueResultUI.h"
#include "shops/CharData.h"
#include "stages/PauseUI.h"
#include "stages/StageData.h"
#include "tables/Char_Db.h"
#include "tables/Config_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

engine::Ref<MainUIMgr> MainUIMgr::Singleton;

namespace {

// Registered during static initialisation, before a HUD exists. The constant only holds the
// result, and Awake mentions it so that it counts as used.
const bool kResetRegistered = engine::StaticReset::Register([] { MainUIMgr::Singleton.Reset(); });

constexpr std::int32_t kRedSeconds = 10;
// Themes numbered from here up are the hard ones: 1003 lights the hard-mode marks in ShowHellMode,
// 3 does not.
constexpr int kHardTheme = 1000;
// Seconds of delay per waiting log line before the table is laid out.
constexpr float kLogLayoutStep = 0.01f;
constexpr float kLogShowSeconds = 7.0f;
constexpr float kBannerSeconds = 3.0f;
constexpr float kDevilTalkDelay = 0.5f;
constexpr float kDevilLineSeconds = 4.0f;
// Conversations are numbered from 1 to this count, so raising it needs texts under the new numbers
// as well.
constexpr int kDevilConversations = 7;
constexpr const char* kLineMgrName = "LineMgr";

// Pads to the width used in the text keys: 7 gives "07", 12 stays "12".
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// An unset or destroyed reference is passed over, so callers hand in widgets without testing them
// first.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* live = object.Get()) live->SetActive(shown);
}

// A null parent or a missing child changes nothing, which lets callers pass the result of a Find
// straight on.
void ShowChild(engine::Transform* parent, const char* name, bool shown) {
  if (!parent) return;
  if (engine::Transform* child = parent->Find(name)) child->GetGameObject().SetActive(shown);
}

void PlayTouch() {
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Touch_01");
}

// False for every mode while there is no stage request, so a true result also proves that
// _StageData can be dereferenced.
bool InMode(StageMode mode) {
  return MainSceneMgr::_StageData && MainSceneMgr::_StageData->_StageMode == mode;
}

// Walks from the director to its _MyChar and on to the Player component, and gives null as soon as
// one link is missing. The walk is repeated on each call, so a replaced character is picked up.
Player* OwnCharacter() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::Transform* own = director ? director->_MyChar.Get() : nullptr;
  return own ? own->GetGameObject().GetComponent<Player>() : nullptr;
}

}  // namespace

void MainUIMgr::Awake() {
  (void)kResetRegistered;
  // Needs only the static stage request and the time scale, not Singleton, so it can run before
  // the HUD is published.
  ShowSpeedUpUI();
  Singleton = this;
  if (engine::Label* late = _LateTimeLabel.Get())
    _LateTimeTweenAlpha = late->GetComponentInParent<engine::TweenAlpha>(true);
}

void MainUIMgr::Start() { UserMgr::LoadTopInfo(); }

void MainUIMgr::OnDestroy() {
  // Clears the reference only while it still points here; a newer HUD that has already run Awake
  // keeps its place.
  if (Singleton.Get() == this) Singleton.Reset();
}

// League, raid and farm leave the speed button as the layout has it. In the other modes the right
// face is chosen before the button is shown.
void MainUIMgr::ShowSpeedUpUI() {
  if (InMode(StageMode::League) || InMode(StageMode::Raid) || InMode(StageMode::MyFarm)) return;
  SetSpeedBtn();
  SetShown(_SpeedUpUI, true);
}

// Hands the own character over to its AI or back to the player. The AI object's activity and
// _CustomMove must stay opposite, or both or neither would steer; the widgets change only after
// the character did.
void MainUIMgr::SetAutoPlayMode(bool sender) {
  Player* player = OwnCharacter();
  AI* ai = player ? player->_AI.Get() : nullptr;
  if (!player || !ai) {
    // The league fighter and the raid party have no own character with an AI of this HUD.
    engine::Log::Info(std::string("Auto-play ") + (sender ? "on" : "off") +
                      " skipped: no own character with an AI");
    return;
  }
  ai->GetGameObject().SetActive(sender);
  player->_CustomMove = !sender;
  player->SetGo(sender);
  SetShown(_AutoPlayUI, sender);
  SetShown(_AutoPlayRunEffect, sender);
}

void MainUIMgr::TouchAutoPlayBtn() {
  const bool on = !MainSceneMgr::_OnAutoPlay;
  SetAutoPlayMode(on);
  // The choice is kept in a static, so it outlives this HUD when the battle scene is loaded again
  // for the next map.
  MainSceneMgr::_OnAutoPlay = on;
  PlayTouch();
}

// Shows the button's "Off" face without touching the character or the stored auto-play choice.
void MainUIMgr::ShowNoAutoPlayBtn() {
  engine::Transform* button = _AutoPlayBtn ? &_AutoPlayBtn->GetTransform() : nullptr;
  ShowChild(button, "On", false);
  ShowChild(button, "Off", true);
}

void MainUIMgr::TouchNoAutoPlayBtn() {
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "No_AutoPlay_01");
}

// The argument names the face that was pressed, not the speed wanted: "1" is the face seen at
// normal speed, so pressing it speeds the game up, and "2" returns it to 1.0. Other text leaves
// the speed alone and only refreshes the faces.
void MainUIMgr::SetGameSpeed(const std::string& sender) {
  if (sender == "1" || sender == "2") {
    const bool up = sender == "1";
    engine::Time::timeScale = up ? kSpeedUp : 1.0f;
    // The static copy has to follow timeScale here, since it is what remains readable as the
    // chosen speed when something else changes the scale.
    MainSceneMgr::_GameSpeed = engine::Time::timeScale;
    MainSceneMgr::_OnGameSpeedUp = up;
  }
  SetSpeedBtn();
}

void MainUIMgr::SetSpeedBtn() {
  engine::GameObject* speed = _SpeedUpUI.Get();
  if (!speed) return;
  SimpleScript::AllHideChildren(speed->GetTransform());
  // The exact comparison works because SetGameSpeed assigns the literal 1.0f for normal speed,
  // with no arithmetic in between.
  ShowChild(&speed->GetTransform(), engine::Time::timeScale == 1.0f ? "1" : "2", true);
}

void MainUIMgr::TouchSpeedUpBtn() {
  const engine::Button* face = engine::Button::Current();
  // Outside a button callback there is no current button; the empty name then keeps the speed as
  // it is.
  SetGameSpeed(face ? face->GetGameObject().Name() : std::string());
  PlayTouch();
}

void MainUIMgr::TouchAttackBtn() {
  if (!_MyPlayer) _MyPlayer = OwnCharacter();
  // Must be raised before the routine starts, because RunAttackBtn ends as soon as it finds the
  // flag down.
  _CheckAttackBtn = true;
  StartRoutine("RunAttackBtn", RunAttackBtn());
}

// Asks for an attack once per frame while the button is held. The player is read anew each time,
// so losing the character skips the attack without ending the loop; TouchUpAttackBtn ends it.
engine::Routine MainUIMgr::RunAttackBtn() {
  while (_CheckAttackBtn) {
    if (Player* player = _MyPlayer.Get()) player->StartAttack();
    co_await engine::NextFrame();
  }
}

void MainUIMgr::TouchUpAttackBtn() { _CheckAttackBtn = false; }

void MainUIMgr::SetPause() {
  // Any fade in play (next map, raid, death) keeps the game from pausing under it.
  for (const engine::Ref<engine::GameObject>& layer : {_EffectUI, _MainUI}) {
    if (!layer) continue;
    for (const FIFO* fade : layer->GetComponentsInChildren<FIFO>(false))
      if (fade && fade->IsActiveAndEnabled()) return;
  }
  if (!_MainUI) return;
  SimpleScript::MakeObjectWithParent(InMode(StageMode::Raid) ? PauseUI::kRaidPath : PauseUI::kPath,
                                     _MainUI.Get());
}

void MainUIMgr::TouchTalkBtn() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::GameObject* target = director ? director->_TalkTarget.Get() : nullptr;
  // Talking is tied to the target's object name: only "FarmNPC" opens the farm screen, and another
  // target is ignored.
  if (!target || target->Name() != "FarmNPC") return;
  SimpleScript::MakeObjectWithParent(kFarmMgrPath, MyUtil::GetMainUI());
}

// Child "1" is the face with somebody to talk to, "0" the one without; exactly one of the two is
// switched on.
void MainUIMgr::SetTalkUI() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  const bool target = director && director->_TalkTarget;
  engine::Transform* talk = GetTransform().Find("TalkUI");
  ShowChild(talk, "0", !target);
  ShowChild(talk, "1", target);
}

void MainUIMgr::SetMyFarmUI() {
  for (const auto& hidden : _HideUIInMyFarm) SetShown(hidden, false);
  // The parent has to be active for either face to be seen, so it is switched on before SetTalkUI
  // picks one.
  if (engine::Transform* talk = GetTransform().Find("TalkUI")) talk->GetGameObject().SetActive(true);
  SetTalkUI();
}

// Shows the equipped weapon on the attack button, or the "None" face when there is no character,
// no weapon, no item found for its id or no icon widget.
void MainUIMgr::SetAttackBtnItemIcon() {
  engine::Transform* button = _AttackBtn.Get();
  if (!button) return;
  const Player* player = OwnCharacter();
  std::shared_ptr<ItemData> weapon;
  if (player && player->_CharData) {
    for (const auto& equipped : player->_CharData->_Equip_Item) {
      if (!equipped || equipped->_ItemType != MyItemType::Weapon) continue;
      weapon = MyUtil::GetItemDataWithUniqueID(equipped->_UniqueId);
      // The first equipped weapon decides, even if the lookup by its unique id found nothing.
      break;
    }
  }
  engine::Transform* iconObject = button->Find("ItemIcon");
  ItemIcon* icon = iconObject ? iconObject->GetGameObject().GetComponentInChildren<ItemIcon>(true) : nullptr;
  const bool shown = weapon && icon;
  ShowChild(button, "ItemIcon", shown);
  ShowChild(button, "None", !shown);
  if (!shown) return;
  icon->SetItemIconWithItemData(MyItemIconType::Sprite, weapon);
  icon->HideBuffSprite();
  icon->HideItemBackGround();
  icon->HideUnique();
  icon->HideEnchantCount();
  icon->HideAdditivePassiveIcon();
}

void MainUIMgr::HidePotionUI() { SetShown(_PotionUI, false); }

// The player stored here feeds the attack button and the experience display. The HP bar does not
// use it and asks for the own character itself.
void MainUIMgr::SetMyPlayer(Player* MyPlayer) { _MyPlayer = MyPlayer; }

void MainUIMgr::ShowClearUI() {
  if (_MainUI && ScreenCheck::TemplateReady(kStageClearPath, "MainUIMgr: stage clear"))
    SimpleScript::MakeObjectWithParent(kStageClearPath, _MainUI.Get());
  // Started whether or not the clear screen could be made, so the party is stopped in both cases.
  StartRoutine("PlayerMoveStop", PlayerMoveStop());
}

// Stops the whole party one frame later. The director is looked up after the wait, since it may
// have gone by then, and destroyed units are skipped.
engine::Routine MainUIMgr::PlayerMoveStop() {
  co_await engine::NextFrame();
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director) co_return;
  for (const engine::Ref<Player>& unit : director->_PlayerList) {
    if (!unit) continue;
    unit->SetGo(false);
    unit->_AtkStop = true;
  }
}

void MainUIMgr::Update() {
  const MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::Label* late = _LateTimeLabel.Get();
  if (!director || !late) return;
  // The text is rebuilt only when the second changes, not on each frame.
  if (director->_LateSec != shownLateSec_) {
    shownLateSec_ = director->_LateSec;
    late->SetText(SimpleScript::ConvertToTime(shownLateSec_));
    // Red for good from ten seconds left: a new map makes a new HUD.
    if (shownLateSec_ <= kRedSeconds) late->SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  }
  // The Enabled test keeps the blink from being switched on again in each frame after the clear.
  if (director->_MapClear)
    if (engine::TweenAlpha* blink = _LateTimeTweenAlpha.Get(); blink && !blink->Enabled())
      blink->SetEnabled(true);
}

// Restarting replaces the running loop, so one routine follows the HP. Call it again when the own
// character or its maximum HP changes, because ShowMyHp reads both once at its start.
void MainUIMgr::SetMyHpUI() { RestartRoutine("ShowMyHp", ShowMyHp()); }

// Follows the own character's HP until the character or its record is gone. The bar and label are
// held as references because they are used after waits; the raw widget pointers are used only
// before the first one.
engine::Routine MainUIMgr::ShowMyHp() {
  engine::Ref<Player> player = OwnCharacter();
  engine::GameObject* widget = _MyHpUI.Get();
  if (!player || !player->_CharData || !widget) co_return;
  engine::Ref<engine::ProgressBar> bar = widget->GetComponent<engine::ProgressBar>();
  engine::Transform* labelObject = widget->GetTransform().Find("HP");
  engine::Ref<engine::Label> label =
      labelObject ? labelObject->GetGameObject().GetComponent<engine::Label>() : nullptr;
  const int maxHp = MyUtil::GetMaxHP(*player->_CharData);
  // No ordinary HP value equals -1, so the first pass writes the widgets even when the HP is 0.
  int shown = -1;
  while (player && player->_CharData) {
    const int hp = player->_CharData->_HP;
    if (hp != shown) {
      shown = hp;
      if (label) label->SetText(engine::Format::N0(hp));
      // 30 HP of 120 fills the bar to 0.25; a maximum of 0 gives an empty bar instead of a
      // division by zero.
      if (bar) bar->SetValue(maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f);
    }
    co_await engine::NextFrame();
  }
}

// Finds the widgets on first use, then shows level and experience of the player in _MyPlayer.
// Until SetMyPlayer or an attack press has stored one, the display keeps its old content.
void MainUIMgr::ReloadCharExp() {
  if (engine::GameObject* exp = _ExpUIObj.Get(); exp && !_CurrentLvLabel) {
    const auto labelOf = [exp](const char* name) -> engine::Label* {
      engine::Transform* child = exp->GetTransform().Find(name);
      return child ? child->GetGameObject().GetComponent<engine::Label>() : nullptr;
    };
    _CurrentLvLabel = labelOf("Lv");
    _ExpPercentLabel = labelOf("Percent");
    if (engine::Transform* progress = exp->GetTransform().Find("Progress"))
      _ExpProgress = progress->GetGameObject().GetComponent<engine::ProgressBar>();
  }
  const Player* player = _MyPlayer.Get();
  const CharData* record = player ? player->_CharData.get() : nullptr;
  if (!record) return;
  if (_CurrentLvLabel) _CurrentLvLabel->SetText("Lv." + std::to_string(record->_Level));
  // The need of this character's own level: the hero in play may not be the record's current one.
  // Past the table's last level there is no need left: the bar shows full.
  const Char_DbRow* row = TableRegistry::_Char_DB->FindRow(record->GetCharDBCode());
  const int need = row ? row->_MaxExp : 0;
  // 45 of 60 gives 0.75 and "75%". The percentage is rounded down, so 199 of 200 reads "99%" and
  // 100 appears only with a full bar.
  const float value =
      need > 0 ? std::clamp(static_cast<float>(record->_Exp) / static_cast<float>(need), 0.0f, 1.0f) : 1.0f;
  if (_ExpProgress) _ExpProgress->SetValue(value);
  if (_ExpPercentLabel)
    _ExpPercentLabel->SetText(std::to_string(static_cast<int>(std::floor(value * 100.0f))) + "%");
}

void MainUIMgr::ReloadMonsterCount() {
  const MainSceneMgr* director = MainSceneMgr::Singleton();
  // The number is the length of the director's list, so a monster counts until its entry is taken
  // out.
  if (_MonsterCountLabel && director)
    _MonsterCountLabel->SetText(engine::Format::N0(static_cast<std::int64_t>(director->_MonsterList.size())));
}

void MainUIMgr::ShowCombo() {
  engine::GameObject* combo = _ComboUI.Get();
  const MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!combo || !director) return;
  // Switching the object off and on restarts what plays on activation, so each hit replays the
  // effect even while the last one is still showing.
  combo->SetActive(false);
  combo->SetActive(true);
  if (!_ComboLabel) _ComboLabel = combo->GetComponentInChildren<engine::Label>(true);
  if (_ComboLabel) _ComboLabel->SetText(engine::Format::N0(director->_UserCombo) + " Combo");
}

// Fills title and name by stage mode, treating a missing stage request as adventure. Dungeon,
// infinity and league leave both labels untouched; ShowDungeonFloor writes a floor in their place.
void MainUIMgr::ShowStageName(const std::string& StageCode) {
  const StageMode mode =
      MainSceneMgr::_StageData ? MainSceneMgr::_StageData->_StageMode : StageMode::Adventure;
  const std::vector<std::string_view> parts = CodeParts::Split(StageCode);
  const auto setTitle = [this](const std::string& text) {
    if (_StageTitleLabel) _StageTitleLabel->SetText(text);
  };
  const auto setName = [this](const std::string& text) {
    if (_StageNameLabel) _StageNameLabel->SetText(text);
  };
  switch (mode) {
    case StageMode::Adventure: {
      if (parts.size() >= 3) {
        int theme = 0;
        // Only the last digit of the theme is shown: parts "X", "1003" and "5" give the title "X
        // 3-5". If the second part is not a number, the title stays as it was.
        if (CodeParts::ReadNumber(parts[1], theme))
          setTitle(std::string(parts[0]) + " " + std::to_string(theme % 10) + "-" + std::string(parts[2]));
      }
      setName(StageCode.empty() ? std::string() : MyUtil::GetStageName(StageCode));
      break;
    }
    case StageMode::Delivery:
      setTitle(MyUtil::GetLocalizeTextWithKey("Delivery_Alert_04"));
      setName(StageCode.empty() ? std::string() : MyUtil::GetStageName(StageCode));
      break;
    case StageMode::MyFarm:
      setTitle("");
      setName(MyUtil::GetLocalizeTextWithKey("MyFarm_01"));
      break;
    case StageMode::Raid:
      setTitle("");
      setName("");
      break;
    case StageMode::Dungeon:
    case StageMode::Infinity:
    case StageMode::League: break;
  }
}

void MainUIMgr::ShowDungeonFloor(int DungeonFloor) {
  if (_StageTitleLabel) _StageTitleLabel->SetText("");
  if (_StageNameLabel)
    _StageNameLabel->SetText(MyUtil::GetLocalizeTextWithKey("DungeonFloor_01") + "[ff3333] " +
                             engine::Format::N0(DungeonFloor) + "F");
}

void MainUIMgr::ShowHellMode() {
  if (!InMode(StageMode::Adventure) || MainSceneMgr::_StageData->_StageCodeList.empty()) return;
  const std::vector<std::string_view> parts =
      CodeParts::Split(MainSceneMgr::_StageData->_StageCodeList.front());
  int theme = 0;
  // The size test comes first because parts[1] may not exist. A theme that cannot be read counts
  // as not hard.
  if (parts.size() < 2 || !CodeParts::ReadNumber(parts[1], theme) || theme < kHardTheme) return;
  SetShown(_StageHardModeInfoObj, true);
  SetShown(_FireObj, true);
}

void MainUIMgr::ShowBuffValue() {
  engine::GameObject* grid = _BuffIconGrid.Get();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (!grid || !config) return;
  const std::vector<engine::Transform*> icons = grid->GetTransform().Children();
  // More icons than values: the extra icons keep what they show.
  const std::size_t count = std::min(icons.size(), config->_StageBuffValue.size());
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform* value = icons[i]->Find("Value");
    if (auto* label = value ? value->GetGameObject().GetComponent<engine::Label>() : nullptr)
      label->SetText(std::to_string(config->_StageBuffValue[i]) + "%");
  }
}

void MainUIMgr::ShowLog(MyLogType LogType, const std::string& Text) {
  StartRoutine("StartLog", StartLog(LogType, Text));
}

// The text is taken by value, since the routine runs on after the caller's string may be gone.
engine::Routine MainUIMgr::StartLog(MyLogType LogType, std::string Text) {
  engine::GameObject* panel = _MyLogUI.Get();
  if (!panel) co_return;
  if (!_LogTable) {
    _LogTA = panel->GetComponent<engine::TweenAlpha>();
    _LogTable = panel->GetComponentInChildren<engine::Table>(true);
    if (_LogTable) _LogGridObj = &_LogTable->GetGameObject();
  }
  panel->SetActive(true);
  // The fade-in plays only when the panel was hidden; further lines join the open panel without
  // making it flash.
  if (!_LogUIOn) {
    if (engine::TweenAlpha* fade = _LogTA.Get()) {
      fade->ResetToBeginning();
      fade->PlayForward();
    }
    _LogUIOn = true;
  }
  if (engine::GameObject* line = SimpleScript::MakeObjectWithParent(LogText::kPath, _LogGridObj.Get())) {
    ++_LogCount;
    if (auto* log = line->GetComponent<LogText>()) log->SetLogText(LogType, Text);
    // The newest line becomes the first child, so LogLines returns the newest text first.
    line->GetTransform().SetAsFirstSibling();
  }
  // Gives new lines time to settle before the table is laid out, longer in a burst: with three
  // lines counted the wait is 0.03 seconds. The count starts again at 0 after the layout.
  co_await engine::WaitSeconds(static_cast<float>(_LogCount) * kLogLayoutStep);
  if (engine::Table* table = _LogTable.Get()) table->Reposition();
  // Each new line restarts the hide timer, so the panel closes seven seconds after the last one.
  RestartRoutine("LogUIHide", LogUIHide());
  _LogCount = 0;
}

engine::Routine MainUIMgr::LogUIHide() {
  co_await engine::WaitSeconds(kLogShowSeconds);
  const MainSceneMgr* director = MainSceneMgr::Singleton();
  // After the map clear the panel stays open, which keeps the clear countdown in the log readable.
  if (director && director->_MapClear) co_return;
  _LogUIOn = false;
  SetShown(_MyLogUI, false);
}

std::vector<std::string> MainUIMgr::LogLines() const {
  std::vector<std::string> lines;
  const engine::GameObject* grid = _LogGridObj.Get();
  if (!grid) return lines;
  for (engine::Transform* child : grid->GetTransform().Children())
    if (const LogText* log = child->GetGameObject().GetComponent<LogText>(); log && log->_TextLabel)
      lines.push_back(log->_TextLabel->Text());
  return lines;
}

engine::Routine MainUIMgr::ShowNextWaveUI() { return ShowBanner(_NexeWaveUI); }
engine::Routine MainUIMgr::ShowWarningUI() { return ShowBanner(_WarningUI); }
engine::Routine MainUIMgr::ShowRaidWarningUI() { return ShowBanner(_RaidWarningUI); }

// Shows a banner for three seconds, then fades it out, or switches it off if it has no fade. The
// reference is tested after both waits because the banner can be destroyed meanwhile.
engine::Routine MainUIMgr::ShowBanner(engine::Ref<engine::GameObject> banner) {
  co_await engine::NextFrame();
  if (!banner) co_return;
  banner->SetActive(true);
  co_await engine::WaitSeconds(kBannerSeconds);
  if (!banner) co_return;
  if (auto* fade = banner->GetComponent<engine::TweenAlpha>()) {
    fade->ResetToBeginning();
    fade->SetEnabled(true);
    fade->PlayForward();
  } else {
    banner->SetActive(false);
  }
}

// Plays one random conversation, a line every four seconds. The number of lines is not stored
// anywhere: the texts must be numbered without gaps, as the first missing key ends the talk.
engine::Routine MainUIMgr::ShowDevilTalk() {
  co_await engine::WaitSeconds(kDevilTalkDelay);
  engine::Ref<engine::GameObject> box = _DevilTalkUI;
  if (!box) co_return;
  box->SetActive(true);
  engine::Transform* talk = box->GetTransform().Find("UI/Talk");
  engine::Ref<engine::Label> label = talk ? talk->GetGameObject().GetComponent<engine::Label>() : nullptr;
  engine::Ref<engine::Typewriter> typing =
      talk ? talk->GetGameObject().GetComponent<engine::Typewriter>() : nullptr;
  const int conversation = engine::Random::RangeInclusive(1, kDevilConversations);
  for (int line = 1;; ++line) {
    // Conversation 3 starts with the key "Devil_Stage_Talk_03_01", followed by
    // "Devil_Stage_Talk_03_02".
    const std::string key = "Devil_Stage_Talk_" + TwoDigits(conversation) + "_" + TwoDigits(line);
    if (!box) co_return;
    if (!MyUtil::CheckLocalizeText(key)) {
      engine::Transform* slide = box->GetTransform().Find("UI");
      if (auto* tween = slide ? slide->GetGameObject().GetComponent<engine::TweenPosition>() : nullptr)
        tween->PlayReverse();
      co_return;
    }
    if (label) label->SetText(MyUtil::GetLocalizeTextWithKey(key));
    if (typing) typing->ResetToBeginning();
    co_await engine::WaitSeconds(kDevilLineSeconds);
  }
}

void MainUIMgr::ShowZipjoonUI() {
  engine::GameObject* banner = _ZipzoogUI.Get();
  if (!banner) return;
  banner->SetActive(false);
  banner->SetActive(true);
}

void MainUIMgr::ShowDamageScreenEffect() {
  engine::GameObject* flash = _DamageUI.Get();
  if (!flash) return;
  flash->SetActive(false);
  flash->SetActive(true);
}

void MainUIMgr::ShowLetterBox() {
  for (const auto& hidden : _HideInLatterBoxUI) SetShown(hidden, false);
  SetShown(_LetterBoxUI, true);
}

void MainUIMgr::SetRaidUI() {
  for (const auto& hidden : _HideUIInRaid) SetShown(hidden, false);
  SetShown(_FireObj, true);
}

void MainUIMgr::SetPvpUI() {
  for (const auto& hidden : _HideUIInPvp) SetShown(hidden, false);
  SetShown(_FireObj, true);
  // The item slots stay visible only in a match with _IsItemMode set, or when there is no stage
  // request to ask.
  if (MainSceneMgr::_StageData && !MainSceneMgr::_StageData->_IsItemMode)
    for (const auto& slot : _UseItemUI) SetShown(slot, false);
}

void MainUIMgr::ShowLeagueLoading() {
  // The object is remembered so that HideLeagueLoading can switch it off; hiding does not destroy
  // it.
  _LeagueLoadingObj = SimpleScript::MakeObjectWithParent(kLeagueLoadingPath, MyUtil::GetMainUI());
}

void MainUIMgr::HideLeagueLoading() { SetShown(_LeagueLoadingObj, false); }

void MainUIMgr::ShowLeagueResult(const std::string& sender) {
  const MainSceneMgr* director = MainSceneMgr::Singleton();
  // The opponent's stand-by unit loses its move speed before the template check, so it is halted
  // even if the result screen cannot be made.
  if (engine::GameObject* ghost = director ? director->_DummyPlayer.Get() : nullptr)
    if (Player* unit = ghost->GetComponent<Player>(); unit && unit->_CharData)
      unit->_CharData->_PassiveData._MoveSpeed = 0.0f;
  if (!ScreenCheck::TemplateReady(LeagueResultUI::kPath, "MainUIMgr: league result")) return;
  engine::GameObject* screen = SimpleScript::MakeObjectWithParent(LeagueResultUI::kPath, MyUtil::GetMainUI());
  if (auto* result = screen ? screen->GetComponent<LeagueResultUI>() : nullptr) result->SetResult(sender);
}

void MainUIMgr::ShowLine(engine::Transform& To, engine::Transform& From) {
  if (!_LineRenderer)
    if (engine::GameObject* owner = engine::GameObject::Find(kLineMgrName))
      _LineRenderer = owner->GetComponent<engine::LineRenderer>();
  // Raised before the routine starts, or AutoSetLine would switch the line off in its first pass.
  // The old routine is stopped so that two do not pull the line between different targets.
  _SetLine = true;
  StopRoutine("AutoSetLine");
  StartRoutine("AutoSetLine", AutoSetLine(&To, &From));
}

// Only lowers the flag; the running AutoSetLine sees it on its next pass and switches the renderer
// off.
void MainUIMgr::HideLine() { _SetLine = false; }

// Keeps the line attached to both transforms frame by frame, and ends with the line off once it is
// hidden or either end is destroyed.
engine::Routine MainUIMgr::AutoSetLine(engine::Ref<engine::Transform> To,
                                       engine::Ref<engine::Transform> From) {
  engine::Ref<engine::LineRenderer> line = _LineRenderer;
  if (!line) co_return;
  line->SetEnabled(true);
  for (;;) {
    if (!line) co_return;
    if (!_SetLine || !To || !From) {
      line->SetEnabled(false);
      co_return;
    }
    // Indices 0 and 1 must exist before they are written; a renderer that already has more points
    // keeps them.
    if (line->PositionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(1, To->Position());
    line->SetPosition(0, From->Position());
    co_await engine::NextFrame();
  }
}

void MainUIMgr::RegisterMainUI() {
  // The callback reads Singleton when it is called, so one registration serves later HUDs too. An
  // empty optional means no HUD is loaded, while a HUD without a root still answers, with null.
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::MainUIMgr, []() -> std::optional<engine::GameObject*> {
    if (!Singleton) return std::nullopt;
    return Singleton->_MainUI.Get();
  });
}

}  // namespace qv
