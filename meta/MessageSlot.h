#pragma once

#include <memory>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "meta/MessageData.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

class MessageUI;

// One row of the mailbox: the item with its count and name, a claim button, and an error mark
// for an entry whose item no longer exists.
class MessageSlot : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MessageUI/MessageSlot";

  std::shared_ptr<MessageData> _MyMessageData;
  engine::Ref<engine::GameObject> _ItemPos;
  engine::Ref<engine::Label> _Text;
  engine::Ref<engine::GameObject> _GetBtn;
  engine::Ref<engine::GameObject> _Err;

  void SetMessageData(std::shared_ptr<MessageData> MessageData);
  void TouchGetBtn();
  void TouchItemInfo();
  static bool CheckItemInDB(std::string_view ItemCode);

  // An entry of kind Item whose item exists: one that claims pay out.
  bool Claimable() const;
  bool HasError() const;
  // Moves the entry into the inventory. Equipment goes in one piece a slot, the entry's item
  // first and then copies; when room runs out the entry keeps the pieces left and this is false.
  static bool ClaimIntoInventory(MessageData& entry);
  // Takes the entry out of the mailbox (by identity) and hides the row.
  void RemoveEntry();

  static void RegisterTemplates();

 private:
  MessageUI* Screen() const;
};

}  // namespace qv
