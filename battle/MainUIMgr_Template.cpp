#include <string>

#include "battle/HudLayout.h"
#include "battle/MainUIMgr.h"
#include "battle/UIJoystick.h"
#include "core/AutoHide.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/render/KeyShortcut.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"
#include "stages/UseItemMgr.h"

namespace qv {

namespace {

constexpr int kControlDepth = 6;
constexpr float kDamageFlashSeconds = 0.3f;

engine::GameObject& Node(engine::GameObject& parent, const char* name, engine::Vector2 at = {}) {
  engine::GameObject& node = engine::GameObject::Create(name, &parent);
  node.GetTransform().SetLocalPosition(at);
  return node;
}

engine::GameObject& Joystick(engine::GameObject& ui, const HudLayout& layout) {
  const engine::Vector2 size{layout._JoystickSize, layout._JoystickSize};
  engine::Sprite& area = TemplateParts::Picture(ui, "Joystick", "Joystick_Area", 2, size,
                                                engine::Color(1.0f, 1.0f, 1.0f, 0.05f));
  engine::GameObject& joystick = area.GetGameObject();
  joystick.SetTag(UIJoystick::kTag);
  joystick.GetTransform().SetLocalPosition(layout.At("Joystick"));
  joystick.AddComponent<engine::HitArea>();
  UIJoystick& stick = joystick.AddComponent<UIJoystick>();
  stick.isNormalize = layout._JoystickNormalize;
  stick.baseSprite = &TemplateParts::Picture(joystick, "Base", "Joystick_Base", 3, size * 0.8f)
                          .GetGameObject()
                          .GetTransform();
  stick.joystickSprite = &TemplateParts::Picture(joystick, "Stick", "Joystick_Stick", 4, size * 0.4f)
                              .GetGameObject()
                              .GetTransform();
  return joystick;
}

}  // namespace

MainUIMgr& MainUIMgr::Build(engine::GameObject& uiRoot, engine::GameObject& mainUI,
                            engine::GameObject& effectUI, engine::GameObject& worldUI) {
  const HudLayout& layout = HudLayout::Content();
  MainUIMgr& hud = uiRoot.AddComponent<MainUIMgr>();
  hud._MainUI = &mainUI;
  hud._EffectUI = &effectUI;
  hud._WorldUI = &worldUI;

  engine::GameObject& joystick = Joystick(uiRoot, layout);

  hud._StageNameLabel = &TemplateParts::Text(uiRoot, "StageName", "", 5, layout.At("StageName"), {600, 40});
  hud._LateTimeLabel = &TemplateParts::Text(uiRoot, "LateTime", "", 5, layout.At("LateTime"), {200, 40});
  hud._MonsterCountLabel =
      &TemplateParts::Text(uiRoot, "MonsterCount", "", 5, layout.At("MonsterCount"), {160, 40});
  hud._LogLabel = &TemplateParts::Text(uiRoot, "Log", "", 5, layout.At("Log"), {480, 120});

  // Auto-play: face "On" toggles it, face "Off" only explains why it is not offered.
  engine::GameObject& autoPlay = Node(uiRoot, "AutoPlayBtn", layout.At("AutoPlayBtn"));
  TemplateParts::CaptionButton(autoPlay, "On", "AutoPlay_01", kControlDepth, {})
      .onClick.Add(&hud, &MainUIMgr::TouchAutoPlayBtn);
  engine::Button& noAuto =
      TemplateParts::CaptionButton(autoPlay, "Off", "AutoPlay_Off_01", kControlDepth, {});
  noAuto.onClick.Add(&hud, &MainUIMgr::TouchNoAutoPlayBtn);
  noAuto.GetGameObject().SetActive(false);
  engine::GameObject& running =
      TemplateParts::Picture(autoPlay, "RunEffect", "AutoPlay_Run_01", kControlDepth + 2, {210, 82})
          .GetGameObject();
  running.SetActive(false);
  hud._AutoPlayBtn = &autoPlay;
  hud._AutoPlayRunEffect = &running;
  engine::GameObject& autoNote =
      TemplateParts::Text(uiRoot, "AutoPlayUI", MyUtil::GetLocalizeTextWithKey("AutoPlay_On_01"), 5,
                          layout.At("AutoPlayUI"), {300, 40})
          .GetGameObject();
  autoNote.SetActive(false);
  hud._AutoPlayUI = &autoNote;

  // Speed: the face shown offers the other speed.
  engine::GameObject& speed = Node(uiRoot, "SpeedUpUI", layout.At("SpeedUpUI"));
  for (const auto& [face, caption] : {std::pair{"1", "SpeedUp_01"}, std::pair{"2", "SpeedUp_02"}})
    TemplateParts::CaptionButton(speed, face, caption, kControlDepth, {})
        .onClick.Add(&hud, &MainUIMgr::TouchSpeedUpBtn);
  hud._SpeedUpUI = &speed;

  // Attack: held while pressed; the terminal holds it with Space.
  engine::Button& attack =
      TemplateParts::CaptionButton(uiRoot, "AttackBtn", "Attack_01", kControlDepth, layout.At("AttackBtn"));
  attack.GetGameObject().AddComponent<engine::KeyShortcut>(engine::KeyCode::Space);
  attack.onPress.Add(&hud, &MainUIMgr::TouchAttackBtn);
  attack.onRelease.Add(&hud, &MainUIMgr::TouchUpAttackBtn);
  engine::GameObject& iconSlot = Node(attack.GetGameObject(), "ItemIcon", {0, 56});
  ItemIcon::MakeIn(&iconSlot);
  iconSlot.SetActive(false);
  TemplateParts::Picture(attack.GetGameObject(), "None", "Attack_None_01", kControlDepth + 2, {64, 64})
      .GetTransform()
      .SetLocalPosition(engine::Vector2{0, 56});
  hud._AttackBtn = &attack.GetTransform();

  engine::Button& pause =
      TemplateParts::CaptionButton(uiRoot, "Pause", "Pause_01", kControlDepth, layout.At("Pause"));
  pause.onClick.Add(&hud, &MainUIMgr::SetPause);
  hud._PauseUI = &pause.GetGameObject();

  // Talk: "1" talks to the target in reach, "0" is the idle face; shown on the farm only.
  engine::GameObject& talk = Node(uiRoot, "TalkUI", layout.At("TalkUI"));
  TemplateParts::Picture(talk, "0", "Talk_Off_01", kControlDepth, {120, 72});
  TemplateParts::CaptionButton(talk, "1", "Talk_01", kControlDepth, {})
      .onClick.Add(&hud, &MainUIMgr::TouchTalkBtn);
  talk.SetActive(false);

  engine::GameObject& potion = Node(uiRoot, "PotionUI", layout.At("PotionUI"));
  hud._PotionUI = &potion;
  hud._UseItemMgr = &UseItemMgr::Build(potion);

  engine::GameObject& banner = engine::GameObject::Create("ZipjoonUI", &effectUI);
  TemplateParts::Text(banner, "Label", MyUtil::GetLocalizeTextWithKey("DoubleDamage_01"), 8, {0, 160},
                      {400, 60});
  banner.SetActive(false);
  hud._ZipzoogUI = &banner;
  engine::GameObject& letterBox = engine::GameObject::Create("LetterBox", &effectUI);
  TemplateParts::Picture(letterBox, "Top", "Black", 7, {1280, 80}, engine::Color::Black())
      .GetTransform()
      .SetLocalPosition(engine::Vector2{0, 320});
  TemplateParts::Picture(letterBox, "Bottom", "Black", 7, {1280, 80}, engine::Color::Black())
      .GetTransform()
      .SetLocalPosition(engine::Vector2{0, -320});
  letterBox.SetActive(false);
  hud._LetterBoxUI = &letterBox;
  engine::GameObject& damage = engine::GameObject::Create("DamageUI", &effectUI);
  TemplateParts::Picture(damage, "Flash", "Damage_Screen", 6, {1280, 720},
                         engine::Color(1.0f, 0.0f, 0.0f, 0.3f));
  damage.AddComponent<AutoHide>()._Time = kDamageFlashSeconds;
  damage.SetActive(false);
  hud._DamageUI = &damage;

  // Which controls each layout takes away.
  hud._HideInLatterBoxUI = {&joystick, &attack.GetGameObject(), &autoPlay,
                            &speed,    &pause.GetGameObject(),  &potion};
  hud._HideUIInPvp = {&autoPlay, &speed, &joystick, &attack.GetGameObject()};
  hud._HideUIInRaid = {&autoPlay, &speed};
  hud._HideUIInMyFarm = {&autoPlay, &speed, &hud._MonsterCountLabel->GetGameObject(),
                         &hud._LateTimeLabel->GetGameObject()};
  hud._HideUIInDungeon = {&autoPlay};
  return hud;
}

}  // namespace qv
