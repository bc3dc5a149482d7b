/*
 * Builds and runs the notice, consent, privacy and review dialogs. Each RegisterTemplates stores a
 * builder under the dialog's path; the builder makes the object tree, hands the labels to the
 * component and ties the buttons to its methods. Start then fills in what depends on the moment of
 * opening, such as the stored notice, the device language or the player's name. The privacy dialog
 * has no path of its own: it is built hidden inside the consent screen and switched on and off
 * there.
 */
#include "meta/NoticeDialogs.h"

#include <string>

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "core/TitleMgr.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/platform/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace qv {

namespace {

// The privacy dialog opens over the consent screen, so its depth must stay the higher of the two.
constexpr int kNoticeDepth = 420;
constexpr int kConsentDepth = 500;
constexpr int kPrivacyDepth = 520;
constexpr int kReviewDepth = 410;

void Sound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again and the loop ends. The pattern must not be empty, as an empty one would be found
// without end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Makes the frame the dialogs share: a screen, a backdrop at depth 0 and the popup picture "UI" at
// depth 1, which holds the contents.
engine::GameObject& Dialog(std::string name, int depth, engine::Vector2 size) {
  engine::GameObject& root = TemplateParts::Screen(std::move(name), depth);
  TemplateParts::Backdrop(root, 0);
  TemplateParts::Picture(root, "UI", "Popup_BG", 1, size);
  return root;
}

// Looks the picture up by the name Dialog gave it and uses the result unchecked, so it fits only
// roots made by Dialog.
engine::GameObject& Ui(engine::GameObject& root) { return root.GetTransform().Find("UI")->GetGameObject(); }

}  // namespace

void NoticeUI::Start() {
  const std::string date = engine::Prefs::GetString(kDateKey);
  if (engine::Label* label = _DateLabel.Get()) label->SetText(date);
  if (engine::Label* label = _NoticeTextLabel.Get())
    label->SetText(date.empty() ? std::string(kNoNotice) : engine::Prefs::GetString(kTextKey));
  // Opening the dialog is what marks the notice as read; closing it changes nothing more.
  engine::Prefs::SetInt(kNewKey, 0);
}

void NoticeUI::TouchClose() { engine::Destroy(&_gameObject()); }

void NoticeUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = Dialog("NoticeUI", kNoticeDepth, {640, 460});
    auto& notice = root.AddComponent<NoticeUI>();
    engine::GameObject& ui = Ui(root);
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Notice_Title_01"), 2, {0, 190},
                        {400, 40});
    notice._DateLabel = &TemplateParts::Text(ui, "Date", "", 2, {0, 140}, {560, 30});
    notice._NoticeTextLabel = &TemplateParts::Text(ui, "Text", "", 2, {0, 10}, {560, 220});
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -180})
        .onClick.Add(&notice, &NoticeUI::TouchClose);
    return &root;
  });
}

// Both texts start hidden and exactly one is switched on: the Korean one on a Korean device, the
// other for every other language.
void GDPR_UI::Start() {
  const bool korean = engine::Device::Language() == engine::SystemLanguage::Korean;
  if (engine::GameObject* label = krLabel.Get()) label->SetActive(korean);
  if (engine::GameObject* label = usLabel.Get()) label->SetActive(!korean);
}

void GDPR_UI::TouchOK() {
  if (TitleMgr* title = TitleMgr::Instance.Get()) title->LoadScene();
  else engine::Log::Warning("GDPR_UI: no title scene to go on from");
}

void PrivacyUI::TouchCheck() { Sound("BlackSmith_GetExp_01"); }

void PrivacyUI::TouchDone() {
  Sound("GetItem");
  // The dialog is hidden and not destroyed, because the consent screen's button shows this same
  // object again.
  _gameObject().SetActive(false);
}

void PrivacyUI::ShowSite() {
  const std::string base = engine::Settings::PrivacyPolicyUrl();
  if (base.empty()) {
    engine::Log::Warning("PrivacyUI: no privacy-policy address is set (privacy.base_url)");
    return;
  }
  // The country code is put straight behind the base address, so the setting must already end with
  // any separator it needs.
  engine::Device::OpenUrl(base + MyUtil::GetCountryCode());
}

void GDPR_UI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = Dialog("GDPR_UI", kConsentDepth, {720, 520});
    auto& consent = root.AddComponent<GDPR_UI>();
    engine::GameObject& ui = Ui(root);
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("GDPR_Title_01"), 2, {0, 210}, {500, 40});
    // Each text in its own language, whatever the language the game shows.
    engine::GameObject& kr =
        TemplateParts::Text(ui, "krLabel", MyUtil::GetLocalizeTextWithKey("GDPR_Text_KR"), 2, {0, 40},
                            {640, 280})
            .GetGameObject();
    engine::GameObject& us =
        TemplateParts::Text(ui, "usLabel", MyUtil::GetLocalizeTextWithKey("GDPR_Text_US"), 2, {0, 40},
                            {640, 280})
            .GetGameObject();
    // Both stay off until Start has read the device's language.
    kr.SetActive(false);
    us.SetActive(false);
    consent.krLabel = &kr;
    consent.usLabel = &us;
    TemplateParts::CaptionButton(ui, "OkBtn", "GDPR_Ok_01", 3, {120, -200})
        .onClick.Add(&consent, &GDPR_UI::TouchOK);

    engine::GameObject& privacy = Dialog("PrivacyUI", kPrivacyDepth, {600, 400});
    // As a child of the consent screen the dialog goes away together with it.
    privacy.GetTransform().SetParent(&root.GetTransform(), false);
    auto& policy = privacy.AddComponent<PrivacyUI>();
    engine::GameObject& box = Ui(privacy);
    TemplateParts::Text(box, "Text", MyUtil::GetLocalizeTextWithKey("Privacy_Text_01"), 2, {0, 80},
                        {520, 160});
    engine::Button& check =
        TemplateParts::CaptionButton(box, "CheckBtn", "Privacy_Check_01", 3, {-180, -120});
    check.onClick.Add(&policy, &PrivacyUI::TouchCheck);
    policy._CheckObj = &check.GetGameObject();
    TemplateParts::CaptionButton(box, "SiteBtn", "Privacy_Site_01", 3, {0, -120})
        .onClick.Add(&policy, &PrivacyUI::ShowSite);
    TemplateParts::CaptionButton(box, "DoneBtn", "Privacy_Done_01", 3, {180, -120})
        .onClick.Add(&policy, &PrivacyUI::TouchDone);
    engine::GameObject& err = TemplateParts::Text(box, "Err", "", 2, {0, -40}, {520, 30}).GetGameObject();
    err.SetActive(false);
    policy._ErrUI = &err;
    privacy.SetActive(false);
    TemplateParts::CaptionButton(ui, "PrivacyBtn", "Privacy_Title_01", 3, {-120, -200})
        .onClick.Add([ref = engine::Ref<engine::GameObject>(&privacy)] {
          if (engine::GameObject* dialog = ref.Get()) dialog->SetActive(true);
        });
    return &root;
  });
}

// Puts the player's name into the text for both placeholder forms, {value} and {0}, so a
// translation may use either. Without a UserMgr the name is empty and the placeholders simply
// vanish.
void Review_UI::Start() {
  std::string text = MyUtil::GetLocalizeTextWithKey("Review_01");
  const std::string nick = UserMgr::Singleton ? UserMgr::Singleton->_QVUserData._Nick : std::string();
  ReplaceAll(text, "{value}", nick);
  ReplaceAll(text, "{0}", nick);
  if (engine::Label* label = _TextLabel.Get()) label->SetText(text);
  // Set on opening, so the request counts as shown even if the player closes it without visiting
  // the store.
  engine::Prefs::SetInt(kShownKey, 1);
  // The store opening sends the game to the background: the request has done its work.
  engine::Device::GoingToBackground().Add(this, &Review_UI::DestroyUI);
}

// The background signal belongs to the device and outlives the dialog; a handler left on it would
// call a destroyed object.
void Review_UI::OnDestroy() { engine::Device::GoingToBackground().Remove(this, &Review_UI::DestroyUI); }

// Does not close the dialog itself: that is left to the background handler added in Start. With no
// package id set the dialog stays open for the close button.
void Review_UI::OpenURL() {
  const std::string package = engine::Settings::StorePackageId();
  if (package.empty()) {
    engine::Log::Warning("Review_UI: no store package id is set (store.package_id)");
    return;
  }
  engine::Device::OpenUrl(std::string(kStorePrefix) + package);
}

void Review_UI::DestroyUI() { engine::Destroy(&_gameObject()); }

// The text label is built empty, since the name is known only when Start runs; the close button
// and the background signal share DestroyUI.
void Review_UI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = Dialog("Review_UI", kReviewDepth, {600, 380});
    auto& review = root.AddComponent<Review_UI>();
    engine::GameObject& ui = Ui(root);
    review._TextLabel = &TemplateParts::Text(ui, "Text", "", 2, {0, 60}, {520, 180});
    TemplateParts::CaptionButton(ui, "StoreBtn", "Review_Store_01", 3, {-120, -130})
        .onClick.Add(&review, &Review_UI::OpenURL);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {120, -130})
        .onClick.Add(&review, &Review_UI::DestroyUI);
    return &root;
  });
}

}  // namespace qv
