/*
 * Fills one log line, with a coloured heading chosen by kind and the text beside it, and registers
 * the template that wires both labels.
 */
#include "battle/LogText.h"

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"

namespace qv {

void LogText::SetLogText(MyLogType LogType, const std::string& Text) {
  const char* prefix = nullptr;
  const char* key = nullptr;
  switch (LogType) {
    case MyLogType::System:
      // The hex digits in the first brackets are the colour code; the second bracket opens the
      // visible heading, which is closed when the text is set.
      prefix = "[ffef38][";
      key = "시스템";
      break;
    case MyLogType::GetItem:
      prefix = "[38d3ff][";
      key = "아이템 획득";
      break;
    case MyLogType::GetEquipment:
      prefix = "[FF6E38FF][";
      key = "장비 획득";
      break;
  }
  // A kind without a case leaves prefix null, so the heading keeps its former text while the body
  // still changes.
  if (prefix && _TitleLabel) _TitleLabel->SetText(prefix + MyUtil::GetLocalizeTextWithKey(key) + "]");
  if (_TextLabel) _TextLabel->SetText(Text);
}

void LogText::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& line = engine::GameObject::Create("LogText");
    LogText& log = line.AddComponent<LogText>();
    log._TitleLabel = &TemplateParts::Text(line, "Title", "", 6, {-180, 0}, {120, 24});
    log._TextLabel = &TemplateParts::Text(line, "Text", "", 6, {60, 0}, {360, 24});
    return &line;
  });
}

}  // namespace qv
