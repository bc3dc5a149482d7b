#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "shops/MyPurchaseList.h"

namespace qv {

// The supporters list: a toggle that fetches the server's supporters file on every opening
// and lists it, the last supporter first.
class PurchaseList : public engine::Component {
 public:
  static constexpr std::string_view kFilePath = "/QV/TXT/PurchaseList.txt";
  static constexpr std::string_view kSlotPath = "UI/Lobby/PurchaseSlot";
  static constexpr std::string_view kFetch = "IE_Fetch";

  // The last list read.
  MyPurchaseList _MyList;
  // The list panel; its child "Grid" holds the rows.
  engine::Ref<engine::GameObject> _ListUI;
  // 0 shown while the list is closed, 1 while it is open.
  std::vector<engine::Ref<engine::GameObject>> _Btn;
  engine::Ref<engine::GameObject> _Loading;

  void TouchBtn();

  // The file's JSON form; empty (with the reason) for any other text.
  static std::optional<MyPurchaseList> Parse(std::string_view text, std::string& error);
  // The panel, closed, under parent.
  static PurchaseList& Build(engine::GameObject& parent, engine::Vector2 at);
  static void RegisterTemplates();

 private:
  engine::Routine IE_Fetch();
  void ShowList();
  void ShowButton(std::size_t index);
};

}  // namespace qv
