/*
 * Shows a unit's hit points on a front bar that jumps to the new value and a back bar that trails
 * behind it. SetBossHpUI names the unit, and a later Reload reads its hit points, sets the front
 * bar and text, and restarts SetBack from the front bar's former value. The whole object hides
 * itself once the hit points or their maximum are down to zero.
 */
#include "combat/BossHpUI.h"

#include "battle/Unit.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "shops/CharData.h"

namespace qv {

void BossHpUI::SetBossHpUI(Unit& sender, const std::string& name) {
  _Unit = &sender;
  if (_NameLabel) _NameLabel->SetText(name);
}

void BossHpUI::SetBossHpUI(Unit& sender, const std::string& name, int Lv) {
  SetBossHpUI(sender, name);
  if (_LvLabel) _LvLabel->SetText("(Lv." + std::to_string(Lv) + ")");
}

// Rounding up keeps a living boss from reading 0: 1 of 1000 gives (100 + 999) / 1000 = 1. The
// 64-bit product holds where hp * 100 would overflow 32 bits, above about 21 million.
std::int64_t BossHpUI::Percent(std::int64_t hp, std::int64_t maxHp) {
  if (maxHp <= 0 || hp <= 0) return 0;
  return (hp * 100 + maxHp - 1) / maxHp;
}

void BossHpUI::Reload(bool value) {
  Unit* unit = _Unit.Get();
  if (!unit || !unit->_CharData || !_ProgressBar) return;
  const int hp = unit->_CharData->_HP;
  const int max = MyUtil::GetMaxHP(*unit->_CharData);
  // Read before the front bar changes, as SetBack starts the trail here.
  const float old = _ProgressBar->Value();
  if (max <= 0) {
    engine::Log::Warning("BossHpUI: " + unit->GetGameObject().Name() + " has no maximum hit points");
    _ProgressBar->SetValue(0.0f);
    if (_ProgressLabel) _ProgressLabel->SetText("0%");
    _gameObject().SetActive(false);
    return;
  }
  const float front = static_cast<float>(hp) / static_cast<float>(max);
  _ProgressBar->SetValue(front);
  if (_ProgressLabel)
    _ProgressLabel->SetText(value ? engine::Format::N0(hp) : std::to_string(Percent(hp, max)) + "%");
  if (hp <= 0) {
    _gameObject().SetActive(false);
    return;
  }
  // A new hit replaces a trail still in progress, so two don't pull the back bar at once.
  RestartRoutine("SetBack", SetBack(old));
}

engine::Routine BossHpUI::SetBack(float from) {
  if (!_BackProgressBar || !_ProgressBar) co_return;
  _BackProgressBar->SetValue(from);
  co_await engine::WaitSeconds(0.15f);
  const float gap = from - _ProgressBar->Value();
  // Seven equal steps: from 0.8 down to 0.45 the gap is 0.35 and each step takes 0.05. After
  // healing the gap is negative and the back bar climbs.
  for (int i = 0; i < 7; ++i) {
    co_await engine::WaitSeconds(0.01f);
    if (!_BackProgressBar) co_return;
    _BackProgressBar->SetValue(_BackProgressBar->Value() - gap / 7.0f);
  }
  // Ends exactly on the front bar, whatever rounding the steps left.
  if (_BackProgressBar && _ProgressBar) _BackProgressBar->SetValue(_ProgressBar->Value());
}

void BossHpUI::RegisterTemplates() {
  const auto build = [] {
    // Depths stack the frame, back fill, front fill and texts from 30 to 33, so the front fill
    // covers the back one and only the gap shows.
    constexpr int kDepth = 30;
    const engine::Vector2 size{420, 22};
    engine::GameObject& root = engine::GameObject::Create("BossHpUI");
    root.GetTransform().SetLocalPosition(engine::Vector2{0, 300});
    BossHpUI& ui = root.AddComponent<BossHpUI>();
    TemplateParts::Picture(root, "Frame", "BossHp_Frame", kDepth, size,
                           engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
    engine::GameObject& back = engine::GameObject::Create("BackBar", &root);
    engine::ProgressBar& backBar = back.AddComponent<engine::ProgressBar>();
    backBar.foreground = &TemplateParts::Picture(back, "Fill", "BossHp_Back", kDepth + 1, size,
                                                 engine::Color(1.0f, 0.9f, 0.3f, 1.0f));
    ui._BackProgressBar = &backBar;
    engine::GameObject& front = engine::GameObject::Create("Bar", &root);
    engine::ProgressBar& bar = front.AddComponent<engine::ProgressBar>();
    bar.foreground = &TemplateParts::Picture(front, "Fill", "BossHp_Front", kDepth + 2, size,
                                             engine::Color(0.8f, 0.1f, 0.2f, 1.0f));
    ui._ProgressBar = &bar;
    ui._NameLabel = &TemplateParts::Text(root, "NameLabel", "", kDepth + 3, {-120, 26}, {240, 26});
    ui._LvLabel = &TemplateParts::Text(root, "LvLabel", "", kDepth + 3, {40, 26}, {100, 26});
    ui._ProgressLabel = &TemplateParts::Text(root, "ProgressLabel", "", kDepth + 3, {}, {120, 22});
    return &root;
  };
  engine::Resources::Register(kPath, build);
  // The raid boss's bar is the same bar.
  engine::Resources::Register(kRaidPath, build);
}

}  // namespace qv
