#pragma once

#include <string>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace engine {
class Label;
class ProgressBar;
class Sprite;
}  // namespace engine

namespace qv {

class Unit;

// The HP bar, number and name floating over a fighting unit.
class Char_Info : public MyClass {
 public:
  static constexpr const char* kPath = "UI/Char_Info";
  static constexpr const char* kHeroPath = "UI/Char_Info_Hero";
  static constexpr const char* kBossPath = "UI/Char_Info_Boss";
  static constexpr const char* kPetPath = "UI/Char_Info_Pet";

  engine::Ref<engine::ProgressBar> _UIProgress;
  engine::Ref<engine::Label> _HpLabel;
  engine::Ref<engine::Label> _MaxHpLabel;
  engine::Ref<Unit> _Target;
  std::vector<engine::Ref<engine::Sprite>> _HpSprite;
  engine::Ref<engine::Label> _Name;
  engine::Ref<engine::GameObject> _UI;

  // "None" hides the body.
  void SetHpSprite(const std::string& SpriteName);
  void SetName(const std::string& Name);
  // The league title over the bar.
  void SetTitile(int TitleCode);
  void SetTarget(Unit& sender);
  void SetHpUIPosition(const engine::Transform* HpUIPos);
  void HideHpLabel();
  void ReloadHp();
  void Hide();
  void UnHide();
  void Die();

  static void RegisterTemplates();
};

}  // namespace qv
