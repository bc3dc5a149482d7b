#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Grid;
class InputField;
class Label;
}  // namespace engine

namespace qv {

// The lobby's folding chat panel: the last messages of the player's country, newest first,
// fetched when it opens (at most once every nine seconds) and after the player's own post.
class ChatUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/ChatUI";
  static constexpr std::string_view kSlotPath = "UI/Lobby/ChatSlot";
  static constexpr std::string_view kWritePath = "UI/Lobby/ChatWriteUI";
  static constexpr std::int32_t kCoolDown = 10;

  engine::Ref<engine::GameObject> _OpenUI;
  engine::Ref<engine::GameObject> _CloseUI;
  engine::Ref<engine::Grid> _Grid;
  engine::Ref<engine::GameObject> _Loading;
  engine::Ref<engine::Label> _NickLabel;
  std::int32_t _Count = 0;

  void Start() override;
  void ResetUI();
  void TouchCloseUI();
  void TouchOpenUI();
  void OpenWriteUI();
  engine::Routine ShowList();
  engine::Routine SetCount();

  static void RegisterTemplates();
};

// The chat's entry dialog: one message of 1 to 19 characters without the refused characters.
class ChatWriteUI : public MyClass {
 public:
  static constexpr std::size_t kMaxLength = 19;

  engine::Ref<engine::Label> _NickLabel;
  engine::Ref<ChatUI> _ChatUI;
  engine::Ref<engine::InputField> _Text;
  engine::Ref<engine::GameObject> _Loading;

  void Start() override;
  void TouchDone();
  void DestroyUI();
  engine::Routine GetList();
  engine::Routine newChatList();
};

}  // namespace qv
