#pragma once

#include <string_view>

#include "core/MyClass.h"
#include "core/TitleMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The notice of the settings menu: the dated text kept in the preferences, read once shown.
class NoticeUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/NoticeUI";
  static constexpr std::string_view kNewKey = "NewNotice";
  static constexpr std::string_view kDateKey = "Notice_Date";
  static constexpr std::string_view kTextKey = "Notice_Text";
  static constexpr std::string_view kNoNotice = "No Notice";

  engine::Ref<engine::Label> _DateLabel;
  engine::Ref<engine::Label> _NoticeTextLabel;

  void Start() override;
  void TouchClose();
  static void RegisterTemplates();
};

// The first start's consent screen of the title scene: its text in the device's language; OK
// goes on to the lobby. Nothing about it is stored.
class GDPR_UI : public MyClass {
 public:
  static constexpr std::string_view kPath = TitleMgr::kConsentPath;

  engine::Ref<engine::GameObject> krLabel;
  engine::Ref<engine::GameObject> usLabel;

  void Start() override;
  void TouchOK();
  static void RegisterTemplates();
};

// The privacy dialog inside the consent screen: a tick, a close button and the policy page of
// the player's country.
class PrivacyUI : public MyClass {
 public:
  engine::Ref<engine::GameObject> _CheckObj;
  engine::Ref<engine::GameObject> _ErrUI;

  void TouchCheck();
  void TouchDone();
  void ShowSite();
};

// The one-time review request of the lobby: greets the player by name and offers the store.
class Review_UI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Review_UI";
  static constexpr std::string_view kShownKey = "Review";
  static constexpr std::string_view kStorePrefix = "market://details?id=";

  engine::Ref<engine::Label> _TextLabel;

  void Start() override;
  void OnDestroy() override;
  void OpenURL();
  void DestroyUI();
  static void RegisterTemplates();
};

}  // namespace qv
