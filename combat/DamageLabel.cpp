/*
 * Builds and drives the texts that float over units in battle. Damage numbers use DamageLabel:
 * SetDamageLabel fills in the number, picks the normal or critical group, sets the unit to follow
 * and restarts the timer that returns the label to its pool. The miss and invincible words never
 * change, so they carry no DamageLabel and rely on AutoDespawn for the same display time.
 */
#include "combat/DamageLabel.h"

#include <string>
#include <utility>

#include "combat/DamageRandomPos.h"
#include "core/AutoDespawn.h"
#include "core/MyUtil.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace qv {

namespace {

constexpr int kLabelDepth = 40;

// The part common to all four templates: a widget for the depth and the script that ties the label
// to a unit.
engine::GameObject& LabelRoot(const char* name) {
  engine::GameObject& root = engine::GameObject::Create(name);
  root.AddComponent<engine::Widget>().SetDepth(kLabelDepth);
  root.AddComponent<SetWorldPostionToUIScreenScript>();
  return root;
}

engine::GameObject* BuildDamageLabel(const char* name, const char* titleKey) {
  engine::GameObject& root = LabelRoot(name);
  DamageLabel& label = root.AddComponent<DamageLabel>();
  label.SWPTUISS = root.GetComponent<SetWorldPostionToUIScreenScript>();
  // The jitter is a child of its own, so its offset stays apart from the root, which the follow
  // script places. Both number groups hang below it and shift together.
  engine::GameObject& jitter = engine::GameObject::Create("Jitter", &root);
  jitter.AddComponent<DamageRandomPos>();
  // The normal group is its one number: an object less to wake at every use.
  label._NormalDamageLabel = &TemplateParts::Text(jitter, "Normal", "", kLabelDepth + 1, {}, {200, 40});
  label._Normal = &label._NormalDamageLabel->GetGameObject();
  engine::GameObject& critical = engine::GameObject::Create("Critical", &jitter);
  label._Critical = &critical;
  // The title text is fixed when the label is built; SetDamageLabel later changes only its colour.
  label._CriticalTitle = &TemplateParts::Text(critical, "Title", MyUtil::GetLocalizeTextWithKey(titleKey),
                                              kLabelDepth + 1, {0, 30}, {200, 30});
  label._CriticalDamageLabel = &TemplateParts::Text(critical, "Label", "", kLabelDepth + 1, {}, {240, 48});
  critical.SetActive(false);
  return &root;
}

// A word over the unit that returns to the label pool by itself.
engine::GameObject* BuildWordLabel(const char* name, const char* textKey) {
  engine::GameObject& root = LabelRoot(name);
  TemplateParts::Text(root, "Label", MyUtil::GetLocalizeTextWithKey(textKey), kLabelDepth + 1, {}, {200, 40});
  AutoDespawn& despawn = root.AddComponent<AutoDespawn>();
  despawn._Type = AutoDespawnType::UIPool;
  // Uses the damage number's display time, so words and numbers stay up equally long.
  despawn._DespawnTime = DamageLabel::kShowSeconds;
  return &root;
}

}  // namespace

void DamageLabel::SetDamageLabel(std::int32_t Damage, engine::Color MyColor, engine::GameObject& Target,
                                 bool Critical) {
  // A pooled label keeps whatever scale it had before, so each use starts again from full size.
  _transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  std::string text = "- ";
  text += SimpleScript::GetNumberComma(Damage);
  // Both groups are set on every call, since a reused label still shows the group of its last hit.
  // A critical hit after a normal one has to switch the normal number off as well.
  if (_Normal) _Normal->SetActive(!Critical);
  if (_Critical) _Critical->SetActive(Critical);
  if (Critical) {
    if (_CriticalDamageLabel) {
      _CriticalDamageLabel->SetText(std::move(text));
      _CriticalDamageLabel->SetColor(MyColor);
    }
    if (_CriticalTitle) _CriticalTitle->SetColor(MyColor);
  } else if (_NormalDamageLabel) {
    _NormalDamageLabel->SetText(std::move(text));
    _NormalDamageLabel->SetColor(MyColor);
  }
  // Without a new target a reused label would stay with the unit of its previous use.
  if (SWPTUISS) SWPTUISS->SetTarget(Target);
  // A routine on the label ends with its use: a delayed despawn would catch its next use.
  RestartRoutine("Despawn", DespawnLater());
}

engine::Routine DamageLabel::DespawnLater() {
  // Restarting on each use gives a label set again after 0.6 s another full second, instead of the
  // 0.4 s left from before.
  co_await engine::WaitSeconds(kShowSeconds);
  Despawn();
}

void DamageLabel::Despawn() {
  // The pool is found by name on each call, so the label needs no reference to the pool that made
  // it.
  engine::ObjectPool* pool = engine::ObjectPool::Find(AutoDespawn::kUIPoolName);
  engine::ObjectPool::DespawnOrDestroy(pool, _gameObject());
}

// The single and double damage templates have the same build and the same critical title; only the
// path and the object name differ.
void DamageLabel::RegisterTemplates() {
  engine::Resources::Register("UI/MainScene/DamageLabel",
                              [] { return BuildDamageLabel("DamageLabel", "Critical_01"); });
  engine::Resources::Register("UI/MainScene/DoubleDamageLabel",
                              [] { return BuildDamageLabel("DoubleDamageLabel", "Critical_01"); });
  engine::Resources::Register("UI/MainScene/MissLabel",
                              [] { return BuildWordLabel("MissLabel", "Miss_01"); });
  engine::Resources::Register("UI/MainScene/InvincibleDamageLabel",
                              [] { return BuildWordLabel("InvincibleDamageLabel", "Invincible_01"); });
}

}  // namespace qv
