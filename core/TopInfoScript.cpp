/*
 * Copies the coin and cash counts of the user record into two labels, once at start and again at
 * each raise of ReloadTopInfo until the component is destroyed.
 */
#include "core/TopInfoScript.h"

#include "core/UserMgr.h"
#include "engine/ui/Format.h"

namespace qv {

void TopInfoScript::Start() {
  if (!UserMgr::Singleton) return;
  SetInfo();
  UserMgr::ReloadTopInfo.Add(this, &TopInfoScript::SetInfo);
}

void TopInfoScript::OnDestroy() { UserMgr::ReloadTopInfo.Remove(this, &TopInfoScript::SetInfo); }

void TopInfoScript::SetInfo() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  const QVUserData& record = owner->_QVUserData;
  // A label that is not set is skipped, so a screen may show just one of the two.
  if (engine::Label* coin = _CoinLabel.Get()) coin->SetText(engine::Format::N0(record._Coin));
  if (engine::Label* cash = _CashLabel.Get()) cash->SetText(engine::Format::N0(record._Cash));
}

}  // namespace qv
