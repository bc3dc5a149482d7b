#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "shops/GotoShopUI.h"

namespace qv {

// The record owner's spending operations open the prompt; it lives with the shops it leads to.
void UserMgr::ShowGotoShop(GotoShopType type) {
  if (!engine::Resources::Exists(GotoShopUI::kPath)) {
    engine::Log::Warning(
        std::string("UserMgr: not enough ") + (type == GotoShopType::Coin ? "coin" : "cash") +
        "; there is no go-to-shop prompt \"" + std::string(GotoShopUI::kPath) + "\" to open");
    return;
  }
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(GotoShopUI::kPath, MyUtil::GetMainUI());
  GotoShopUI* prompt = made ? made->GetComponent<GotoShopUI>() : nullptr;
  if (prompt == nullptr) {
    engine::Log::Error("UserMgr: the go-to-shop prompt has no GotoShopUI; it cannot say what is short");
    return;
  }
  prompt->SetType(type);
}

}  // namespace qv
