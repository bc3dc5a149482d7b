/*
 * Shows one stat as a title and a value label, and registers the template that wires both. The
 * stored stat name links the two setters: SetValue formats with whatever name SetPassiveType kept,
 * so a later name change does not rewrite a value already shown.
 */
#include "combat/PassiveInfo.h"

#include <optional>
#include <string>
#include <utility>

#include "combat/PassiveType.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"

namespace qv {

void PassiveInfo::SetPassiveType(std::string PassiveType) {
  _PasiveType = std::move(PassiveType);
  // The parameter hides the enum of the same name, hence the qv:: prefix.
  const std::optional<qv::PassiveType> type = PassiveTypeFromName(_PasiveType);
  if (!type) return;
  if (engine::Label* title = _Title.Get()) title->SetText(MyUtil::GetPassiveName(*type));
}

void PassiveInfo::SetValue(float Value) {
  if (engine::Label* value = _Value.Get()) value->SetText(MyUtil::GetPassiveValueString(_PasiveType, Value));
}

void PassiveInfo::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& line = engine::GameObject::Create("PassiveInfo");
    auto& info = line.AddComponent<PassiveInfo>();
    info._Title = &TemplateParts::Text(line, "Title", "", 3, {-90, 0}, {180, 30});
    info._Value = &TemplateParts::Text(line, "Value", "", 3, {90, 0}, {180, 30});
    return &line;
  });
}

}  // namespace qv
