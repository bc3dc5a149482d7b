#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

// The first scene: platform start-up, the logo-title-button sequence, guest start, the cloud
// copy download and the asynchronous load of the lobby behind a progress bar.
class TitleMgr : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "TitleScene";
  static constexpr std::string_view kLobbyScene = "LobbyScene";
  static constexpr std::string_view kConsentPath = "UI/Title/GDPR_UI";
  static constexpr std::string_view kLoginTypeKey = "LoginType";
  // The alert when the cloud copy cannot be read as a record.
  static constexpr std::string_view kCloudBadKey = "Cloud_Bad_01";
  static constexpr std::string_view kTitleMusic = "Theme_01";

  // The title manager of the loaded title scene; empty once the scene is gone.
  static inline engine::Ref<TitleMgr> Instance;

  engine::Ref<engine::GameObject> _mainUI;
  engine::Ref<engine::GameObject> _Logo;
  engine::Ref<engine::GameObject> _Title;
  engine::Ref<engine::GameObject> _GotoLobbyBtn;
  engine::Ref<engine::GameObject> _Wait;
  engine::Ref<engine::ProgressBar> _Progress;
  // Language-dependent title elements; 0 and 1 are used.
  std::vector<engine::Ref<engine::GameObject>> titleObj;
  engine::Ref<engine::GameObject> cloudUI;
  engine::Ref<engine::Label> verLabel;
  // The consent screen, inactive until a first start needs it.
  engine::Ref<engine::GameObject> gdprUI;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The guest start button.
  void GuestLogin();
  // The consent screen first when nothing was ever saved on this device, else the lobby.
  void GotoLobby();
  // Starts the lobby load; the consent screen's OK calls it too. Once per title scene: a
  // second press would only show a finished bar over the load that runs.
  void LoadScene();
  // The cloud-load button.
  void TouchLoadGameData();

  // Registers the title scene and its reader of the UI root.
  static void RegisterScene();

 private:
  engine::Routine IE_Title();
  engine::Routine IE_LoadLobby();
  // Checks the downloaded copy; a readable one replaces the local save, whose old text is kept
  // aside.
  void OnCloudCopyLoaded();

  bool loading_ = false;
};

}  // namespace qv
