/*
 * Shows how many of one item the player holds, in a form such as "x1,250". Place makes a label
 * from the template and gives it an item code. The label doesn't follow the inventory by itself:
 * Start draws it once, and a later change shows only after another ShowKeyCount call.
 */
#include "meta/CurrentKeyUI.h"

#include <utility>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/scene/StaticReset.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"

namespace qv {

engine::Ref<CurrentKeyUI> CurrentKeyUI::Singleton;

namespace {

// Registers during static initialization; the hook empties the pointer so that it doesn't outlive
// a static reset.
const bool kResetRegistered = engine::StaticReset::Register([] { CurrentKeyUI::Singleton.Reset(); });

constexpr int kDepth = 20;

engine::GameObject* BuildLabel() {
  engine::GameObject& root = engine::GameObject::Create("CurrentKeyUI");
  auto& keys = root.AddComponent<CurrentKeyUI>();
  keys._KeyCountLabel = &TemplateParts::Text(root, "KeyCountLabel", "", kDepth, {}, {160, 40});
  return &root;
}

}  // namespace

void CurrentKeyUI::Awake() {
  (void)kResetRegistered;
  Singleton = this;
}

void CurrentKeyUI::Start() { ShowKeyCount(); }

void CurrentKeyUI::ShowKeyCount() {
  engine::Label* label = _KeyCountLabel.Get();
  if (!label) {
    engine::Log::Warning("CurrentKeyUI: no label to show the count of " + _ItemCode);
    return;
  }
  label->SetText("x" + engine::Format::N0(MyUtil::GetItemCountFromInventory(_ItemCode)));
}

CurrentKeyUI* CurrentKeyUI::Place(engine::GameObject& parent, engine::Vector2 at, std::string itemCode) {
  engine::GameObject* root = engine::Instantiate(kPath, &parent);
  if (!root) return nullptr;
  root->GetTransform().SetLocalPosition({at.x, at.y, 0});
  CurrentKeyUI* keys = root->GetComponent<CurrentKeyUI>();
  // ShowKeyCount reads the code at each call, so a draw made before this line would count the
  // default key.
  if (keys) keys->_ItemCode = std::move(itemCode);
  return keys;
}

void CurrentKeyUI::RegisterTemplates() { engine::Resources::Register(std::string(kPath), BuildLabel); }

}  // namespace qv
