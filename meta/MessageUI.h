#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/ETCMenuUI.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "meta/MessageData.h"

namespace engine {
class Grid;
class ScrollView;
}  // namespace engine

namespace qv {

// The mailbox screen: its rows are built ten a frame, one entry or all of them move into the
// inventory, and the record is saved when the screen goes with the lobby.
class MessageUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MessageUI/MessageUI";
  static constexpr std::string_view kClaimAllEffectPath = ETCMenuUI::kFlashPath;
  static constexpr std::string_view kClaimOneEffectPath = "Effect/LobbyScene/WhiteEffect_02";
  static constexpr std::string_view kClaimSound = "GetItem";
  static constexpr int kRowsPerFrame = 10;

  bool _On = false;
  // The mailbox as its rows show it; entries shared with the record.
  std::vector<std::shared_ptr<MessageData>> _SaveMessageDataList;
  engine::Ref<engine::Grid> _List;
  engine::Ref<engine::GameObject> _UI;
  engine::Ref<engine::GameObject> _LoadingUI;
  engine::Ref<engine::ScrollView> _Scroll;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void AllGetMessage();
  void TouchClose();
  void CheckNoMessage();
  // Drops entries of count 0 or less; true when any went.
  bool CheckErrItem();
  // After a row changed the mailbox: layout, empty marker, badge.
  void AfterChange();
  // A self-removing effect under the lobby's screen root.
  static void MakeEffect(std::string_view path);

  static void RegisterTemplates();

 private:
  void StartBuild();
  // Takes every row out of the list at once; they are destroyed over the next frames.
  void ClearRows();
  engine::Routine BuildList();
  bool SameAsShown() const;
  // A build cut short by a hide starts over at the next opening.
  bool building_ = false;
};

}  // namespace qv
