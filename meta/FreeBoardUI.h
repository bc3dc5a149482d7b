#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "meta/CommunityData.h"

namespace engine {
class Button;
class InputField;
class Label;
class Table;
}  // namespace engine

namespace qv {

// The country's free board: numbered posts of at most 50 characters, newest first, each with at
// most one reply; reloaded on demand with a cool-down shared by every board screen.
class FreeBoardUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/FreeBoardUI";
  static constexpr std::string_view kSlotPath = "UI/Lobby/FreeBoard_Slot";
  static constexpr std::string_view kAdminNick = "[ff3333]개발자";
  static constexpr std::size_t kMaxLength = 50;
  static constexpr std::int32_t kCoolDown = 10;

  static inline std::int32_t _Count = 0;

  engine::Ref<engine::Table> _List;
  engine::Ref<engine::InputField> _TextLabel;
  MyFreeBoardData _ListData;
  engine::Ref<engine::GameObject> _LoadingA;
  engine::Ref<engine::GameObject> _LoadingB;
  engine::Ref<engine::Button> _ReloadBtn;
  engine::Ref<engine::Label> _ReloadCountLabel;
  std::int32_t _SlotCount = 30;
  engine::Ref<engine::Label> _NickLabel;
  engine::Ref<engine::GameObject> _AdminObj;
  std::int32_t _BlindIndex = -1;
  engine::Ref<engine::GameObject> _ReplyUI;
  std::int32_t _ReplyIndex = -1;

  void Start() override;

  void TouchTextSlot(engine::GameObject* row);
  void TouchWriteText();
  void TouchReplyBtn();
  void TouchReload();
  void StartBlind();
  void TouchClose();
  void TouchCloseReply();

  engine::Routine GetList();
  engine::Routine GetFreeBoardData();
  engine::Routine StartWriteText(std::string text);
  engine::Routine SetFreeBoardData();
  engine::Routine StartCount();
  void ShowList();
  int GetLastSlotNum() const;
  bool AdminMode() const;

  static void RegisterTemplates();

 private:
  std::string TypedText() const;
  void ClearRows();
  void SetReloadEnabled(bool enabled);
  static std::string Cut(const std::string& text);
};

// The lobby's board button, with a badge for a newest post the player was not told about yet.
class CheckFreeBoard : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/FreeBoardBtn";

  MyFreeBoardData _ListData;
  engine::Ref<engine::GameObject> _NewIcon;

  void Start() override;
  void TouchFreeBoardUI();
  engine::Routine CheckNew();
};

}  // namespace qv
