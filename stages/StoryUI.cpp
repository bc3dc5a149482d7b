/*
 * Plays a dialogue from localised lines whose keys are a base code plus a running index.
 * SetStoryCode records the story, derives the base code and shows the first line; each press
 * raises the index and shows the next. A line is split into left portrait, right portrait, speaker
 * and text, and these drive the portraits, tints, arrows and effects in that order. No line count
 * is kept: the first missing or malformed line ends the story and destroys the screen.
 */
#include "stages/StoryUI.h"

#include "combat/ShakeCamera.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace qv {

namespace {

constexpr int kDepth = 40;
constexpr const char* kFlashPath = "Effect/LobbyScene/WhiteEffect_02";
constexpr const char* kZipJungPath = "Effect/LobbyScene/ZipJung_01";

// Tells whether the tag was in the text and strips it in the same step. All its occurrences go at
// once, so an effect tagged twice in one line still plays once.
bool Take(std::string& text, std::string_view tag) {
  if (text.find(tag) == std::string::npos) return false;
  SimpleScript::ReplaceAll(text, tag, "");
  return true;
}

engine::Transform* Part(engine::GameObject* side, const char* path) {
  return side ? side->GetTransform().Find(path) : nullptr;
}

// The side's portrait on show: the first active child of its "Panel/CharObj".
engine::GameObject* ShownPortrait(engine::GameObject* side) {
  // Looks at each child's own active flag, which ShowSide sets on the matching portrait only. The
  // result is null when the side is missing or no portrait matched.
  engine::Transform* chars = Part(side, "Panel/CharObj");
  if (!chars) return nullptr;
  for (engine::Transform* child : chars->Children())
    if (child->GetGameObject().ActiveSelf()) return &child->GetGameObject();
  return nullptr;
}

// The object names are a contract: ShowSide and Tint look up "Panel/CharObj" and "Panel/Name", and
// a portrait is found by its name being equal to the character code. Portraits start inactive, so
// a side is empty until a line names someone.
engine::GameObject& Side(engine::GameObject& parent, std::string name, float x) {
  engine::GameObject& side = engine::GameObject::Create(std::move(name), &parent);
  side.GetTransform().SetLocalPosition({x, 60.0f, 0.0f});
  engine::GameObject& panel = engine::GameObject::Create("Panel", &side);
  engine::GameObject& chars = engine::GameObject::Create("CharObj", &panel);
  for (const std::string& code : StoryUI::CharCodes())
    TemplateParts::Picture(chars, code, "Portrait_" + code, kDepth + 1, {260, 320})
        .GetGameObject()
        .SetActive(false);
  TemplateParts::Text(panel, "Name", "", kDepth + 2, {0, -180}, {240, 40});
  return side;
}

}  // namespace

const std::vector<std::string>& StoryUI::CharCodes() {
  static const std::vector<std::string> codes = {"Char_01", "Master_01", "Elf_01", "Satan_01", "Merchant_01"};
  return codes;
}

// "Story_103_7_1_2" is cut into 103, 7, 1 and 2 and gives "103_7_1"; "Story_103_7" has only two
// parts and gives an empty string, which SetStoryCode treats as no story.
std::string StoryUI::BaseCode(const std::string& StoryCode) {
  std::string rest = StoryCode;
  SimpleScript::ReplaceAll(rest, "Story_", "");
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = rest.find('_'); at != std::string::npos; at = rest.find('_', from)) {
    parts.push_back(rest.substr(from, at - from));
    from = at + 1;
  }
  // The loop pushes only what stands before an underscore, so the tail is added here; a code
  // without any underscore still yields one part.
  parts.push_back(rest.substr(from));
  if (parts.size() < 3) return {};
  return parts[0] + "_" + parts[1] + "_" + parts[2];
}

// "Elf_01/None/Left/Yes/no" becomes "Elf_01", "None", "Left" and "Yes/no". With fewer than three
// slashes the fields gathered so far are dropped, so a caller sees either four fields or none.
std::vector<std::string> StoryUI::Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  // The text is everything after the third "/": it may hold more of them.
  for (int i = 0; i < 3; ++i) {
    const std::size_t at = line.find('/', from);
    if (at == std::string::npos) return {};
    fields.push_back(line.substr(from, at - from));
    from = at + 1;
  }
  fields.push_back(line.substr(from));
  return fields;
}

void StoryUI::SetStoryCode(const std::string& StoryCode) {
  if (UserMgr* owner = UserMgr::Singleton.Get()) {
    std::vector<std::string>& codes = owner->_QVUserData._EventCodeList;
    // The full code is stored, not the base code, and at most once. This happens before the code
    // is checked, so a story that cannot be shown is recorded as well.
    if (!SimpleScript::FindList(codes, StoryCode)) codes.push_back(StoryCode);
  }
  _BaseStoryCode = BaseCode(StoryCode);
  if (_BaseStoryCode.empty()) {
    engine::Log::Warning("StoryUI: the story code " + StoryCode + " has fewer than three parts; no story");
    End();
    return;
  }
  // The index starts at 1 and is not reset here, so the first key ends in "_1". A story without
  // that line closes at once.
  if (!ShowLine()) End();
}

void StoryUI::TouchBtn() {
  ++_CurrentIndex;
  if (!ShowLine()) {
    End();
    return;
  }
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Page_01");
}

bool StoryUI::ShowLine() {
  const std::string key = "Story/" + _BaseStoryCode + "_" + std::to_string(_CurrentIndex);
  if (!engine::Localization::Has(key)) return false;
  const std::vector<std::string> fields = Fields(engine::Localization::Get(key));
  if (fields.empty()) {
    engine::Log::Warning("StoryUI: " + key + " does not hold four \"/\" fields; the story ends");
    return false;
  }
  // Both portraits must be chosen before the speaker is handled, because Tint colours whichever
  // portrait is active at that moment.
  ShowSide(_LeftChar.Get(), fields[0]);
  ShowSide(_RightChar.Get(), fields[1]);
  if (_LeftArrow) _LeftArrow->SetActive(false);
  if (_RightArrow) _RightArrow->SetActive(false);
  const std::string& speaker = fields[2];
  if (speaker.find("Left") != std::string::npos) {
    Replay(_LeftChar.Get());
    if (_LeftArrow) _LeftArrow->SetActive(true);
    // Both sides are tinted on each change of speaker, since the colours set for the previous line
    // stay on the widgets.
    Tint(_RightChar.Get(), _NonHighlightColor);
    Tint(_LeftChar.Get(), engine::Color::White());
  } else if (speaker.find("Right") != std::string::npos) {
    if (_RightArrow) _RightArrow->SetActive(true);
    Replay(_RightChar.Get());
    Tint(_RightChar.Get(), engine::Color::White());
    Tint(_LeftChar.Get(), _NonHighlightColor);
  } else if (speaker.find('-') != std::string::npos) {
    // A dash as speaker dims both sides and leaves both arrows off. A speaker field that matches
    // none of the three cases keeps the tints as they were.
    Tint(_LeftChar.Get(), _NonHighlightColor);
    Tint(_RightChar.Get(), _NonHighlightColor);
  }
  // Switched off before ApplyTags, which may switch it on again for this line; in the other order
  // the shout would never be seen.
  if (_ShoutEffect) _ShoutEffect->SetActive(false);
  std::string text = ApplyTags(fields[3]);
  if (_TextLabel) _TextLabel->SetText(std::move(text));
  return true;
}

std::string StoryUI::ApplyTags(std::string text) {
  // Effect tags are removed as they fire, so they do not appear in the text. The shake and the
  // shout share one tag, and the shake is skipped when there is no camera.
  if (Take(text, "[fx_03]")) {
    if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShake(0.1f);
    if (_ShoutEffect) _ShoutEffect->SetActive(true);
  }
  if (Take(text, "[fx_01]")) SimpleScript::MakeObjectWithParent(kFlashPath, MyUtil::GetMainUI());
  if (Take(text, "[fx_02]")) SimpleScript::MakeObjectWithParent(kZipJungPath, MyUtil::GetMainUI());
  SimpleScript::ReplaceAll(text, "[gray]", "[9f9f9f]");
  SimpleScript::ReplaceAll(text, "[red]", "[ff6f6f]");
  SimpleScript::ReplaceAll(text, "[yellow]", "[a54e30]");
  // The leading code sets the base colour, and later codes override it from where they stand:
  // "[red]No" ends up as "[000000][ff6f6f]No".
  return "[000000]" + text;
}

void StoryUI::ShowSide(engine::GameObject* side, const std::string& code) {
  engine::Transform* chars = Part(side, "Panel/CharObj");
  engine::Transform* name = Part(side, "Panel/Name");
  // A code containing "None" hides the portrait group and the name together. The single portraits
  // keep their flags, and the next real code sets them anew.
  const bool shown = code.find("None") == std::string::npos;
  if (chars) chars->GetGameObject().SetActive(shown);
  if (name) name->GetGameObject().SetActive(shown);
  if (!shown || !chars) return;
  bool found = false;
  for (engine::Transform* child : chars->Children()) {
    // The flag is set on every child, so the portrait of the previous line goes off in the same
    // pass that shows the new one.
    const bool match = child->GetGameObject().Name() == code;
    child->GetGameObject().SetActive(match);
    found = found || match;
  }
  if (!found) engine::Log::Warning("StoryUI: no portrait for " + code + "; the side stays empty");
  // The name key is built from the code, so "Elf_01" reads "Name_Elf_01". This also runs when no
  // portrait matched, leaving a name without a picture.
  if (auto* label = name ? name->GetGameObject().GetComponent<engine::Label>() : nullptr)
    label->SetText(MyUtil::GetLocalizeTextWithKey("Name_" + code));
}

void StoryUI::Tint(engine::GameObject* side, engine::Color color) {
  engine::GameObject* portrait = ShownPortrait(side);
  if (!portrait) return;
  if (auto* widget = portrait->GetComponent<engine::Widget>()) widget->SetColor(color);
  if (engine::Transform* name = Part(side, "Panel/Name"))
    if (auto* label = name->GetGameObject().GetComponent<engine::Widget>()) label->SetColor(color);
}

void StoryUI::Replay(engine::GameObject* side) {
  if (!side) return;
  // Switching off and on again restarts whatever on the side begins when it is activated.
  side->SetActive(false);
  side->SetActive(true);
}

void StoryUI::End() { engine::Destroy(&_gameObject()); }

void StoryUI::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = TemplateParts::Screen("Story_UI", kDepth);
    StoryUI& story = root.AddComponent<StoryUI>();
    TemplateParts::Backdrop(root, 0);
    story._LeftChar = &Side(root, "LeftChar", -300.0f);
    story._RightChar = &Side(root, "RightChar", 300.0f);
    story._LeftArrow =
        &TemplateParts::Picture(root, "LeftArrow", "Story_Arrow", kDepth + 3, {40, 40}).GetGameObject();
    story._LeftArrow->GetTransform().SetLocalPosition({-300, -150, 0});
    story._RightArrow =
        &TemplateParts::Picture(root, "RightArrow", "Story_Arrow", kDepth + 3, {40, 40}).GetGameObject();
    story._RightArrow->GetTransform().SetLocalPosition({300, -150, 0});
    story._ShoutEffect =
        &TemplateParts::Picture(root, "Shout", "Story_Shout", kDepth + 3, {600, 140}).GetGameObject();
    story._ShoutEffect->GetTransform().SetLocalPosition({0, -230, 0});
    // Hidden until a line carries the shout tag.
    story._ShoutEffect->SetActive(false);
    TemplateParts::Picture(root, "TextBG", "Story_Text_BG", kDepth + 4, {900, 150})
        .GetTransform()
        .SetLocalPosition({0, -250, 0});
    story._TextLabel = &TemplateParts::Text(root, "Text", "", kDepth + 5, {0, -250}, {860, 130});
    engine::Button& next =
        TemplateParts::CaptionButton(root, "NextBtn", "Story_Next_01", kDepth + 6, {360, -330});
    next.onClick.Add(&story, &StoryUI::TouchBtn);
    return &root;
  });
  // Registered together with the screen because ApplyTags creates this effect by its path.
  engine::Resources::Register(kZipJungPath,
                              [] { return &TemplateParts::WhiteFlash("ZipJung_01", 900, 0.5f, 0.5f); });
}

}  // namespace qv
