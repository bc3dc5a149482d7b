/*
 * Builds the battle HUD in code: Build adds the MainUIMgr component to the UI root, creates
 * widgets as named child objects at the positions of HudLayout, and keeps references to many of
 * them in the component's fields. The small helpers at the top make the recurring pieces, and
 * Displays adds the read-only parts. Buttons are bound to methods of the one component, so it is
 * created before them. The lists of controls that each mode hides come last, because they point at
 * widgets made earlier. RegisterTemplates stands apart and registers a factory for the league
 * loading cover.
 */
#include <string>

#include "battle/HudLayout.h"
#include "battle/MainUIMgr.h"
#include "battle/UIJoystick.h"
#include "core/AutoHide.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/render/KeyShortcut.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Table.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/Typewriter.h"
#include "items/ItemIcon.h"
#include "stages/UseItemMgr.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

// Depth shared by the buttons. Pictures that belong on top of a button use this plus 2, which is
// 8, so a change here moves button and picture together.
constexpr int kControlDepth = 6;
constexpr float kDamageFlashSeconds = 0.3f;

// Makes an empty child to group widgets. The position is local to the parent, so leaving it out
// puts the node on the parent's own origin.
engine::GameObject& Node(engine::GameObject& parent, const char* name, engine::Vector2 at = {}) {
  engine::GameObject& node = engine::GameObject::Create(name, &parent);
  node.GetTransform().SetLocalPosition(at);
  return node;
}

// Builds the stick as three nested pictures at depths 2, 3 and 4: touch area, base, knob. Base and
// knob scale with the layout's size: a size of 200 gives a base of 160 and a knob of 80. The
// object is returned because Build needs it for the PvP list; no field of the HUD keeps it.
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

// A fade of the object's alpha, left off until someone plays it.
engine::TweenAlpha& Fade(engine::GameObject& object, float from, float to, float seconds,
                         engine::Tweener::Style style = engine::Tweener::Style::Once) {
  engine::TweenAlpha& fade = object.AddComponent<engine::TweenAlpha>();
  fade.from = from;
  fade.to = to;
  fade.duration = seconds;
  fade.style = style;
  // Whatever its style, a fade leaves here disabled, so even the looping countdown blink stands
  // still until something enables it.
  fade.SetEnabled(false);
  return fade;
}

// The ProgressBar goes on the given object itself and its picture on a child named "Bar". The size
// is that of the full bar. Depth 5 keeps the bar below the texts at depth 6 that lie over it.
engine::ProgressBar& Bar(engine::GameObject& object, const char* sprite, engine::Vector2 size,
                         engine::Color colour) {
  engine::ProgressBar& bar = object.AddComponent<engine::ProgressBar>();
  bar.foreground = &TemplateParts::Picture(object, "Bar", sprite, 5, size, colour);
  return bar;
}

// A banner over the fight: shown by its routine, faded out 3 s later.
engine::GameObject& Banner(engine::GameObject& layer, const char* name, const char* key,
                           engine::Color colour) {
  engine::GameObject& banner = engine::GameObject::Create(name, &layer);
  banner.GetTransform().SetLocalPosition(engine::Vector2{0, 120});
  // The text is looked up once, while the banner is built; showing the banner again does not fetch
  // it anew.
  engine::Label& label =
      TemplateParts::Text(banner, "Label", MyUtil::GetLocalizeTextWithKey(key), 8, {}, {500, 60});
  label.SetColor(colour);
  // The fade sits on the banner's root rather than on the label, half a second from opaque to
  // invisible.
  Fade(banner, 1.0f, 0.0f, 0.5f);
  banner.SetActive(false);
  return banner;
}

// Fills the HUD's display fields. Banners and the devil's box go under the effect layer, the guide
// line stands on its own, and the rest hangs under the UI root. Build calls this before it fills
// the hide lists, which read the countdown label and the experience object set here.
void Displays(MainUIMgr& hud, engine::GameObject& ui, engine::GameObject& effectUI, const HudLayout& layout) {
  hud._StageTitleLabel = &TemplateParts::Text(ui, "StageTitle", "", 5, layout.At("StageTitle"), {400, 40});
  engine::GameObject& hard = TemplateParts::Text(ui, "HardMode", MyUtil::GetLocalizeTextWithKey("Hard_01"), 5,
                                                 layout.At("HardMode"), {160, 40})
                                 .GetGameObject();
  hard.SetActive(false);
  hud._StageHardModeInfoObj = &hard;
  engine::GameObject& fire =
      TemplateParts::Picture(ui, "Fire", "Fire_Deco_01", 1, {1280, 120}).GetGameObject();
  // A picture 120 high centred on y -300 spans -360 to -240, so it rests on the lower edge of a
  // 720 high screen centred on the origin.
  fire.GetTransform().SetLocalPosition(engine::Vector2{0, -300});
  fire.SetActive(false);
  hud._FireObj = &fire;

  // The countdown blinks from the map clear on; its colour is the template's until ten seconds are left.
  engine::GameObject& late = Node(ui, "LateTimeUI", layout.At("LateTime"));
  // One sweep takes 0.4 s and then turns back, so a full blink lasts 0.8 s. The tween belongs on
  // this parent node, since the HUD looks for it among the parents of the countdown label.
  Fade(late, 1.0f, 0.2f, 0.4f, engine::Tweener::Style::PingPong);
  hud._LateTimeLabel = &TemplateParts::Text(late, "LateTime", "", 5, {}, {200, 40});
  hud._LateTimeLabel->SetColor(engine::Color(1.0f, 0.93f, 0.6f, 1.0f));

  // Here the bar is on the stored object itself, while the number is a child that must keep the
  // name "HP".
  engine::GameObject& hp = Node(ui, "MyHpUI", layout.At("MyHpUI"));
  Bar(hp, "Hp_Red", {240, 20}, engine::Color(0.9f, 0.2f, 0.2f, 1.0f));
  TemplateParts::Text(hp, "HP", "", 6, {}, {240, 24});
  hud._MyHpUI = &hp;

  engine::GameObject& exp = Node(ui, "ExpUI", layout.At("ExpUI"));
  TemplateParts::Text(exp, "Lv", "", 6, {-160, 0}, {80, 24});
  // Unlike the HP display, the experience bar sits on a child of its own. "Lv", "Progress" and
  // "Percent" are the names the header promises for this object, so renaming one breaks a lookup
  // by name.
  Bar(Node(exp, "Progress"), "Exp_Bar", {240, 12}, engine::Color(0.3f, 0.7f, 1.0f, 1.0f));
  TemplateParts::Text(exp, "Percent", "", 6, {160, 0}, {80, 24});
  hud._ExpUIObj = &exp;

  // The wallet: coins taken in the fight count up here at once.
  TemplateParts::WalletBar(ui, layout.At("Wallet"), 5);

  engine::GameObject& combo = Node(ui, "ComboUI", layout.At("ComboUI"));
  TemplateParts::Text(combo, "Label", "", 7, {}, {240, 40}).SetColor(engine::Color(1.0f, 0.8f, 0.2f, 1.0f));
  combo.SetActive(false);
  hud._ComboUI = &combo;

  engine::GameObject& log = Node(ui, "LogUI", layout.At("Log"));
  // Runs from 0 to 1, the opposite way to the banners, because this tween brings the panel in.
  Fade(log, 0.0f, 1.0f, 0.3f);
  engine::GameObject& grid = Node(log, "Grid");
  // A single column stacks the log lines one below the other.
  grid.AddComponent<engine::Table>().columns = 1;
  log.SetActive(false);
  hud._MyLogUI = &log;

  // The three banners share one position, y 120 in the effect layer, so two shown at the same time
  // would lie on top of each other.
  hud._NexeWaveUI = &Banner(effectUI, "NextWaveUI", "NextWave_01", engine::Color(0.4f, 0.9f, 1.0f, 1.0f));
  hud._WarningUI = &Banner(effectUI, "WarningUI", "Warning_01", engine::Color(1.0f, 0.25f, 0.25f, 1.0f));
  hud._RaidWarningUI =
      &Banner(effectUI, "RaidWarningUI", "RaidWarning_01", engine::Color(1.0f, 0.25f, 0.25f, 1.0f));

  // The devil's box slides in on showing and back out after the last line.
  engine::GameObject& devil = Node(effectUI, "DevilTalkUI");
  // Two objects are needed: the outer one is switched on and off, the inner one moves. With
  // playOnEnable, activating the outer object is enough to start the slide. It rises from y -520,
  // below the screen's lower edge at -360, to -240 in 0.3 s.
  engine::GameObject& box = Node(devil, "UI");
  engine::TweenPosition& slide = box.AddComponent<engine::TweenPosition>();
  slide.from = {0.0f, -520.0f, 0.0f};
  slide.to = {0.0f, -240.0f, 0.0f};
  slide.duration = 0.3f;
  slide.playOnEnable = true;
  TemplateParts::Picture(box, "Devil", "Devil_Face_01", 7, {96, 96})
      .GetTransform()
      .SetLocalPosition(engine::Vector2{-300, 0});
  engine::Label& line = TemplateParts::Text(box, "Talk", "", 8, {40, 0}, {560, 80});
  line.GetGameObject().AddComponent<engine::Typewriter>();
  devil.SetActive(false);
  hud._DevilTalkUI = &devil;

  // One icon per stage buff value of the configuration.
  engine::GameObject& buffs = Node(ui, "BuffIconGrid", layout.At("BuffIconGrid"));
  // Without a configuration row the grid still exists but stays empty. The names count from 1
  // while the index counts from 0: index 2 gives "Buff_3" with the sprite "Stage_Buff_03" at x
  // 112. A step of 56 leaves a gap of 8 between icons 48 wide.
  if (const Config_DbRow* config = MyUtil::GetConfigDB())
    for (std::size_t i = 0; i < config->_StageBuffValue.size(); ++i) {
      engine::GameObject& icon =
          Node(buffs, ("Buff_" + std::to_string(i + 1)).c_str(), {static_cast<float>(i) * 56.0f, 0.0f});
      TemplateParts::Picture(icon, "Icon", "Stage_Buff_0" + std::to_string(i + 1), 5, {48, 48});
      TemplateParts::Text(icon, "Value", "", 6, {0, -30}, {56, 20});
    }
  hud._BuffIconGrid = &buffs;

  // Created without a parent, so it is a scene object and not part of the HUD's tree. No field is
  // set here; the name "LineMgr" is what leads to it.
  engine::GameObject& lineMgr = engine::GameObject::Create("LineMgr");
  engine::LineRenderer& guide = lineMgr.AddComponent<engine::LineRenderer>();
  // Two points are enough for a straight guide line, one for each end. The renderer stays disabled
  // until there is a line to show.
  guide.SetPositionCount(2);
  guide.SetWidth(0.1f);
  guide.SetColor(engine::Color(1.0f, 0.9f, 0.3f, 1.0f));
  guide.SetEnabled(false);
}

}  // namespace

void MainUIMgr::RegisterTemplates() {
  // The cover over the arena while the league fighters come in.
  engine::Resources::Register(kLeagueLoadingPath, [] {
    engine::GameObject& cover = engine::GameObject::Create("LeagueLoading");
    // Depths 20 and 21 lie well above the 8 that is the highest used for the HUD in these
    // builders. The body runs when a cover is created, not at registration, so the caption is
    // looked up at that moment.
    TemplateParts::Picture(cover, "BG", "Black", 20, {1280, 720}, engine::Color::Black());
    TemplateParts::Text(cover, "Label", MyUtil::GetLocalizeTextWithKey("LeagueLoading_01"), 21, {},
                        {600, 60});
    return &cover;
  });
}

// The returned component lives on uiRoot, and the three layers are only referenced, not created.
// The order matters: component, then widgets, then hide lists.
MainUIMgr& MainUIMgr::Build(engine::GameObject& uiRoot, engine::GameObject& mainUI,
                            engine::GameObject& effectUI, engine::GameObject& worldUI) {
  const HudLayout& layout = HudLayout::Content();
  MainUIMgr& hud = uiRoot.AddComponent<MainUIMgr>();
  hud._MainUI = &mainUI;
  hud._EffectUI = &effectUI;
  hud._WorldUI = &worldUI;

  engine::GameObject& joystick = Joystick(uiRoot, layout);

  hud._StageNameLabel = &TemplateParts::Text(uiRoot, "StageName", "", 5, layout.At("StageName"), {600, 40});
  hud._MonsterCountLabel =
      &TemplateParts::Text(uiRoot, "MonsterCount", "", 5, layout.At("MonsterCount"), {160, 40});
  Displays(hud, uiRoot, effectUI, layout);

  // Auto-play: face "On" toggles it, face "Off" only explains why it is not offered.
  engine::GameObject& autoPlay = Node(uiRoot, "AutoPlayBtn", layout.At("AutoPlayBtn"));
  // Both faces occupy the same spot and "On" is the one visible at first. Code that swaps them has
  // to switch one off as it switches the other on, or they overlap.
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
  // Both faces share one handler, which tells them apart by object name, so "1" and "2" are part
  // of the contract with SetGameSpeed. Neither face is hidden here.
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
  // The icon slot and the "None" picture share the place 56 above the button's centre. The button
  // starts with "None" visible and the slot hidden, the state for no weapon; the names are used to
  // find them under _AttackBtn.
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
  // The idle face is a plain picture without a handler, so pressing it does nothing; only "1" is a
  // button.
  TemplateParts::Picture(talk, "0", "Talk_Off_01", kControlDepth, {120, 72});
  TemplateParts::CaptionButton(talk, "1", "Talk_01", kControlDepth, {})
      .onClick.Add(&hud, &MainUIMgr::TouchTalkBtn);
  talk.SetActive(false);

  engine::GameObject& potion = Node(uiRoot, "PotionUI", layout.At("PotionUI"));
  hud._PotionUI = &potion;
  hud._UseItemMgr = &UseItemMgr::Build(potion);

  // The object is named "ZipjoonUI" but is kept in the field _ZipzoogUI, so a search for one
  // spelling misses the other.
  engine::GameObject& banner = engine::GameObject::Create("ZipjoonUI", &effectUI);
  TemplateParts::Text(banner, "Label", MyUtil::GetLocalizeTextWithKey("DoubleDamage_01"), 8, {0, 160},
                      {400, 60});
  banner.SetActive(false);
  hud._ZipzoogUI = &banner;
  engine::GameObject& letterBox = engine::GameObject::Create("LetterBox", &effectUI);
  // Each bar is 80 high and centred on y 320 or -320, covering 280 to 360 at the top and the same
  // below. A strip 560 high stays open between them.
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
  // The cut-scene's player walks up to its box and breaks it: steering and swinging stay.
  hud._HideInLatterBoxUI = {&autoPlay, &speed, &pause.GetGameObject(), &potion};
  // In PvP the joystick and the attack button go as well, so the player has no manual control of
  // the fight; pause and potions are not in this list.
  hud._HideUIInPvp = {&autoPlay, &speed, &joystick, &attack.GetGameObject()};
  hud._HideUIInRaid = {&autoPlay, &speed};
  // Only the countdown's label object is listed, not the parent that carries the blink. These
  // entries are dereferenced here, so the labels must already exist.
  hud._HideUIInMyFarm = {&autoPlay, &speed, &hud._MonsterCountLabel->GetGameObject(),
                         &hud._LateTimeLabel->GetGameObject(), hud._ExpUIObj.Get()};
  hud._HideUIInDungeon = {&autoPlay};
  return hud;
}

}  // namespace qv
