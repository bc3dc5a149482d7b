/*
 * Runs the level-up screen: it shows the old and new level, pays the reward for the levels between
 * them and lists the stats that grew. The creator passes both levels through SetCharLv before
 * Start runs, because all later steps read them. Start calls ShowLevelUI, which also pays the
 * wallet, then ShowAddStat, and saves last. Texts are found by child name, so the names in
 * RegisterTemplates and the paths in the Show methods have to match.
 */
#include "stages/LevelUpUI.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "combat/Passive.h"
#include "combat/PassiveType.h"
#include "core/CodeParts.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "shops/CharData.h"
#include "tables/Char_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 600;

// A missing parent, child or label is skipped without a message, so a renamed child shows up only
// as an empty text. The path may go down several levels, as in "Value/FinalValue".
void SetChildText(engine::GameObject* parent, const std::string& path, std::string text) {
  if (!parent) return;
  engine::Transform* child = parent->GetTransform().Find(path);
  if (!child) return;
  if (auto* label = child->GetGameObject().GetComponent<engine::Label>()) label->SetText(std::move(text));
}

// The wallet takes 32-bit amounts; a sum past that is paid up to the limit.
std::int32_t ToAmount(long long value) {
  // Clamping happens in the wide type, before the cast: 3,000,000,000 becomes 2,147,483,647 and a
  // negative sum becomes 0.
  return static_cast<std::int32_t>(std::clamp<long long>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// The gain decides whether the stat gets a row, and final is the value the hero has now.
struct StatRow {
  PassiveType type;
  float gain;
  float final;
};

// The rows in the order the screen lists them; hit points come from the two level rows.
std::vector<StatRow> StatRows(const Passive& gain, const Passive& now, int hpGain, int hpNow) {
  // Whole-number stats need this explicit cast, since brace initialization refuses an implicit int
  // to float conversion.
  auto f = [](auto v) { return static_cast<float>(v); };
  return {
      {PassiveType::HP, f(hpGain), f(hpNow)},
      {PassiveType::Penetration, gain._Penetration, now._Penetration},
      {PassiveType::IncSkillLv, f(gain._IncSkillLv), f(now._IncSkillLv)},
      {PassiveType::IncMoveSpeed, gain._IncMoveSpeed, now._IncMoveSpeed},
      {PassiveType::Miss, gain._Miss, now._Miss},
      {PassiveType::IncDEF, f(gain._IncDEF), f(now._IncDEF)},
      {PassiveType::IncCRIDamage, gain._IncCRIDamage, now._IncCRIDamage},
      {PassiveType::IncCoin, gain._IncCoin, now._IncCoin},
      {PassiveType::ATKSpeed, gain._ATKSpeed, now._ATKSpeed},
      {PassiveType::IncATK, f(gain._IncATK), f(now._IncATK)},
      {PassiveType::DoubleDamage, gain._DoubleDamage, now._DoubleDamage},
      {PassiveType::DecBulletDamage, gain._DecBulletDamage, now._DecBulletDamage},
      {PassiveType::BossAddDamage, f(gain._BossAddDamage), f(now._BossAddDamage)},
      {PassiveType::CRI, gain._CRI, now._CRI},
      {PassiveType::DEF, f(gain._DEF), f(now._DEF)},
      {PassiveType::ATK, f(gain._ATK), f(now._ATK)},
  };
}

// A missing row counts as 0 hit points. If only the old level's row is missing, the whole new
// maximum appears as the gain.
int RowMaxHP(const std::string& code) {
  const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(code);
  return row ? row->_MaxHP : 0;
}

std::string LevelText(std::int32_t level) { return "Lv." + std::to_string(level); }

}  // namespace

// Only stores the levels and draws nothing, so a call after Start would not change the screen or
// the payment.
void LevelUpUI::SetCharLv(std::int32_t BeforeLv, std::int32_t CurrentLv) {
  _BeforeLv = BeforeLv;
  _CurrentLv = CurrentLv;
}

void LevelUpUI::Start() {
  ShowLevelUI();
  ShowAddStat();
  // Every caller saved before this screen pays; without this a kill would lose the reward.
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

// Shows exactly one of the two notes, judged by the row of the hero's current level. A missing row
// counts as granting nothing.
void LevelUpUI::ShowGetPassiveInfo() {
  const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(MyUtil::GetCurrentCharDBCode());
  const bool grants = row && !row->_GetPassive_Type.empty();
  engine::SetShown(_NoPassive.Get(), !grants);
  engine::SetShown(_NewPassive.Get(), grants);
}

// Displays and pays in one go. Each call adds the reward to the wallet again, so it must not be
// used as a plain refresh.
void LevelUpUI::ShowLevelUI() {
  ShowGetPassiveInfo();
  engine::GameObject* info = _LevelUpInfo.Get();
  SetChildText(info, "Before", LevelText(_BeforeLv));
  SetChildText(info, "After", LevelText(_CurrentLv));
  const std::string code = MyUtil::GetCurrentCharDBCode();
  const std::vector<std::string_view> parts = CodeParts::Split(code);
  MyUtil::RewardSum sum;
  // The reward sum is looked up by the hero's part of the key, so the first two parts are joined
  // again without the level. A shorter key skips the lookup.
  if (parts.size() >= 2)
    sum = MyUtil::GetLevelUpRewardSum(std::string(parts[0]) + "_" + std::string(parts[1]), _BeforeLv,
                                      _CurrentLv);
  // Doubling comes before both the labels and the payment so that they agree: a sum of 500 coins
  // is shown as 1,000 and paid as 1,000.
  if (MyUtil::CheckEventCode(kDoubleRewardCode)) {
    sum.coin *= 2;
    sum.cash *= 2;
  }
  SetChildText(info, "Coin", engine::Format::N0(static_cast<std::int64_t>(sum.coin)));
  SetChildText(info, "Cash", engine::Format::N0(static_cast<std::int64_t>(sum.cash)));
  if (UserMgr* owner = UserMgr::Singleton.Get()) {
    owner->AddCoin(ToAmount(sum.coin));
    owner->AddCash(ToAmount(sum.cash));
  }
}

// Adds rows without clearing earlier ones, so a second call would list the gains twice. Without a
// grid or a current hero it does nothing.
void LevelUpUI::ShowAddStat() {
  engine::GameObject* grid = _AddStatGrid.Get();
  std::shared_ptr<CharData> hero = MyUtil::GetCurrentCharData();
  if (!grid || !hero) return;
  const std::string now = MyUtil::GetCurrentCharDBCode();
  // The same hero's key, rebuilt for the level before the rise, so that both lookups differ by
  // level alone.
  const std::string before = MyUtil::RebuildCharDBCode(now, _BeforeLv);
  // The gain is the difference between two table rows, while the final values below come from the
  // hero's own passive data.
  const Passive gain = MyUtil::GetCharPassiveDB(now) - MyUtil::GetCharPassiveDB(before);
  const int hpNow = RowMaxHP(now);
  // Hit points are worked out apart from the other stats: with a maximum of 1,200 now and 1,000
  // before, the row shows a gain of 200 and a final value of 1,200.
  for (const StatRow& stat : StatRows(gain, hero->_PassiveData, hpNow - RowMaxHP(before), hpNow)) {
    // A stat that stayed the same or fell gets no row, so a rise from level 4 to 5 that adds only
    // attack makes one row.
    if (stat.gain <= 0) continue;
    engine::GameObject* slot = SimpleScript::MakeObjectWithParent(kAddStatSlotPath, grid);
    if (!slot) continue;
    SetChildText(slot, "Value", engine::Format::N0(stat.gain));
    SetChildText(slot, "Name", MyUtil::GetPassiveName(stat.type));
    SetChildText(slot, "Value/FinalValue", engine::Format::N0(stat.final));
  }
  // Layout runs once, after the last row has been added.
  if (auto* layout = grid->GetComponent<engine::Grid>()) layout->Reposition();
}

void LevelUpUI::DestroyUI() { engine::Destroy(&_gameObject()); }

void LevelUpUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("LevelUp_UI", kPanelDepth);
    TemplateParts::Backdrop(root, 0);
    LevelUpUI& screen = root.AddComponent<LevelUpUI>();
    TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("LevelUp_Title_01"), 2, {0, 220},
                        {400, 60});
    engine::GameObject& info = engine::GameObject::Create("LevelUpInfo", &root);
    screen._LevelUpInfo = &info;
    TemplateParts::Text(info, "Before", "", 2, {-120, 150}, {160, 40});
    TemplateParts::Text(info, "Arrow", "->", 2, {0, 150}, {60, 40});
    TemplateParts::Text(info, "After", "", 2, {120, 150}, {160, 40});
    TemplateParts::Picture(info, "CoinIcon", "Coin_Icon", 2, {40, 40})
        .GetTransform()
        .SetLocalPosition({-160, 90, 0});
    TemplateParts::Text(info, "Coin", "", 2, {-80, 90}, {140, 40});
    TemplateParts::Picture(info, "CashIcon", "Cash_Icon", 2, {40, 40})
        .GetTransform()
        .SetLocalPosition({40, 90, 0});
    TemplateParts::Text(info, "Cash", "", 2, {120, 90}, {140, 40});
    engine::GameObject& grid = engine::GameObject::Create("AddStatGrid", &root);
    grid.GetTransform().SetLocalPosition({0, 30, 0});
    auto& layout = grid.AddComponent<engine::Grid>();
    layout.arrangement = engine::Grid::Arrangement::Vertical;
    layout.cellHeight = 36.0f;
    screen._AddStatGrid = &grid;
    // Both notes take the same place and start hidden. ShowGetPassiveInfo turns one of them on, so
    // they never overlap on a started screen.
    screen._NoPassive =
        &TemplateParts::Text(root, "NoPassive", MyUtil::GetLocalizeTextWithKey("LevelUp_NoPassive_01"), 2,
                             {0, -160}, {460, 40})
             .GetGameObject();
    screen._NewPassive =
        &TemplateParts::Text(root, "NewPassive", MyUtil::GetLocalizeTextWithKey("LevelUp_NewPassive_01"), 2,
                             {0, -160}, {460, 40})
             .GetGameObject();
    screen._NoPassive->SetActive(false);
    screen._NewPassive->SetActive(false);
    TemplateParts::CaptionButton(root, "CloseBtn", "LevelUp_Close_01", 3, {0, -230})
        .onClick.Add(&screen, &LevelUpUI::DestroyUI);
    return &root;
  });
  engine::Resources::Register(std::string(kAddStatSlotPath), [] {
    engine::GameObject& slot = engine::GameObject::Create("AddStat_Slot");
    TemplateParts::Text(slot, "Name", "", 3, {-140, 0}, {200, 32});
    // The final value hangs under the "Value" label and not under the slot, which is why
    // ShowAddStat reaches it by "Value/FinalValue".
    engine::GameObject& value = TemplateParts::Text(slot, "Value", "", 3, {40, 0}, {100, 32}).GetGameObject();
    TemplateParts::Text(value, "FinalValue", "", 3, {120, 0}, {120, 32});
    return &slot;
  });
}

}  // namespace qv
