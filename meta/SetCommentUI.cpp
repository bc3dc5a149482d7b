/*
 * Asks for two comments and checks them, without keeping either. BuildDialog creates the entries
 * and wires the done button to SetComment, which puts each filled entry through RefusalOf. The
 * first refusal raises its alert and leaves the dialog open; otherwise a confirmation shows and
 * the dialog is destroyed.
 */
#include "meta/SetCommentUI.h"

#include <string>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/TouchDestroy.h"
#include "engine/codec/Utf8.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 400;
// Above kMaxLength, so a comment of 15 can be typed and gets its alert.
constexpr int kEntryLimit = 32;

engine::InputField& Entry(engine::GameObject& root, std::string name, std::string_view captionKey, float y) {
  // Builds the caption's name before the move below empties name. The caption sits 50 above its
  // entry: 150 for the entry at 100.
  TemplateParts::Text(root, name + "Caption", MyUtil::GetLocalizeTextWithKey(captionKey), 2, {0, y + 50},
                      {560, 50});
  return TemplateParts::TextEntry(root, std::move(name), 2, {0, y}, kEntryLimit);
}

engine::GameObject* BuildDialog() {
  engine::GameObject& root = TemplateParts::Screen("SetCommentUI", kPanelDepth);
  SetCommentUI& dialog = root.AddComponent<SetCommentUI>();
  TemplateParts::Backdrop(root, 0);
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("SetComment_Title_01"), 2, {0, 220},
                      {560, 60});
  dialog._LobbyCommentLabel = &Entry(root, "LobbyCommentInput", "SetComment_Lobby_01", 100);
  dialog._SkillCommentLabel = &Entry(root, "SkillCommentInput", "SetComment_Skill_01", -40);
  TemplateParts::CaptionButton(root, "DoneBtn", "SetComment_Done_01", 2, {-120, -180})
      .onClick.Add(&dialog, &SetCommentUI::SetComment);
  TemplateParts::CaptionButton(root, "CloseBtn", "SetComment_Close_01", 2, {120, -180})
      .GetGameObject()
      .AddComponent<TouchDestroy>();
  return &root;
}

}  // namespace

std::string_view SetCommentUI::RefusalOf(std::string_view comment) {
  // Counts UTF-16 units, not bytes: 14 Hangul syllables pass, though they take 42 bytes, while 8
  // emoji of two units each make 16 and are refused. A comment that fails both tests gets the
  // length alert.
  if (engine::Utf8::ToUtf16(comment).size() > static_cast<std::size_t>(kMaxLength)) return "CommentErr_01";
  if (!SimpleScript::CheckWebVertionString(comment)) return "Err_15";
  return {};
}

void SetCommentUI::SetComment() {
  // An untouched entry shows its placeholder and holds no comment: it is skipped.
  for (const engine::Ref<engine::InputField>& entry : {_LobbyCommentLabel, _SkillCommentLabel}) {
    const engine::InputField* field = entry.Get();
    if (field == nullptr || field->Value().empty()) continue;
    if (std::string_view refusal = RefusalOf(field->Value()); !refusal.empty()) {
      MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, refusal);
      // Leaves before the confirmation, so the typed text stays for correction.
      return;
    }
  }
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "CommentSet_01");
  engine::Destroy(&GetGameObject());
}

void SetCommentUI::RegisterTemplates() { engine::Resources::Register(std::string(kPath), BuildDialog); }

}  // namespace qv
