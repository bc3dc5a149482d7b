/*
 * Builds the theme icons and level marks that the board's entries and the detail page show, and
 * gives both access to the user's record. The builders leave the icons and marks hidden; ShowTheme
 * then picks by child name and ShowLevel by child order, so both rely on how the children were
 * made. Board and Save do without a UserMgr: no board, and nothing saved.
 */
#include "stages/DeliveryScreenParts.h"

#include <algorithm>
#include <string>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/ui/Sprite.h"
#include "online/LobbyMainUI.h"
#include "stages/DeliveryData.h"
#include "stages/MyDeliveryData.h"

namespace qv {

engine::GameObject& DeliveryScreenParts::ThemeIcons(engine::GameObject& parent, int depth,
                                                    engine::Vector2 at) {
  engine::GameObject& icons = engine::GameObject::Create("Theme", &parent);
  icons.GetTransform().SetLocalPosition({at.x, at.y, 0});
  for (int base = 1; base <= kThemeIcons; ++base)
    TemplateParts::Picture(icons, std::to_string(base), "Stage_Theme_0" + std::to_string(base), depth,
                           {90, 60})
        .GetGameObject()
        .SetActive(false);
  return icons;
}

engine::GameObject& DeliveryScreenParts::LevelMarks(engine::GameObject& parent, int depth,
                                                    engine::Vector2 at) {
  engine::GameObject& marks = engine::GameObject::Create("Level", &parent);
  marks.GetTransform().SetLocalPosition({at.x, at.y, 0});
  for (int i = 0; i < kLevelMarks; ++i) {
    engine::Sprite& mark =
        TemplateParts::Picture(marks, std::to_string(i + 1), "Delivery_Level_01", depth, {20, 20});
    // Marks run to the right, 22 apart: x is 0, 22, 44, 66 and 88.
    mark.GetTransform().SetLocalPosition({static_cast<float>(i * 22), 0, 0});
    mark.GetGameObject().SetActive(false);
  }
  return marks;
}

void DeliveryScreenParts::ShowTheme(engine::GameObject* icons, int themeCode) {
  if (icons == nullptr) return;
  // Theme 12 shows icon "2"; a remainder with no icon of that name, such as 0 or 7, hides them
  // all.
  const std::string shown = std::to_string(themeCode % 10);
  for (engine::Transform* icon : icons->GetTransform().Children())
    icon->GetGameObject().SetActive(icon->GetGameObject().Name() == shown);
}

void DeliveryScreenParts::ShowLevel(engine::GameObject* marks, int level) {
  if (marks == nullptr) return;
  int index = 0;
  // Level 3 shows children 0 to 2 and hides 3 and 4; level 0 hides all.
  for (engine::Transform* mark : marks->GetTransform().Children())
    mark->GetGameObject().SetActive(index++ < level);
}

engine::GameObject* DeliveryScreenParts::UIRoot() { return MyUtil::GetMainUI(); }

engine::GameObject* DeliveryScreenParts::LobbyRoot() {
  if (LobbyMainUI* lobby = LobbyMainUI::Singleton.Get())
    if (engine::GameObject* root = lobby->_MainUI.Get()) return root;
  return MyUtil::GetMainUI();
}

// The result points into the UserMgr's own record, so look it up anew rather than keep it.
MyDeliveryData* DeliveryScreenParts::Board() {
  UserMgr* owner = UserMgr::Singleton.Get();
  return owner != nullptr ? &owner->_QVUserData._MyDeliveryData : nullptr;
}

// Compares pointers, not contents: a Clone of a listed mission is not on the board.
bool DeliveryScreenParts::OnBoard(const std::shared_ptr<DeliveryData>& mission) {
  const MyDeliveryData* board = Board();
  return mission != nullptr && board != nullptr &&
         std::find(board->_DeliveryList.begin(), board->_DeliveryList.end(), mission) !=
             board->_DeliveryList.end();
}

void DeliveryScreenParts::Save() {
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

}  // namespace qv
