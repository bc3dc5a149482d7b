/*
 * Sells one package and grants what it contains; the name of the slot's object is the product id.
 * TouchBuy only starts a purchase. The grant comes through GrantOwed, which runs when the slot is
 * enabled and when the store reports its product as completed, and which consumes each owed
 * purchase before granting it. The amounts are read from the slot's own labels, so the figures on
 * display are the ones paid out. The event code recorded with a grant is what marks a one-time
 * package as obtained.
 */
#include "shops/PackageShopSlot.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "battle/PetMgr.h"
#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Store.h"
#include "engine/ui/Label.h"
#include "shops/CharData.h"
#include "shops/PackageShopUI.h"
#include "shops/ShopAmount.h"
#include "tables/Char_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// Which of the amounts A, B and C each package's grant reads.
struct PackageForm {
  std::string_view productId;
  std::array<bool, 3> reads;
};
// The ids must match the slots' object names and the branches of GrantContents. An id missing here
// has no grant action and cannot be bought; one missing there would be paid for and grant nothing.
constexpr std::array<PackageForm, 7> kForms = {{{"package_1", {true, false, false}},
                                                {"package_2", {false, false, false}},
                                                {"package_3", {true, true, true}},
                                                {"package_4", {true, true, true}},
                                                {"package_5", {true, true, false}},
                                                {"package_6", {true, false, false}},
                                                {"package_7", {true, true, false}}}};

const PackageForm* FormOf(std::string_view productId) {
  for (const PackageForm& form : kForms)
    if (form.productId == productId) return &form;
  return nullptr;
}

// Keeps a sum within what the record's methods take: -5 becomes 0 and 3000000000 becomes
// 2147483647.
std::int32_t ToAmount(long long value) {
  return static_cast<std::int32_t>(std::clamp<long long>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// Every level-up reward the heroes have passed, row by row, coins before cash.
void GrantPassedLevels(UserMgr& owner) {
  // A copy of the list, so the loop stays valid and the heroes stay alive even if the list changes
  // while rewards are added.
  const std::vector<std::shared_ptr<CharData>> heroes = owner._QVUserData._CharList;
  for (const std::shared_ptr<CharData>& hero : heroes) {
    if (!hero) continue;
    // Stops below the current level, since each step pays for going from level to level + 1. A
    // hero at level 3 is paid for 1 to 2 and 2 to 3, and one at level 1 gets nothing.
    for (int level = 1; level < hero->_Level; ++level) {
      const std::string code = MyUtil::RebuildCharDBCode(hero->_CharBaseCode, level);
      const Char_DbRow* row = code.empty() ? nullptr : TableRegistry::_Char_DB->FindRow(code);
      if (row == nullptr) {
        engine::Log::Warning("PackageShopSlot: package_2 skips level " + std::to_string(level) + " of " +
                             hero->_CharBaseCode + ", which has no character row");
        continue;
      }
      const MyUtil::RewardSum reward = MyUtil::GetLevelUpRewardSum(hero->_CharBaseCode, level, level + 1);
      owner.AddCoin(ToAmount(reward.coin));
      owner.AddCash(ToAmount(reward.cash));
    }
  }
}

void GrantContents(UserMgr& owner, std::string_view productId, const std::array<std::int32_t, 3>& amount) {
  const auto mail = [&owner](std::string_view code, std::int32_t count) {
    owner.AddItemToMessage(code, count);
  };
  if (productId == "package_1") {
    owner.AddCash(amount[0]);
  } else if (productId == "package_2") {
    GrantPassedLevels(owner);
  } else if (productId == "package_3") {
    mail("Item_000020", amount[0]);
    mail("Item_000031", amount[1]);
    owner.AddCoin(amount[2]);
  } else if (productId == "package_4") {
    mail("Item_000500", amount[0]);
    mail("Item_000401", amount[2]);
    // The labels are not used in order here: B is the cash, while A and C are the mailed items.
    owner.AddCash(amount[1]);
  } else if (productId == "package_5") {
    mail("Item_000020", amount[0]);
    mail("Item_000040", amount[1]);
  } else if (productId == "package_6") {
    mail("Item_000510", amount[0]);
  } else if (productId == "package_7") {
    mail("Item_000060", amount[0]);
    mail("Item_000061", amount[1]);
  }
}

}  // namespace

std::string PackageShopSlot::SaleText(std::int32_t sale) {
  return sale == 0 ? "-" : MyUtil::GetLocalizeTextWithKey("PackageShop_Sale_01", std::to_string(sale));
}

void PackageShopSlot::Start() {
  if (engine::Label* label = saleLabel.Get()) label->SetText(SaleText(_Sale));
}

// Enabling also grants at once, which covers purchases completed while the slot was disabled and
// not listening.
void PackageShopSlot::OnEnable() {
  completedHandler_ = engine::Store::PurchaseCompleted().Add(
      [self = engine::Ref<PackageShopSlot>(this)](std::string productId) {
        if (PackageShopSlot* slot = self.Get()) slot->OnPurchaseCompleted(productId);
      });
  GrantOwed();
}

void PackageShopSlot::OnDisable() { engine::Store::PurchaseCompleted().Remove(completedHandler_); }

// Both parts are needed: a package without _DoneHide can be bought again although its event code
// is recorded.
bool PackageShopSlot::Obtained() const { return _DoneHide && MyUtil::CheckEventCode(GetGameObject().Name()); }

void PackageShopSlot::CheckDone() {
  if (Obtained()) GetGameObject().SetActive(false);
}

// Gives no value for an unknown package or a label that does not read, which blocks the sale and
// the grant alike. A package that reads no label, such as package_2, still gives a value, namely
// three zeros.
std::optional<std::array<std::int32_t, 3>> PackageShopSlot::ReadAmounts() const {
  const PackageForm* form = FormOf(GetGameObject().Name());
  if (form == nullptr) return std::nullopt;
  std::array<std::int32_t, 3> amounts{};
  constexpr std::array<std::string_view, 3> kLabels = {"Info/A", "Info/B", "Info/C"};
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    if (!form->reads[i]) continue;
    engine::Transform* child = GetGameObject().GetTransform().Find(std::string(kLabels[i]));
    const engine::Label* label = child ? child->GetGameObject().GetComponent<engine::Label>() : nullptr;
    const std::optional<std::int32_t> value = label ? ShopAmount::ReadPositive(label->Text()) : std::nullopt;
    if (!value) {
      engine::Log::Error("PackageShopSlot " + GetGameObject().Name() + ": " + std::string(kLabels[i]) +
                         " \"" + (label ? label->Text() : std::string()) + "\" does not read as an amount");
      return std::nullopt;
    }
    amounts[i] = *value;
  }
  return amounts;
}

std::function<void()> PackageShopSlot::GetPackageAction() {
  if (FormOf(GetGameObject().Name()) == nullptr) return {};
  return [self = engine::Ref<PackageShopSlot>(this), productId = GetGameObject().Name()] {
    PackageShopSlot* slot = self.Get();
    UserMgr* owner = UserMgr::Singleton.Get();
    // Owner, slot and amounts are looked up when the action runs, not when it is made, because the
    // slot may be gone by then.
    const auto amounts = slot ? slot->ReadAmounts() : std::nullopt;
    if (owner == nullptr || !amounts) {
      engine::Log::Error("PackageShopSlot: the purchase of " + productId + " could not be granted");
      return;
    }
    // Recorded before the contents are added, and the one save below then stores both together.
    MyUtil::AddEventCode(productId);
    GrantContents(*owner, productId, *amounts);
    owner->SaveUserData();
    // The paid pet takes the free one's place in town at once.
    if (productId == "package_1")
      if (PetMgr* pets = PetMgr::Singleton.Get()) pets->MakePet();
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "PackageAlert_01");
    if (PackageShopUI* shop = PackageShopUI::Instance.Get()) shop->ReloadUI();
  };
}

void PackageShopSlot::TouchBuy() {
  // Nothing is bought that could not be granted, and a one-time package only once.
  if (!GetPackageAction() || !ReadAmounts()) return;
  if (Obtained()) {
    engine::Log::Warning("PackageShopSlot: " + GetGameObject().Name() + " was already obtained");
    return;
  }
  engine::Store::Buy(GetGameObject().Name());
}

void PackageShopSlot::OnPurchaseCompleted(const std::string& productId) {
  // Every enabled slot hears of every completed purchase, so each one answers to its own product
  // only.
  if (productId == GetGameObject().Name()) GrantOwed();
}

void PackageShopSlot::GrantOwed() {
  const std::string& productId = GetGameObject().Name();
  const std::function<void()> grant = GetPackageAction();
  // An owed purchase stays owed while this slot cannot say what it grants.
  if (!grant || !ReadAmounts()) return;
  // Each successful Consume stands for one purchase, so a repeatable package bought twice is
  // granted twice. For a one-time package the first grant records the event code, and the next
  // round then finds it obtained.
  while (engine::Store::Consume(productId)) {
    if (Obtained()) {
      engine::Log::Warning("PackageShopSlot: a second purchase of the one-time " + productId +
                           " completed; it is not granted again");
      continue;
    }
    grant();
  }
}

}  // namespace qv
