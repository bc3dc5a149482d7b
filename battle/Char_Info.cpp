/*
 * Builds and drives the floating HP display. BuildBar assembles the object tree and fills the
 * component's references, and RegisterTemplates offers it in three variants. A user sets the
 * target with SetTarget and then calls ReloadHp after each change of hit points, since nothing
 * here polls the unit. The setters skip parts that are absent, so a reduced layout still works.
 */
#include "battle/Char_Info.h"

#include "battle/Unit.h"
#include "combat/AutoTargetPosition.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "shops/CharData.h"

namespace qv {

namespace {

constexpr int kDepth = 20;

// The child names "UI" and "Title" matter: SetHpSprite and SetTitile look them up by name, so
// renaming one here silently disables its setter. Depths rise from back (20) to fill (21) to text
// (22), which keeps the number readable over the bar.
engine::GameObject* BuildBar(const char* name, engine::Vector2 size, bool withName) {
  engine::GameObject& root = engine::GameObject::Create(name);
  root.AddComponent<AutoTargetPosition>();
  Char_Info& info = root.AddComponent<Char_Info>();
  engine::GameObject& ui = engine::GameObject::Create("UI", &root);
  info._UI = &ui;
  engine::GameObject& bar = engine::GameObject::Create("Bar", &ui);
  engine::ProgressBar& progress = bar.AddComponent<engine::ProgressBar>();
  TemplateParts::Picture(bar, "Back", "Hp_Back", kDepth, size, engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
  engine::Sprite& fill = TemplateParts::Picture(bar, "Fill", "Hp_Red", kDepth + 1, size);
  progress.foreground = &fill;
  info._UIProgress = &progress;
  info._HpSprite.emplace_back(&fill);
  info._HpLabel = &TemplateParts::Text(ui, "HpLabel", "", kDepth + 2, {}, {size.x, size.y});
  info._Name = &TemplateParts::Text(ui, "Name", "", kDepth + 2, {0, size.y}, {size.x * 2, 24});
  // The label is built either way and only switched off, so SetName can still write to it in the
  // variant without a name.
  if (!withName) info._Name->GetGameObject().SetActive(false);
  TemplateParts::Text(ui, "Title", "", kDepth + 2, {0, size.y * 2}, {size.x * 2, 24});
  return &root;
}

}  // namespace

void Char_Info::SetHpSprite(const std::string& SpriteName) {
  if (SpriteName == "None") {
    if (engine::Transform* body = _transform().Find("UI")) body->GetGameObject().SetActive(false);
    return;
  }
  for (const auto& sprite : _HpSprite)
    if (sprite) sprite->SetSpriteName(SpriteName);
}

void Char_Info::SetName(const std::string& Name) {
  if (_Name) _Name->SetText(Name);
}

void Char_Info::SetTitile(int TitleCode) {
  engine::Transform* title = _UI ? _UI->GetTransform().Find("Title") : nullptr;
  if (auto* label = title ? title->GetGameObject().GetComponent<engine::Label>() : nullptr)
    label->SetText(MyUtil::GetLeagueTitle(TitleCode));
}

void Char_Info::SetTarget(Unit& sender) { _Target = &sender; }

void Char_Info::SetHpUIPosition(const engine::Transform* HpUIPos) {
  if (!HpUIPos || !_UI) return;
  // The height grows with the square of the anchor's local z: z = 2 gives y = 0.8 * 2 * 2 = 3.2.
  // The x comes from this object's own local position, not from the anchor.
  const float z = HpUIPos->LocalPosition().z;
  const float x = _transform().LocalPosition().x;
  _UI->GetTransform().SetPosition({x, 0.8f * z * z, z});
}

void Char_Info::HideHpLabel() {
  if (_HpLabel) _HpLabel->GetGameObject().SetActive(false);
}

// Does nothing until target, label, bar and character data are all present. With 50 of 200 hit
// points the bar is set to 0.25 and the label reads 50.
void Char_Info::ReloadHp() {
  Unit* target = _Target.Get();
  if (!target || !_HpLabel || !_UIProgress || !target->_CharData) return;
  const int hp = target->_CharData->_HP;
  const int maxHp = MyUtil::GetMaxHP(*target->_CharData);
  // A broken maximum shows an empty bar rather than a division by it.
  _UIProgress->SetValue(maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f);
  _HpLabel->SetText(engine::Format::N0(hp));
}

// Scaling to zero hides the bar while the object stays active, so UnHide needs only the scale back
// and the visibility of single parts, such as a hidden label, is kept.
void Char_Info::Hide() { _transform().SetLocalScale({0.0f, 0.0f, 0.0f}); }

void Char_Info::UnHide() { _transform().SetLocalScale({1.0f, 1.0f, 1.0f}); }

void Char_Info::Die() { engine::Destroy(&_gameObject()); }

void Char_Info::RegisterTemplates() {
  engine::Resources::Register(kPath, [] { return BuildBar("Char_Info", {80, 10}, false); });
  engine::Resources::Register(kHeroPath, [] { return BuildBar("Char_Info_Hero", {80, 10}, true); });
  engine::Resources::Register(kBossPath, [] { return BuildBar("Char_Info_Boss", {160, 14}, true); });
}

}  // namespace qv
