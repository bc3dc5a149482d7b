/*
 * Shows one stage in the stage list and starts it when touched. SetStageCode comes first: it finds
 * the owning list, loads the stage's data and reads from the user record whether the stage is
 * open, new or a delivery target. ShowStageLevel then works out the danger gauge, which the entry
 * routine later uses to decide on a warning. A touch leads to a sweep, a delivery run or the
 * normal entry with its dialogs; both kinds of run put their request in MainSceneMgr::_StageData
 * and load the next scene.
 */
#include "stages/StageSlot.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "core/AlertType.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "meta/MyQuestCode.h"
#include "online/LobbyMainUI.h"
#include "shops/CharData.h"
#include "stages/AutoPlayUI.h"
#include "stages/CheckLoopPlay.h"
#include "stages/NextMapMgr.h"
#include "stages/StageListUI.h"
#include "stages/WarningStageUI.h"
#include "tables/Config_Db.h"
#include "tables/Delivery_Db.h"
#include "tables/Monster_Db.h"
#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// Base for the slot's layers: background 10, theme art 11, button 12, texts and gauge back 13,
// gauge fill and "New" mark 14, lock 16. The lock must keep the highest number to cover the rest.
constexpr int kDepth = 10;

QVUserData* Record() {
  UserMgr* owner = UserMgr::Singleton.Get();
  return owner != nullptr ? &owner->_QVUserData : nullptr;
}

// A missing object or child is skipped quietly, so callers can switch parts on and off without
// checking that the template has them.
void Show(const engine::Ref<engine::GameObject>& object, std::string_view child, bool on) {
  engine::GameObject* parent = object.Get();
  engine::Transform* found = parent != nullptr ? parent->GetTransform().Find(child) : nullptr;
  if (found != nullptr) found->GetGameObject().SetActive(on);
}

// The n-th "_" part of a stage code as a number; 0 when it is missing or not a number.
int CodePart(std::string_view code, int part) {
  // Each turn drops one part with its underscore. For "Stage_101_3_1", part 1 leaves "101_3_1" and
  // reads 101, while part 2 leaves "3_1" and reads 3.
  for (int i = 0; i < part; ++i) {
    const std::size_t cut = code.find('_');
    if (cut == std::string_view::npos) return 0;
    code.remove_prefix(cut + 1);
  }
  int value = 0;
  const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
  // The number must fill its whole part, so "12a" gives 0, as does a value too large for an int.
  // The end test comes before *end is read, because the view may stop there.
  return error == std::errc{} && (end == code.data() + code.size() || *end == '_') ? value : 0;
}

// The lobby's screen root, else the blacksmith area's, else the scene's.
engine::GameObject* SweepParent() {
  if (auto lobby = MyUtil::GetMainUI(MyUtil::MainUIOwner::LobbyMainUI)) return *lobby;
  if (auto smith = MyUtil::GetMainUI(MyUtil::MainUIOwner::BlackSmithUI)) return *smith;
  return MyUtil::GetMainUI();
}

// The dialog is still open and its cancel button was pressed.
template <class Dialog>
bool Cancelled(const engine::Ref<Dialog>& dialog) {
  return dialog.Get() != nullptr && dialog->_isCancel;
}

}  // namespace

int StageSlot::ThemeOf(std::string_view stageCode) { return CodePart(stageCode, 1); }
int StageSlot::StageOf(std::string_view stageCode) { return CodePart(stageCode, 2); }

// The gauge is full once the monsters reach 60 percent of the hero's battle points: 300 against
// 1000 gives 0.3 / 0.6 = 0.5, and 600 or more gives 1. Weak monsters still show 0.1. A hero
// without points counts as full danger, which also avoids dividing by zero.
float StageSlot::GaugeValue(int monsterPoint, int heroPoint) {
  if (heroPoint <= 0) return 1.0f;
  const float ratio = static_cast<float>(monsterPoint) / static_cast<float>(heroPoint) / 0.6f;
  return std::max(std::min(ratio, 1.0f), 0.1f);
}

// Averages over wave entries, not over kinds of monster, so one listed three times weighs three
// times. Entries without a known monster count neither in the sums nor in the divisor. When
// nothing can be counted it returns false and leaves atk and def as they were.
bool StageSlot::AverageMonster(const std::vector<std::string>& mapCodes, int& atk, int& def) {
  std::vector<std::pair<std::string_view, int>> entries;
  std::vector<const Stage_DbRow*> rows;
  for (const std::string& map : mapCodes)
    if (const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(map)) rows.push_back(row);
  // Each entry is paired with the level of its own map, since the maps of one stage can differ in
  // _Mob_Lv. The views point into the rows' strings and are used only within this call.
  for (const Stage_DbRow* row : rows)
    for (const std::string& entry : row->_Wave1_Mob_List) entries.emplace_back(entry, row->_Mob_Lv);
  for (const Stage_DbRow* row : rows)
    for (const std::string& entry : row->_Wave2_Mob_List) entries.emplace_back(entry, row->_Mob_Lv);
  // The sums are 64 bits wide so that many large stats can't overflow before the division, which
  // drops the fraction: a sum of 31 over 3 monsters gives 10.
  std::int64_t atkSum = 0;
  std::int64_t defSum = 0;
  std::int64_t count = 0;
  for (const auto& [entry, level] : entries) {
    const std::string_view code = MyUtil::GetMobCodeOfWaveEntry(entry);
    if (code.empty()) continue;
    const Monster_DbRow* mob = TableRegistry::_Monster_DB->FindRow(code);
    if (mob == nullptr) {
      engine::Log::Warning("StageSlot: the wave entry " + std::string(entry) +
                           " names no monster; the danger gauge skips it");
      continue;
    }
    const MyUtil::MonsterStats stats = MyUtil::GetMonsterDangerStats(*mob, level);
    atkSum += stats.atk;
    defSum += stats.def;
    ++count;
  }
  if (count == 0) return false;
  atk = static_cast<int>(atkSum / count);
  def = static_cast<int>(defSum / count);
  return true;
}

float StageSlot::StageGauge(const std::vector<std::string>& mapCodes) {
  int atk = 0;
  int def = 0;
  // Waves without monsters hold no danger.
  if (!AverageMonster(mapCodes, atk, def)) return 0.1f;
  // Putting the averages into a CharData lets monsters and hero go through the same
  // ConvertBattlePoint, which makes the two numbers comparable. Only attack and defence are set.
  // Without a current hero the points are 0 and the gauge becomes full.
  CharData monster;
  monster._PassiveData._ATK = atk;
  monster._PassiveData._DEF = def;
  const std::shared_ptr<CharData> hero = MyUtil::GetCurrentCharData();
  const int heroPoint = hero ? MyUtil::ConvertBattlePoint(*hero) : 0;
  return GaugeValue(MyUtil::ConvertBattlePoint(monster), heroPoint);
}

// Only easy themes, numbered below 100, can warn; a gauge exactly at kWarningGauge already does.
bool StageSlot::NeedsWarning(int theme, StageType type, float gauge) {
  return theme < StageListUI::kNormalOffset && type == StageType::Normal && gauge >= kWarningGauge;
}

void StageSlot::SetStageCode(std::string StageCode) {
  // The slot must already sit under the list when this runs, or list_ stays empty and the touch
  // handling goes on without the list's options and shared entry lock.
  list_ = GetComponentInParent<StageListUI>(true);
  _StageCode = std::move(StageCode);
  _gameObject().SetName(_StageCode);
  _StageData = MyUtil::GetNewStageData(_StageCode);
  ShowOpenState();
  // The last digit drops the difficulty offset: themes 1, 101 and 1001 are all labelled 1, so
  // "Stage_101_3_1" reads "1-3". The art below uses the same digit to choose the child with that
  // name.
  const int theme = ThemeOf(_StageCode);
  if (engine::Label* code = _StageCodeName.Get())
    code->SetText(std::to_string(theme % 10) + "-" + std::to_string(StageOf(_StageCode)));
  if (engine::Label* name = _StageName.Get()) name->SetText(MyUtil::GetStageName(_StageCode));
  if (engine::Label* exp = _ExpLabel.Get())
    exp->SetText("EXP + " + engine::Format::N0(_StageData->_RewardExp));
  if (engine::Label* bp = _BPLabel.Get()) bp->SetText(engine::Format::N0(_StageData->_Reward_BP));
  if (engine::GameObject* art = _Theme.Get()) {
    for (engine::Transform* child : art->GetTransform().Children())
      child->GetGameObject().SetActive(child->GetGameObject().Name() == std::to_string(theme % 10));
  }
}

void StageSlot::ShowOpenState() {
  const QVUserData* record = Record();
  // The later flags depend on this one: a locked stage is neither new nor a delivery target. An
  // open stage also implies a record, which is why the mission loop can use it unchecked.
  _isOpen = record != nullptr && SimpleScript::FindList(record->_OpenStageList, _StageCode);
  _isNewStage = _isOpen && SimpleScript::FindList(record->_NewStageCodeList, _StageCode);
  // Cleared first so that a repeated call doesn't keep a mission that has since gone. The first
  // accepted mission with this stage code wins.
  _isDeliveryStage = false;
  _DeliveryData.reset();
  if (_isOpen) {
    for (const std::shared_ptr<DeliveryData>& mission : record->_MyDeliveryData._DeliveryList) {
      if (mission && mission->_Accept && mission->_StageCode == _StageCode) {
        _isDeliveryStage = true;
        _DeliveryData = mission;
        break;
      }
    }
  }
  if (engine::GameObject* lock = _Lock.Get()) lock->SetActive(!_isOpen);
  if (engine::Button* button = _Btn.Get()) button->SetIsEnabled(_isOpen);
  if (engine::Label* code = _StageCodeName.Get()) {
    // The delivery mark takes precedence over "New", but _isNewStage itself stays set.
    if (engine::Transform* mark = code->GetTransform().Find("New"))
      mark->GetGameObject().SetActive(_isNewStage && !_isDeliveryStage);
  }
  Show(_NormalUI, "Delivery", _isDeliveryStage);
  if (_isDeliveryStage) {
    Show(_NormalUI, "Story", false);
    Show(_NormalUI, "Level", false);
  }
}

// Needs SetStageCode to have run, because it reads the stage code, the open flag and the stage
// data. It stores the gauge for IE_Enter even when the bar can't be found.
void StageSlot::ShowStageLevel() {
  engine::GameObject* normal = _NormalUI.Get();
  engine::Transform* bar = normal != nullptr ? normal->GetTransform().Find("Level/Level_Progress") : nullptr;
  // Hard stages show a label in place of the gauge. Skipping the calculation leaves gauge_ as it
  // was, which doesn't matter to the entry since NeedsWarning rejects these themes before looking
  // at the gauge.
  if (ThemeOf(_StageCode) >= StageListUI::kHardOffset) {
    Show(_NormalUI, "Level", false);
    Show(_NormalUI, "HardMode", true);
    return;
  }
  Show(_NormalUI, "HardMode", false);
  gauge_ = _isOpen && _StageData ? StageGauge(_StageData->_StageCodeList) : 0.0f;
  if (engine::ProgressBar* progress =
          bar != nullptr ? bar->GetGameObject().GetComponent<engine::ProgressBar>() : nullptr)
    progress->SetValue(gauge_);
}

void StageSlot::TouchBtn() {
  if (!_isOpen) return;
  StageListUI* list = list_.Get();
  // Checked before the choice of entry, so while one slot waits on a dialog, no other slot can
  // open a sweep or start a delivery run.
  if (list != nullptr && list->EntryRunning()) return;
  if (list != nullptr && list->_UseAutoPlayKey) {
    if (_isDeliveryStage || _StageType == StageType::Infinity) {
      MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_10");
      return;
    }
    StartSweep();
    return;
  }
  if (_isDeliveryStage) {
    EnterDelivery();
    return;
  }
  // The list keeps the handle, which is how the other slots see a running entry. A slot without a
  // list can only guard against its own second touch, through the routine's name.
  if (list != nullptr) {
    list->SetEntry(StartRoutine("IE_Enter", IE_Enter()));
  } else if (!IsRoutineRunning("IE_Enter")) {
    StartRoutine("IE_Enter", IE_Enter());
  }
}

// Needs at least one ticket in the inventory and a stage that is no longer new. The ticket is only
// checked here, not taken.
void StageSlot::StartSweep() {
  if (MyUtil::GetItemCountFromInventory(kSweepTicket) <= 0) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "더 이상 소탕권이 없습니다.");
    return;
  }
  if (_isNewStage) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "AutoPlayErr_01");
    return;
  }
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(AutoPlayUI::kPath, SweepParent());
  auto* sweep = made != nullptr ? made->GetComponent<AutoPlayUI>() : nullptr;
  if (sweep == nullptr) return;
  sweep->SetStageCode(_StageCode);
  // Reached only once the sweep screen exists, so a refused start adds nothing to the achievement
  // or the quest.
  MyUtil::AddAchievementValue("Achievement_12");
  MyUtil::CheckQuestCode(MyQuestCode::Clear_Stage_01);
}

void StageSlot::EnterDelivery() {
  if (!_DeliveryData) return;
  // The delivery mode, mission and gimmick go on a request obtained here, not on the slot's
  // _StageData, which the normal entry uses.
  std::shared_ptr<StageData> request = MyUtil::GetNewStageData(_DeliveryData->_StageCode);
  request->_StageMode = StageMode::Delivery;
  request->_DeliveryData = _DeliveryData;
  const Delivery_DbRow* row =
      TableRegistry::_Delivery_DB->GetRow("Delivery_Lv_" + std::to_string(_DeliveryData->_Level));
  // Two rolls: the first decides whether there is a gimmick, the second splits the kinds evenly. A
  // _Gimmick_Percent of 20 gives each kind 10 percent. Without a row the run starts with no
  // gimmick.
  if (row != nullptr && SimpleScript::CheckProbability(static_cast<float>(row->_Gimmick_Percent))) {
    request->_GimmickType =
        SimpleScript::CheckProbability(50) ? MyGimmickType::LineMonster : MyGimmickType::Gashi;
  }
  // The request must be in place before the scene load, as this static field carries it across.
  MainSceneMgr::_StageData = request;
  MyUtil::ReloadCharStat();
  engine::SceneManager::LoadScene(NextMapMgr::kSceneName);
}

// Asks up to two questions in turn, each waiting frame by frame. A dialog that disappears without
// _isCancel means go on; _isCancel ends the routine before anything is saved or loaded. A dialog
// that couldn't be made counts as agreed, because its reference is empty from the start.
engine::Routine StageSlot::IE_Enter() {
  const int theme = ThemeOf(_StageCode);
  if (NeedsWarning(theme, _StageType, gauge_)) {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(WarningStageUI::kPath, MyUtil::GetMainUI());
    engine::Ref<WarningStageUI> warning = made != nullptr ? made->GetComponent<WarningStageUI>() : nullptr;
    while (warning.Get() != nullptr && !warning->_isCancel) co_await engine::NextFrame{};
    if (Cancelled(warning)) {
      // Cancelling only sets the flag and leaves the dialog on screen, so it is removed here.
      engine::Destroy(&warning->GetGameObject());
      co_return;
    }
  }
  // Loop play is offered only for normal stages that are no longer new; a new stage goes from the
  // warning straight to Enter.
  if (!_isNewStage && _StageType == StageType::Normal) {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(CheckLoopPlay::kPath, MyUtil::GetMainUI());
    engine::Ref<CheckLoopPlay> offer = made != nullptr ? made->GetComponent<CheckLoopPlay>() : nullptr;
    while (offer.Get() != nullptr && !offer->_isCancel) co_await engine::NextFrame{};
    if (Cancelled(offer)) {
      engine::Destroy(&offer->GetGameObject());
      co_return;
    }
  }
  Enter();
}

void StageSlot::Enter() {
  QVUserData* record = Record();
  const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(_StageCode);
  StageListUI* list = list_.Get();
  // With the story option on, the stage's event code leaves the record's list. This has to happen
  // before SaveUserData below, or the saved record would still hold it.
  if (record != nullptr && row != nullptr && list != nullptr && list->_CheckViewStory &&
      !row->_Event_Code.empty())
    std::erase(record->_EventCodeList, row->_Event_Code);
  // A new or non-normal stage leaves the remembered code unchanged.
  if (!_isNewStage && _StageType == StageType::Normal) StageListUI::_LastSelectStageCode = _StageCode;
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
  MyUtil::ReloadCharStat();
  MainSceneMgr::_StageData = _StageData;
  engine::SceneManager::LoadScene(NextMapMgr::kSceneName);
}

// Builds the slot hidden or blank where its content depends on the stage; SetStageCode and
// ShowStageLevel fill it in. Child names are part of the contract: "New", "Level/Level_Progress",
// "HardMode", "Delivery" and "Story" are looked up by name, so renaming one here quietly disables
// its display.
void StageSlot::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("StageSlot");
    auto& slot = root.AddComponent<StageSlot>();
    TemplateParts::Picture(root, "BG", "Stage_Slot_BG", kDepth, {200, 150});

    engine::GameObject& theme = engine::GameObject::Create("Theme", &root);
    // The children are named "1" to "4" to match the last digit of the theme number. All start
    // hidden until SetStageCode turns on the matching one.
    for (int base = 1; base <= 4; ++base) {
      TemplateParts::Picture(theme, std::to_string(base), "Stage_Theme_0" + std::to_string(base), kDepth + 1,
                             {190, 80})
          .GetGameObject()
          .SetActive(false);
    }
    slot._Theme = &theme;

    engine::Sprite& face = TemplateParts::Picture(root, "Btn", "Button_01", kDepth + 2, {120, 50});
    face.GetTransform().SetLocalPosition({0, 45, 0});
    auto& button = face.GetGameObject().AddComponent<engine::Button>();
    button.onClick.Add(&slot, &StageSlot::TouchBtn);
    slot._Btn = &button;
    engine::Label& code =
        TemplateParts::Text(face.GetGameObject(), "StageCodeName", "", kDepth + 3, {}, {110, 40});
    slot._StageCodeName = &code;
    TemplateParts::Text(code.GetGameObject(), "New", MyUtil::GetLocalizeTextWithKey("StageSlot_New_01"),
                        kDepth + 4, {40, 20}, {60, 24})
        .GetGameObject()
        .SetActive(false);

    slot._StageName = &TemplateParts::Text(root, "StageName", "", kDepth + 3, {0, 10}, {190, 30});
    slot._ExpLabel = &TemplateParts::Text(root, "ExpLabel", "", kDepth + 3, {-45, -55}, {100, 24});
    slot._BPLabel = &TemplateParts::Text(root, "BPLabel", "", kDepth + 3, {55, -55}, {80, 24});

    engine::GameObject& normal = engine::GameObject::Create("NormalUI", &root);
    engine::GameObject& level = engine::GameObject::Create("Level", &normal);
    level.GetTransform().SetLocalPosition({0, -25, 0});
    TemplateParts::Picture(level, "Level_BG", "Gauge_BG", kDepth + 3, {180, 14});
    engine::Sprite& fill =
        TemplateParts::Picture(level, "Level_Progress", "Gauge_Danger", kDepth + 4, {180, 14});
    // The bar sits on the fill sprite's own object, because ShowStageLevel looks for the
    // ProgressBar on "Level_Progress" itself.
    fill.GetGameObject().AddComponent<engine::ProgressBar>().foreground = &fill;
    TemplateParts::Text(normal, "HardMode", MyUtil::GetLocalizeTextWithKey("StageSlot_Hard_01"), kDepth + 3,
                        {0, -25}, {180, 24})
        .GetGameObject()
        .SetActive(false);
    TemplateParts::Text(normal, "Delivery", MyUtil::GetLocalizeTextWithKey("StageSlot_Delivery_01"),
                        kDepth + 3, {0, -25}, {180, 24})
        .GetGameObject()
        .SetActive(false);
    TemplateParts::Picture(normal, "Story", "Story_Icon", kDepth + 3, {30, 30})
        .GetGameObject()
        .SetActive(false);
    slot._NormalUI = &normal;

    engine::GameObject& lock =
        TemplateParts::Picture(root, "Lock", "Stage_Lock", kDepth + 6, {200, 150}).GetGameObject();
    lock.SetActive(false);
    slot._Lock = &lock;
    return &root;
  });
}

}  // namespace qv
