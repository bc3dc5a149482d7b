/*
 * Checks the data of the coin shop, the gacha machine, the package shop and the potion shop, and
 * hands its findings to Add as file, entry, field and message. The four blocks stand on their own:
 * a file that does not read gives one finding, its contents are skipped, and the next shop is
 * still checked. Sets gather the names and ids seen so far to find repeats. The potion block also
 * looks into the loaded Item_Db table, so its price findings depend on that table being there.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/ContentCheck.h"
#include "shops/GachaMainUI.h"
#include "shops/GachaSceneData.h"
#include "shops/ShopAmount.h"
#include "shops/ShopOffers.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// Amount plus bonus as the shops grant them: both read, the amount at least `least`, the bonus
// at least 0, the sum within 32 bits. Empty for a sound pair, else what is wrong.
std::string AmountProblem(const std::string& value, const std::string& bonus, std::int32_t least) {
  // Amounts are kept as text in the shop data, so reading can fail; an empty optional has to be
  // ruled out before the number behind it is compared.
  const std::optional<std::int32_t> v = ShopAmount::Read(value);
  const std::optional<std::int32_t> b = ShopAmount::Read(bonus);
  if (!v || *v < least)
    return "value \"" + value + "\" is not a whole number of at least " + std::to_string(least);
  if (!b || *b < 0) return "bonus \"" + bonus + "\" is not a whole number of at least 0";
  // The sum is formed in 64 bits because a 32-bit addition could itself overflow. 2147483646 with
  // bonus 1 just fits; 2147483647 with bonus 1 gives 2147483648 and is refused.
  if (static_cast<std::int64_t>(*v) + *b > std::numeric_limits<std::int32_t>::max())
    return "value and bonus add up past a 32-bit amount";
  return "";
}

}  // namespace

void ContentCheck::CheckShops() {
  const std::string coinFile(ShopOffers::kCoinShopFile);
  ShopOffers::CoinShop shop;
  std::string error;
  if (!ShopOffers::ReadCoinShop(dataDir_ / ShopOffers::kCoinShopFile, shop, error)) {
    Add(coinFile, "-", "-", "does not read: " + error);
  } else {
    // insert().second is false when the name is already in the set, so the first offer of a name
    // passes and each later one is reported.
    std::set<std::string> names;
    for (const ShopOffers::CoinOffer& offer : shop.coinOffers) {
      // The shop sells only objects whose name holds "Coin".
      if (offer.name.find("Coin") == std::string::npos)
        Add(coinFile, offer.name, "Name", "lacks \"Coin\"; the shop ignores the offer");
      if (!names.insert(offer.name).second) Add(coinFile, offer.name, "Name", "names two offers");
      if (!ShopAmount::ReadPositive(offer.cost))
        Add(coinFile, offer.name, "Cost", "\"" + offer.cost + "\" is not a price of at least 1");
      // With a least of 1, a value of "0" is a finding while a bonus of "0" is fine.
      if (std::string problem = AmountProblem(offer.value, offer.bonus, 1); !problem.empty())
        Add(coinFile, offer.name, "Value", problem);
    }
    std::set<std::string> products;
    for (const ShopOffers::CashPack& pack : shop.cashPacks) {
      if (pack.productId.empty()) Add(coinFile, "-", "ProductId", "a cash pack has no product id");
      // An empty id goes into the set as well, so a second pack without an id is reported both as
      // lacking one and as a repeat.
      if (!products.insert(pack.productId).second)
        Add(coinFile, pack.productId, "ProductId", "names two cash packs");
      if (std::string problem = AmountProblem(pack.value, pack.bonus, 1); !problem.empty())
        Add(coinFile, pack.productId, "Value", problem);
    }
    // The loops above do nothing on an empty list, so without these two tests a shop with nothing
    // to sell would pass.
    if (shop.coinOffers.empty()) Add(coinFile, "-", "_CoinOffers", "offers nothing");
    if (shop.cashPacks.empty()) Add(coinFile, "-", "_CashPacks", "offers nothing");
  }

  const std::string gachaFile(GachaSceneData::kFile);
  GachaSceneData gacha;
  if (!gacha.Read(dataDir_ / GachaSceneData::kFile, error)) {
    Add(gachaFile, "-", "-", "does not read: " + error);
  } else {
    if (gacha.startSeconds <= 0.0f) Add(gachaFile, "-", "_StartSeconds", "the machine's show has no length");
    for (const engine::AnimationEvent& event : gacha.events) {
      const std::string& name = event.functionName;
      // An event with an unknown name still goes on to the time test, so one event can give more
      // than one finding.
      if (name != "CamShake" && name != "ChangeWowFace" && name != "SetLight")
        Add(gachaFile, name, "Function", "is no event of the machine");
      if (name == "SetLight" && event.intParameter != 1 && event.intParameter != 2)
        Add(gachaFile, name, "Level",
            "is " + std::to_string(event.intParameter) + "; a light level is 1 or 2");
      // Both ends are allowed: in a show of 3 seconds an event at 0 or 3 passes and one at 3.1 is
      // reported.
      if (event.time < 0.0f || event.time > gacha.startSeconds)
        Add(gachaFile, name, "Time", "lies outside the show's " + std::to_string(gacha.startSeconds) + " s");
    }
    if (gacha.packages.empty()) Add(gachaFile, "-", "_Packages", "offers nothing");
    for (const GachaSceneData::Package& package : gacha.packages) {
      if (package.name.empty() || package.name.find(',') != std::string::npos)
        Add(gachaFile, package.name, "Name", "must be a name without \",\"");
      if (!ShopAmount::ReadPositive(package.count))
        Add(gachaFile, package.name, "Count", "\"" + package.count + "\" is not a count of at least 1");
      if (!ShopAmount::ReadPositive(package.cost))
        Add(gachaFile, package.name, "Cost", "\"" + package.cost + "\" is not a price of at least 1");
    }
    // The pool is checked only when the scene file was read, and its findings are filed under that
    // file.
    CheckPool(GachaMainUI::kPool, PoolForm::ItemCode, gachaFile, "-", "pool");
  }

  const std::string packageFile(ShopOffers::kPackageShopFile);
  std::vector<ShopOffers::PackageList> lists;
  if (!ShopOffers::ReadPackageShop(dataDir_ / ShopOffers::kPackageShopFile, lists, error)) {
    Add(packageFile, "-", "-", "does not read: " + error);
  } else {
    if (lists.empty()) Add(packageFile, "-", "_Lists", "offers nothing");
    std::set<std::string> listNames;
    // Declared outside the loop over the lists, so a product id used again in another list is
    // found too.
    std::set<std::string> products;
    for (const ShopOffers::PackageList& list : lists) {
      // The empty test comes first and keeps empty names out of the set; each unnamed list gives
      // this one finding.
      if (list.name.empty() || !listNames.insert(list.name).second)
        Add(packageFile, list.name, "Name", "a list needs a name of its own");
      for (const ShopOffers::Package& package : list.packages) {
        const std::string& id = package.productId;
        if (!products.insert(id).second) Add(packageFile, id, "ProductId", "names two packages");
        // package_1 to package_7 have grants; package_2 reads no amount.
        const bool known = id.size() == 9 && id.starts_with("package_") && id[8] >= '1' && id[8] <= '7';
        // A known id is the eight characters of "package_" plus one digit from 1 to 7. "package_8"
        // fails on the digit and "package_10" on its length; testing the length first also keeps
        // id[8] in range.
        if (!known) Add(packageFile, id, "ProductId", "is no package with a grant");
        if (known && id != "package_2" && !ShopAmount::ReadPositive(package.a))
          Add(packageFile, id, "A", "\"" + package.a + "\" is not an amount of at least 1");
        // B and C may be left empty, but a filled one must be a positive amount, so "" passes and
        // "0" does not. The loop goes over pointers to avoid copying the strings.
        for (const std::string* amount : {&package.b, &package.c})
          if (!amount->empty() && !ShopAmount::ReadPositive(*amount))
            Add(packageFile, id, "B/C", "\"" + *amount + "\" is not an amount of at least 1");
        if (package.sale < 0 || package.sale > 100)
          Add(packageFile, id, "Sale", "is " + std::to_string(package.sale) + "; a sale is 0 to 100 percent");
      }
    }
  }

  const std::string potionFile(ShopOffers::kPotionShopFile);
  std::vector<std::string> potions;
  if (!ShopOffers::ReadPotionShop(dataDir_ / ShopOffers::kPotionShopFile, potions, error)) {
    Add(potionFile, "-", "-", "does not read: " + error);
    // Leaving here is fine only while the potion shop is the last block; a check added below would
    // be skipped whenever this file does not read.
    return;
  }
  if (potions.empty()) Add(potionFile, "-", "_Items", "offers nothing");
  for (const std::string& code : potions) {
    NeedItem(code, potionFile, code, "_Items");
    // The table is used directly below, so it must be known to be present first.
    if (!Has("Item_Db")) continue;
    const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(code);
    // Without a row there is no price to judge, and the pointer must not be followed.
    if (row == nullptr) continue;
    // -1 marks an item that is not for sale; any other price below 1 would be given away.
    if (row->_BuyPrice < 1 && row->_BuyPrice != -1)
      Add("Item_Db", code, "_BuyPrice",
          "is " + std::to_string(row->_BuyPrice) + "; the potion shop sells it");
    // The test above leaves -1 out, so a price gives at most one finding: 0 or -5 there, -1 here,
    // 100 none. Both are filed under Item_Db, where the price is kept.
    if (row->_BuyPrice == -1)
      Add("Item_Db", code, "_BuyPrice", "is -1 (not for sale) but the potion shop lists it");
  }
}

}  // namespace qv
