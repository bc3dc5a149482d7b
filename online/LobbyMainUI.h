#pragma once

#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace qv {

// The lobby's screen controller: the root of every lobby screen, and the start of each lobby
// visit (heroes and wallet refreshed, battle loop play reset, town music, gift boxes, review
// dialog, daily reset, power leaderboard).
class LobbyMainUI : public engine::Component {
 public:
  static constexpr std::string_view kReviewPath = "UI/Review_UI";
  static constexpr std::string_view kAdGiftBoxPath = "UI/Lobby/UnityAdsBox_Type_A";
  static constexpr std::string_view kReviewStage = "Stage_1_6_1";
  static constexpr std::string_view kTownMusic = "Town_01";
  static constexpr std::string_view kPowerLeaderboard = "attack_point";

  static inline engine::Ref<LobbyMainUI> Singleton;
  // Set by the screens that come back to the lobby from another scene: the next lobby fades in.
  static inline bool _FadeIn = false;
  static inline bool _isLeagueFinish = false;
  static inline bool _RemovePlayer = false;

  engine::Ref<engine::GameObject> _MainUI;
  engine::Ref<engine::GameObject> _EffectUI;
  engine::Ref<engine::GameObject> _MyInventory;
  engine::Ref<engine::GameObject> _MyMessageUI;
  std::vector<engine::Ref<engine::ParticleSystem>> _DoveEffect;
  engine::Ref<engine::GameObject> _AdGiftBoxObj;
  // The name buttons over other players, as they start.
  std::vector<engine::Ref<engine::GameObject>> _TouchAnotherCharList;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnDoveEffect();
  void OpenReviewUI();
  void SetAudio();
  void MakeAdGiftBox();

  // The loaded lobby's screen holder and effect layer; the current main UI elsewhere.
  static engine::GameObject* ScreensOrMainUI();
  static engine::GameObject* EffectsOrMainUI();

  // Its main-UI reader and what it lends the menu bar; once per process.
  static void Register();
};

}  // namespace qv
