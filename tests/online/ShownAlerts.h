#pragma once

#include <string>
#include <vector>

#include "core/AlertUI.h"
#include "core/MyUtil.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Label.h"

namespace qv {

// The texts of the alerts the screen shows now, oldest first.
inline std::vector<std::string> ShownAlertTexts() {
  std::vector<std::string> texts;
  for (AlertUI* alert : MyUtil::GetMainUI()->GetComponentsInChildren<AlertUI>())
    if (alert->_TextLabel && alert->GetGameObject().ActiveInHierarchy())
      texts.push_back(alert->_TextLabel->Text());
  return texts;
}

}  // namespace qv
