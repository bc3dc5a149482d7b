/*
 * Keeps the mail badge in step with the length of the user's message list. Awake publishes the
 * instance and subscribes to UserMgr's reload event, Start does the first refresh and OnDestroy
 * undoes both steps of Awake. Mailbox code that removes entries calls ReloadMessageCount through
 * Singleton.
 */
#include "meta/MessageIcon.h"

#include <cstdint>

#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/scene/StaticReset.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenRotation.h"
#include "stages/DungeonUI.h"

namespace qv {

namespace {
// The initialiser runs for its side effect, handing StaticReset a callback that empties Singleton;
// the cast in Awake only marks the constant as used.
const bool kResetRegistered = engine::StaticReset::Register([] { MessageIcon::Singleton.Reset(); });

constexpr int kBadgeDepth = 40;
}  // namespace

void MessageIcon::Awake() {
  (void)kResetRegistered;
  Singleton = this;
  UserMgr::ReloadMessageCount.Add(this, &MessageIcon::ReloadMessageCount);
}

void MessageIcon::Start() { ReloadMessageCount(); }

void MessageIcon::OnDestroy() {
  UserMgr::ReloadMessageCount.Remove(this, &MessageIcon::ReloadMessageCount);
  // Another icon may have taken Singleton in its own Awake, so only the current holder clears it.
  if (Singleton.Get() == this) Singleton.Reset();
}

void MessageIcon::ReloadMessageCount() {
  if (DungeonUI::Singleton) return;
  const UserMgr* owner = UserMgr::Singleton.Get();
  const std::size_t count = owner != nullptr ? owner->_QVUserData._MessageList.size() : 0;
  engine::GameObject* badge = _MessgeCountObj.Get();
  // Looked up once and then cached; a button made by AddTo has the label set already and skips
  // this.
  if (!_MessageCount && badge != nullptr) _MessageCount = badge->GetComponentInChildren<engine::Label>(true);
  if (count > 0) {
    if (engine::Label* label = _MessageCount.Get())
      label->SetText(engine::Format::N0(static_cast<std::int64_t>(count)));
    if (badge != nullptr) badge->SetActive(true);
    if (engine::TweenRotation* swing = _Ani.Get()) swing->SetEnabled(true);
    if (engine::GameObject* effect = _AlertEffect.Get()) {
      // Off and on again, so the effect restarts even if it is still active from the last refresh.
      effect->SetActive(false);
      effect->SetActive(true);
    }
    return;
  }
  if (badge != nullptr) badge->SetActive(false);
  if (engine::TweenRotation* swing = _Ani.Get()) swing->SetEnabled(false);
  // The swing can be stopped at any angle, so the button is turned upright here.
  GetTransform().SetLocalEulerAngles({0, 0, 0});
}

MessageIcon& MessageIcon::AddTo(engine::GameObject& button) {
  auto& icon = button.AddComponent<MessageIcon>();
  icon._Ani = &TemplateParts::Swing(button);
  engine::GameObject& badge =
      TemplateParts::Picture(button, "MessageCount", "Badge_Red", kBadgeDepth, {28, 28}).GetGameObject();
  badge.GetTransform().SetLocalPosition({40, 20, 0});
  icon._MessageCount = &TemplateParts::Text(badge, "Count", "", kBadgeDepth + 1, {}, {40, 24});
  badge.SetActive(false);
  icon._MessgeCountObj = &badge;
  icon._AlertEffect = &TemplateParts::AlertEffect(button, kBadgeDepth - 1);
  return icon;
}

}  // namespace qv
