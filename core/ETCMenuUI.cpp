/*
 * Builds the lobby settings screen as a template and handles its buttons. BuildMenu creates the
 * widgets, keeps references to those needed later and binds the handlers; Start then draws the
 * stored state. The switches live in Prefs, where 1 means off, and a press writes the value before
 * the icon is redrawn from it. The notice, coupon and offer wall screens take the menu's place,
 * while a cloud save continues through callbacks that do not need the menu.
 */
#include "core/ETCMenuUI.h"

#include <string>
#include <tuple>

#include "core/AlertType.h"
#include "core/MyAudioMgr.h"
#include "core/MyServerSaveMgr.h"
#include "core/MyUtil.h"
#include "core/RecordJson.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/TouchDestroy.h"
#include "core/TouchHide.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/Localization.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace qv {

namespace {
constexpr std::string_view kWho = "ETCMenuUI";
constexpr int kPanelDepth = 300;
// Higher than kPanelDepth, so the flash is drawn over the menu.
constexpr int kFlashDepth = 1300;
constexpr float kFlashSeconds = 0.3f;
constexpr float kDisabledAlpha = 0.3f;

// Exactly 1 is off; the switches write only 0 and 1.
bool IsOff(std::string_view key) { return engine::Prefs::GetInt(key) == 1; }

// Zero becomes 1 and anything else becomes 0, so a stray value is back in range after one press.
void Toggle(std::string_view key) {
  engine::Prefs::SetInt(key, engine::Prefs::GetInt(key) == 0 ? 1 : 0);
  engine::Prefs::Save();
}

// Draws from the stored value, not from an argument, so the preference must be written before this
// is called. Hiding all children first leaves just one state visible.
void ShowIcon(engine::GameObject* icon, std::string_view key) {
  if (icon == nullptr) return;
  SimpleScript::AllHideChildren(icon->GetTransform());
  if (engine::Transform* shown = icon->GetTransform().Find(IsOff(key) ? "Off" : "On"))
    shown->GetGameObject().SetActive(true);
}

// Looked up at each use and tested for null by the callers, so the switches still store their
// state when there is no audio manager.
MyAudioMgr* Audio() { return MyAudioMgr::instance.Get(); }

// A switch row: the button that flips it and its icon, whose "On" and "Off" children show the state.
engine::GameObject& SwitchRow(engine::GameObject& root, ETCMenuUI& menu, void (ETCMenuUI::*press)(),
                              const std::string& name, std::string_view captionKey, float y) {
  engine::Button& button = TemplateParts::CaptionButton(root, name + "Btn", captionKey, 2, {-80, y});
  button.onClick.Add(&menu, press);
  engine::GameObject& icon = engine::GameObject::Create(name + "Icon", &root);
  icon.GetTransform().SetLocalPosition({80, y, 0});
  // ShowIcon finds these two children by the names "On" and "Off". The row is built showing "On",
  // and Start corrects it to the stored state.
  TemplateParts::Text(icon, "On", MyUtil::GetLocalizeTextWithKey("ETC_On_01"), 3, {}, {120, 60});
  TemplateParts::Text(icon, "Off", MyUtil::GetLocalizeTextWithKey("ETC_Off_01"), 3, {}, {120, 60})
      .GetGameObject()
      .SetActive(false);
  return icon;
}

engine::Button& HandlerButton(engine::GameObject& parent, ETCMenuUI& menu, void (ETCMenuUI::*press)(),
                              std::string name, std::string_view captionKey, engine::Vector2 at) {
  engine::Button& button = TemplateParts::CaptionButton(parent, std::move(name), captionKey, 2, at);
  button.onClick.Add(&menu, press);
  return button;
}

engine::GameObject* BuildMenu() {
  engine::GameObject& root = TemplateParts::Screen("ETCMenuUI", kPanelDepth);
  ETCMenuUI& menu = root.AddComponent<ETCMenuUI>();
  TemplateParts::Backdrop(root, 0);
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("ETC_Title_01"), 2, {0, 300}, {400, 60});

  // "BGM" only names the row's objects here. The Prefs key is spelled again in SetBGM and
  // ShowBGMIcon, and likewise for the other two rows, so renaming one does not rename the other.
  menu._BGMIcon = &SwitchRow(root, menu, &ETCMenuUI::SetBGM, "BGM", "ETC_BGM_01", 220);
  menu._SFXIcon = &SwitchRow(root, menu, &ETCMenuUI::SetSFX, "SFX", "ETC_SFX_01", 140);
  menu._PostEffectIcon =
      &SwitchRow(root, menu, &ETCMenuUI::SetPostEffect, "PostEffect", "ETC_PostEffect_01", 60);

  // The language buttons pass themselves: the object name picks the language.
  for (auto [name, caption, x] :
       {std::tuple{"en", "ETC_Lang_En_01", -80.0f}, std::tuple{"ko", "ETC_Lang_Ko_01", 80.0f}}) {
    engine::Button& lang = TemplateParts::CaptionButton(root, name, caption, 2, {x, -20});
    lang.onClick.Add(&menu, &ETCMenuUI::TouchLang, &lang.GetGameObject());
  }

  engine::Label& uid = TemplateParts::Text(root, "uidLabel", MyUtil::GetLocalizeTextWithKey("ETC_Uid_01"), 2,
                                           {0, -90}, {400, 50});
  menu.uidLabel = &uid;
  engine::Button& login =
      TemplateParts::CaptionButton(root, "googleLoginBtn", "ETC_Login_01", 2, {-160, -150});
  menu.googleLoginBtn = &login.GetGameObject();
  HandlerButton(root, menu, &ETCMenuUI::TouchRankUI, "RankBtn", "ETC_Rank_01", {0, -150});
  HandlerButton(root, menu, &ETCMenuUI::StartSaveToServer, "CloudSaveBtn", "ETC_CloudSave_01", {160, -150});
  HandlerButton(root, menu, &ETCMenuUI::ShowNoticeUI, "NoticeBtn", "ETC_Notice_01", {-160, -220});
  HandlerButton(root, menu, &ETCMenuUI::ShowCouponUI, "CouponBtn", "ETC_Coupon_01", {0, -220});
  HandlerButton(root, menu, &ETCMenuUI::TouchDel, "DelBtn", "ETC_Del_01", {160, -220});
  HandlerButton(root, menu, &ETCMenuUI::TouchKakaoTalk, "ChatBtn", "ETC_Chat_01", {-80, -290});
  HandlerButton(root, menu, &ETCMenuUI::TouchMail, "MailBtn", "ETC_Mail_01", {80, -290});
  HandlerButton(root, menu, &ETCMenuUI::ShowOfferWall, "OfferWallBtn", "ETC_OfferWall_01", {240, -290});

  // The leaderboard panel: one button per leaderboard, named by its id.
  engine::GameObject& ranks = TemplateParts::Screen("rankUI", 1);
  // Puts the panel under the menu's root, so the template stays one tree.
  ranks.GetTransform().SetParent(&root.GetTransform(), false);
  TemplateParts::Backdrop(ranks, 10);
  // The four boards sit at 150, 70, -10 and -90, and the close button takes the next step, -170. A
  // further board moves it down by 80.
  float y = 150;
  for (std::string_view board : ETCMenuUI::kLeaderboards) {
    // The object name is the leaderboard id that ShowRank passes on, so it must stay exactly the
    // board's text.
    engine::Button& show =
        TemplateParts::CaptionButton(ranks, std::string(board), "Rank_" + std::string(board), 11, {0, y});
    show.onClick.Add(&menu, &ETCMenuUI::ShowRank, &show.GetGameObject());
    y -= 80;
  }
  engine::Button& closeRanks = TemplateParts::CaptionButton(ranks, "CloseBtn", "ETC_Close_01", 11, {0, y});
  // Only hides the panel, so TouchRankUI can show it again; the menu's own close button below uses
  // TouchDestroy instead.
  closeRanks.GetGameObject().AddComponent<TouchHide>()._Target = &ranks;
  ranks.SetActive(false);
  menu.rankUI = &ranks;

  // Closes the whole menu (the button's parent).
  TemplateParts::CaptionButton(root, "CloseBtn", "ETC_Close_01", 2, {0, -360})
      .GetGameObject()
      .AddComponent<TouchDestroy>();
  return &root;
}

engine::GameObject* BuildFlash() {
  return &TemplateParts::WhiteFlash("WhiteEffect_01", kFlashDepth, 0.6f, kFlashSeconds);
}
}  // namespace

// The flash and loading templates are registered along with the menu because its handlers create
// them by path. The notice, coupon and offer wall screens are not, so their handlers ask
// ScreenCheck first.
void ETCMenuUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), BuildMenu);
  engine::Resources::Register(std::string(kFlashPath), BuildFlash);
  MyUtil::RegisterLoadingTemplate();
}

void ETCMenuUI::Start() {
  ShowBGMIcon();
  ShowSFXIcon();
  ShowPostEffectIcon();
  CheckGoogleLogin();
  if (engine::GameServices::IsInitialized()) {
    // Until game services are ready the label keeps the caption BuildMenu gave it.
    if (engine::Label* uid = uidLabel.Get()) uid->SetText(engine::GameServices::LocalUserId());
  }
}

void ETCMenuUI::ShowBGMIcon() { ShowIcon(_BGMIcon.Get(), "BGM"); }
void ETCMenuUI::ShowSFXIcon() { ShowIcon(_SFXIcon.Get(), "SFX"); }
void ETCMenuUI::ShowPostEffectIcon() { ShowIcon(_PostEffectIcon.Get(), "PostEffect"); }

// Call this only after the preference is written, since the icon is drawn from the stored value.
void ETCMenuUI::AfterSwitch(engine::GameObject* icon, std::string_view key) {
  if (MyAudioMgr* audio = Audio()) audio->PlaySound(kTouchSound);
  SimpleScript::MakeObjectWithParent(kFlashPath, MyUtil::GetMainUI());
  ShowIcon(icon, key);
}

// The music has to start or stop with the switch, so this writes the value itself instead of using
// Toggle. A nonzero value means the music was off: 1 becomes 0 and the lobby track starts.
void ETCMenuUI::SetBGM() {
  if (engine::Prefs::GetInt("BGM") != 0) {
    engine::Prefs::SetInt("BGM", 0);
    engine::Prefs::Save();
    if (MyAudioMgr* audio = Audio()) audio->PlayMusic(kLobbyMusic);
  } else {
    engine::Prefs::SetInt("BGM", 1);
    engine::Prefs::Save();
    if (MyAudioMgr* audio = Audio()) audio->SetMusicStop();
  }
  AfterSwitch(_BGMIcon.Get(), "BGM");
}

void ETCMenuUI::SetSFX() {
  Toggle("SFX");
  AfterSwitch(_SFXIcon.Get(), "SFX");
}

void ETCMenuUI::SetPostEffect() {
  Toggle("PostEffect");
  AfterSwitch(_PostEffectIcon.Get(), "PostEffect");
}

// Disables and fades the login button whatever the sign-in state. Button and sprite are looked up
// separately, so either may be absent.
void ETCMenuUI::CheckGoogleLogin() {
  engine::GameObject* login = googleLoginBtn.Get();
  if (login == nullptr) return;
  if (auto* button = login->GetComponent<engine::Button>()) button->SetEnabled(false);
  if (auto* sprite = login->GetComponent<engine::Sprite>()) sprite->SetAlpha(kDisabledAlpha);
}

void ETCMenuUI::TouchLang(engine::GameObject* sender) {
  // Anything but "en", a null sender included, selects Korean. The name comes from the button
  // built in BuildMenu.
  const bool english = sender != nullptr && sender->Name() == "en";
  engine::Localization::SetLanguage(english ? engine::Localization::kEnglish : engine::Localization::kKorean);
}

// Before game services are ready a press only starts the sign-in; nothing here opens the board
// afterwards, so the player presses again.
void ETCMenuUI::ShowRank(engine::GameObject* sender) {
  if (!engine::GameServices::IsInitialized()) {
    engine::GameServices::SignIn();
    return;
  }
  if (sender != nullptr) engine::GameServices::ShowLeaderboard(sender->Name());
}

void ETCMenuUI::TouchRankUI() {
  if (engine::GameObject* ranks = rankUI.Get()) ranks->SetActive(true);
}

void ETCMenuUI::TouchDel() { MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "ShowUserDel_01"); }

void ETCMenuUI::ShowNoticeUI() {
  // Checked before anything changes, so the menu stays open when the new screen cannot be made.
  if (!ScreenCheck::TemplateReady(kNoticePath, kWho)) return;
  // The new screen goes under the main UI, not under the menu, because the menu is destroyed next.
  SimpleScript::MakeObjectWithParent(kNoticePath, MyUtil::GetMainUI());
  engine::Destroy(&GetGameObject());
}

// Keeps the order of ShowNoticeUI: check, open, then destroy the menu.
void ETCMenuUI::ShowOfferWall() {
  if (!ScreenCheck::TemplateReady(kOfferWallPath, kWho)) return;
  SimpleScript::MakeObjectWithParent(kOfferWallPath, MyUtil::GetMainUI());
  engine::Destroy(&GetGameObject());
}

void ETCMenuUI::ShowCouponUI() {
  if (!ScreenCheck::TemplateReady(kCouponPath, kWho)) return;
  SimpleScript::MakeObjectWithParent(kCouponPath, MyUtil::GetMainUI());
  engine::Destroy(&GetGameObject());
}

// Each early return leaves the record unchanged. Only after the last check is the save marked as
// done, the record stored and the upload started.
void ETCMenuUI::StartSaveToServer() {
  if (!engine::GameServices::IsInitialized()) {
    engine::GameServices::SignIn();
    return;
  }
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) {
    engine::Log::Error("ETCMenuUI: no record owner; nothing saved to the cloud");
    return;
  }
  if (owner->_QVUserData.isCloudSaveDone) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "cloudsave_03");
    return;
  }
  // Looked up before the loading screen opens, so a missing manager leaves no loading screen
  // behind and does not use up the save.
  MyServerSaveMgr* cloud = MyServerSaveMgr::Instance.Get();
  if (cloud == nullptr) {
    engine::Log::Error("ETCMenuUI: there is no cloud copy manager \"MyServerSaveMgr\"; nothing saved");
    return;
  }
  // The outcomes close the loading screen even when the menu has closed meanwhile.
  engine::Ref<engine::GameObject> loading =
      SimpleScript::MakeObjectWithParent(MyUtil::kLoadingUIPath, MyUtil::GetMainUI());
  // Set before the dump, so the uploaded copy carries the mark too. It also turns away a second
  // press while the upload is still running; the failure callback takes it back.
  owner->_QVUserData.isCloudSaveDone = true;
  owner->SaveUserData();
  const std::string json = RecordJson::Dump(owner->_QVUserData);
  // Both callbacks hold their own copy of the loading reference and do not capture this. The
  // failure one looks the record owner up again instead of keeping the pointer from above.
  cloud->StartSave(
      engine::GameServices::LocalUserId(), json,
      [loading] {
        engine::Destroy(loading);
        MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "Save_Done_01");
      },
      [loading] {
        engine::Destroy(loading);
        // Nothing reached the server: the day's save is still to be made.
        if (UserMgr* live = UserMgr::Singleton.Get()) {
          // The mark was already saved before the upload, so the cleared value has to be saved as
          // well, not just changed in memory.
          live->_QVUserData.isCloudSaveDone = false;
          live->SaveUserData();
        }
        MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "No_Nick_02");
      });
}

void ETCMenuUI::TouchKakaoTalk() {
  // The link comes from the settings; when it is empty the press only logs a warning.
  const std::string url = engine::Settings::CommunityChatUrl();
  if (url.empty()) {
    engine::Log::Warning("ETCMenuUI: no community chat link is set (community.chat_url)");
    return;
  }
  engine::Device::OpenUrl(url);
}

void ETCMenuUI::TouchMail() { SimpleScript::SendEmail(); }

}  // namespace qv
