/*
 * Plays a story over the battle with the global time scale held close to zero. Awake takes hold of
 * the scale, Start fills in names and pictures from the current character and the mission in
 * MainSceneMgr::_StageData, and ShowInfo opens the introduction a frame later. Each StartTalk call
 * then shows the next numbered text of the story, and the first empty one ends it. Release gives
 * the time scale back at the end, on disable or on destroy, whichever comes first.
 */
#include "stages/DeliveryStoryUI.h"

#include <memory>

#include "battle/MainSceneMgr.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/render/Animator.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "shops/CharData.h"
#include "stages/DeliveryData.h"
#include "stages/StageData.h"

namespace qv {

namespace {
constexpr int kDepth = 500;
// The inverse of kHeldScale: 100000 × 0.00001 = 1, so a boosted animator keeps its usual pace
// under the held time scale. Change the two together.
constexpr float kAnimatorBoost = 100000.0f;

// Null when the speaker is gone or has no "Char" child, so callers must check.
engine::Sprite* CharSprite(const engine::Ref<engine::GameObject>& speaker) {
  engine::GameObject* object = speaker.Get();
  engine::Transform* child = object != nullptr ? object->GetTransform().Find("Char") : nullptr;
  return child != nullptr ? child->GetGameObject().GetComponent<engine::Sprite>() : nullptr;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

engine::GameObject& Speaker(engine::GameObject& parent, std::string name, float x) {
  engine::GameObject& speaker = engine::GameObject::Create(std::move(name), &parent);
  speaker.GetTransform().SetLocalPosition({x, 40, 0});
  // CharSprite finds the picture by this name.
  TemplateParts::Picture(speaker, "Char", "", 2, {240, 280});
  speaker.AddComponent<engine::Animator>().AddState("Talk", 0.5f);
  return speaker;
}
}  // namespace

// "R/Yes/No" gives speaker "R" and text "Yes/No", as only the first slash cuts.
DeliveryStoryUI::Line DeliveryStoryUI::SplitLine(std::string_view line) {
  const std::size_t cut = line.find('/');
  if (cut == std::string_view::npos) return {"", std::string(line)};
  return {std::string(line.substr(0, cut)), std::string(line.substr(cut + 1))};
}

// "Well (sigh)" becomes "[000000]Well [9f9f9f](sigh)[-]", where "[-]" ends the grey and returns to
// black. Each replacement contains the character it replaces, so ReplaceAll has to carry on after
// the inserted text.
std::string DeliveryStoryUI::ColorLine(std::string text) {
  SimpleScript::ReplaceAll(text, "(", "[9f9f9f](");
  SimpleScript::ReplaceAll(text, ")", ")[-]");
  return "[000000]" + text;
}

void DeliveryStoryUI::Awake() {
  myCharSprite_ = CharSprite(_MyCharObj);
  heroSprite_ = CharSprite(_HeroObj);
  // Must be read before the next line overwrites it, or Release would restore the held scale.
  _SaveSpeed = engine::Time::timeScale;
  engine::Time::timeScale = kHeldScale;
  holding_ = true;
}

void DeliveryStoryUI::Start() {
  // Multiplies the present speed, so this may run only once per animator.
  for (const engine::Ref<engine::Animator>& animator : _AnimatorList)
    if (engine::Animator* a = animator.Get()) a->SetSpeed(a->Speed() * kAnimatorBoost);
  const std::shared_ptr<StageData>& request = MainSceneMgr::_StageData;
  // A plain pointer is enough here because the request keeps the mission alive and it is used only
  // within Start. Without a mission the story code stays empty and the hero's picture and name are
  // left as built.
  const DeliveryData* mission = request ? request->_DeliveryData.get() : nullptr;
  _StoryCode = mission != nullptr ? mission->_StoryCode : std::string();
  if (const std::shared_ptr<CharData> me = MyUtil::GetCurrentCharData()) {
    if (engine::Sprite* picture = myCharSprite_.Get()) picture->SetSpriteName(me->GetCharCode());
    if (engine::Sprite* picture = _MyCharSprite_InfoUI.Get()) picture->SetSpriteName(me->GetCharCode());
    if (engine::Label* name = _MyCharNameLabel.Get()) name->SetText(MyUtil::GetCharName(*me));
  }
  if (mission != nullptr) {
    // The first entry stands for the whole group; the name and picture lists are checked
    // separately because either may be empty.
    if (engine::Sprite* picture = heroSprite_.Get(); picture != nullptr && !mission->_HeroList.empty())
      picture->SetSpriteName(mission->_HeroList.front());
    if (engine::Label* name = _HeroNameLabel.Get(); name != nullptr && !mission->_HeroName.empty())
      name->SetText(MyUtil::GetLocalizeTextWithKey("HeroNameList/" + mission->_HeroName.front()));
  }
  SetShown(_TalkUI, false);
  StartRoutine("ShowInfo", ShowInfo());
}

engine::Routine DeliveryStoryUI::ShowInfo() {
  // Waits for a frame rather than a span of time, so the held time scale cannot drag it out.
  co_await engine::NextFrame{};
  SetShown(_InfoUI, true);
}

void DeliveryStoryUI::StartTalk() {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kPageSound);
  SetShown(_InfoUI, false);
  SetShown(_TalkUI, true);
  // Raised before the key is built, so texts count from 1 with two digits: story code "A" gives
  // "DeliveryStory/A_01" on the first touch and "DeliveryStory/A_10" on the tenth.
  ++_Index;
  const std::string key =
      "DeliveryStory/" + _StoryCode + "_" + (_Index < 10 ? "0" : "") + std::to_string(_Index);
  const std::string text = engine::Localization::Get(key);
  // No line count is kept: the first number without text is the end, so a gap in the numbering
  // cuts the story short there.
  if (text.empty()) {
    Release();
    _gameObject().SetActive(false);
    return;
  }
  const Line line = SplitLine(text);
  if (engine::Label* label = _TextLabel.Get()) label->SetText(ColorLine(line.text));
  // Both arrows go off first, so a line whose speaker is neither "L" nor "R" shows none and
  // replays nobody.
  SetShown(_Target_L, false);
  SetShown(_Target_R, false);
  if (line.speaker == "L") {
    SetShown(_Target_L, true);
    Replay(_MyCharObj.Get());
  } else if (line.speaker == "R") {
    SetShown(_Target_R, true);
    Replay(_HeroObj.Get());
  }
}

// Switching off and on again puts the speaker through a fresh enable for its line, even when the
// same one speaks twice running.
void DeliveryStoryUI::Replay(engine::GameObject* speaker) {
  if (speaker == nullptr) return;
  speaker->SetActive(false);
  speaker->SetActive(true);
}

// Several paths lead here, and the end of the story can come through twice. The flag lets only the
// first restore the scale, so a later call does not overwrite a value set since.
void DeliveryStoryUI::Release() {
  if (!holding_) return;
  holding_ = false;
  engine::Time::timeScale = _SaveSpeed;
}

void DeliveryStoryUI::OnDisable() { Release(); }

void DeliveryStoryUI::OnDestroy() { Release(); }

void DeliveryStoryUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("DeliveryStoryUI", kDepth);
    auto& story = root.AddComponent<DeliveryStoryUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& info = engine::GameObject::Create("InfoUI", &root);
    story._MyCharSprite_InfoUI = &TemplateParts::Picture(info, "MyChar", "", 2, {200, 240});
    story._MyCharNameLabel = &TemplateParts::Text(info, "MyCharName", "", 3, {0, -150}, {300, 40});
    TemplateParts::Text(info, "Info", MyUtil::GetLocalizeTextWithKey("DeliveryStory_Info_01"), 3, {0, -200},
                        {600, 40});
    info.SetActive(false);
    story._InfoUI = &info;

    engine::GameObject& talk = engine::GameObject::Create("TalkUI", &root);
    story._MyCharObj = &Speaker(talk, "MyChar", -320);
    story._HeroObj = &Speaker(talk, "Hero", 320);
    story._HeroNameLabel = &TemplateParts::Text(talk, "HeroName", "", 3, {320, -130}, {260, 40});
    story._Target_L = &TemplateParts::Picture(talk, "Target_L", "Story_Arrow", 3, {40, 40}).GetGameObject();
    story._Target_L->GetTransform().SetLocalPosition({-320, -170, 0});
    story._Target_R = &TemplateParts::Picture(talk, "Target_R", "Story_Arrow", 3, {40, 40}).GetGameObject();
    story._Target_R->GetTransform().SetLocalPosition({320, -170, 0});
    story._Target_L->SetActive(false);
    story._Target_R->SetActive(false);
    TemplateParts::Picture(talk, "TextBG", "Story_Text_BG", 4, {900, 150})
        .GetTransform()
        .SetLocalPosition({0, -250, 0});
    story._TextLabel = &TemplateParts::Text(talk, "Text", "", 5, {0, -250}, {860, 130});
    story._TalkUI = &talk;
    // Start boosts only the animators in this list; a speaker left out would all but freeze.
    for (engine::GameObject* speaker : {story._MyCharObj.Get(), story._HeroObj.Get()})
      story._AnimatorList.emplace_back(speaker->GetComponent<engine::Animator>());

    TemplateParts::CaptionButton(root, "NextBtn", "Story_Next_01", 6, {360, -330})
        .onClick.Add(&story, &DeliveryStoryUI::StartTalk);
    return &root;
  });
}

}  // namespace qv
