#pragma once

#include <array>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Label.h"

namespace qv {

// The lobby's settings screen: music, effects and post-effect switches, language, the
// game-services corner, notice and coupon screens, the day's cloud save, the account note, the
// community chat and the support mail.
class ETCMenuUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/ETCMenuUI";
  static constexpr std::string_view kFlashPath = "Effect/LobbyScene/WhiteEffect_01";
  static constexpr std::string_view kNoticePath = "UI/Lobby/NoticeUI";
  static constexpr std::string_view kCouponPath = "UI/Lobby/CouponUI";
  static constexpr std::string_view kOfferWallPath = "UI/Lobby/CPI";
  static constexpr std::string_view kLobbyMusic = "Town_01";
  static constexpr std::string_view kTouchSound = "Touch_01";
  static constexpr std::array<std::string_view, 4> kLeaderboards = {"clear_stage_count", "dungeon_floor",
                                                                    "clear_raid", "attack_point"};

  engine::Ref<engine::GameObject> _BGMIcon;
  engine::Ref<engine::GameObject> _SFXIcon;
  engine::Ref<engine::GameObject> _PostEffectIcon;
  engine::Ref<engine::Label> uidLabel;
  engine::Ref<engine::GameObject> rankUI;
  engine::Ref<engine::GameObject> googleLoginBtn;

  void Start() override;

  void SetBGM();
  void SetSFX();
  void SetPostEffect();
  void CheckGoogleLogin();
  void TouchLang(engine::GameObject* sender);
  void ShowRank(engine::GameObject* sender);
  void TouchRankUI();
  void TouchDel();
  void ShowNoticeUI();
  void ShowCouponUI();
  void ShowOfferWall();
  void StartSaveToServer();
  void TouchKakaoTalk();
  void TouchMail();

  static void RegisterTemplates();

 private:
  void ShowBGMIcon();
  void ShowSFXIcon();
  void ShowPostEffectIcon();
  // One press of a switch: its sound, the flash, then its icon.
  void AfterSwitch(engine::GameObject* icon, std::string_view key);
};

}  // namespace qv
