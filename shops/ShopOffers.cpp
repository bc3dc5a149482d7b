/*
 * Loads the offers of the coin, potion and package shops from JSON files in the data directory.
 * Each Read method parses a file, checks its entries and fills a local result that replaces the
 * caller's only when the whole file is good. The FromData methods call them with the shop's own
 * file and, on failure, log the reason and return the empty result, so one bad entry costs the
 * shop all its offers and the caller just sees an empty shop.
 */
#include "shops/ShopOffers.h"

#include <optional>

#include "engine/codec/Json.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"

namespace qv {

namespace {

// The string under key of an object entry; false when it is missing or not a string.
bool Text(const engine::OrderedJson& entry, const char* key, std::string& out) {
  // The output is written only when a string is found; an empty string passes.
  const auto found = entry.find(key);
  if (found == entry.end() || !found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

const engine::OrderedJson* List(const engine::OrderedJson& json, const char* key, std::string& error) {
  // A document that is not an object takes the end branch and is reported like a missing list.
  const auto found = json.is_object() ? json.find(key) : json.end();
  if (found == json.end() || !found->is_array()) {
    error = std::string("no ") + key + " list";
    return nullptr;
  }
  // The result points into json, so the parsed document must outlive it; the Read methods keep it
  // in a local until they return.
  return &*found;
}

}  // namespace

bool ShopOffers::ReadCoinShop(const std::filesystem::path& file, CoinShop& shop, std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  if (!json) return false;
  const engine::OrderedJson* offers = List(*json, "_CoinOffers", error);
  // Looked up only when the first list exists, so the error names the list that failed first.
  const engine::OrderedJson* packs = offers ? List(*json, "_CashPacks", error) : nullptr;
  if (!packs) return false;
  // Filled apart from shop: an error in the last entry must not leave the caller with half a shop.
  CoinShop read;
  for (const auto& entry : *offers) {
    CoinOffer offer;
    if (!entry.is_object() || !Text(entry, "Name", offer.name) || !Text(entry, "Cost", offer.cost) ||
        !Text(entry, "Value", offer.value) || !Text(entry, "Bonus", offer.bonus)) {
      error = "a _CoinOffers entry lacks one of the texts Name, Cost, Value, Bonus";
      return false;
    }
    read.coinOffers.push_back(std::move(offer));
  }
  for (const auto& entry : *packs) {
    CashPack pack;
    if (!entry.is_object() || !Text(entry, "ProductId", pack.productId) ||
        !Text(entry, "Value", pack.value) || !Text(entry, "Bonus", pack.bonus) ||
        !Text(entry, "Price", pack.price)) {
      error = "a _CashPacks entry lacks one of the texts ProductId, Value, Bonus, Price";
      return false;
    }
    read.cashPacks.push_back(std::move(pack));
  }
  shop = std::move(read);
  return true;
}

bool ShopOffers::ReadPotionShop(const std::filesystem::path& file, std::vector<std::string>& itemCodes,
                                std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  if (!json) return false;
  const engine::OrderedJson* items = List(*json, "_Items", error);
  if (!items) return false;
  std::vector<std::string> read;
  for (const auto& entry : *items) {
    // Unlike the texts of the other shops, an empty code is refused here, and it refuses the whole
    // file.
    if (!entry.is_string() || entry.get<std::string>().empty()) {
      error = "_Items holds an entry that is not an item code";
      return false;
    }
    read.push_back(entry.get<std::string>());
  }
  itemCodes = std::move(read);
  return true;
}

bool ShopOffers::ReadPackageShop(const std::filesystem::path& file, std::vector<PackageList>& lists,
                                 std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  if (!json) return false;
  const engine::OrderedJson* entries = List(*json, "_Lists", error);
  if (!entries) return false;
  std::vector<PackageList> read;
  for (const auto& entry : *entries) {
    PackageList list;
    // The end iterator is taken from entry itself even when it is not an object, so the comparison
    // with entry.end() below stays within one container.
    const auto slots = entry.is_object() ? entry.find("Slots") : entry.end();
    if (!entry.is_object() || !Text(entry, "Name", list.name) || slots == entry.end() || !slots->is_array()) {
      error = "a _Lists entry lacks its Name text or its Slots list";
      return false;
    }
    for (const auto& slot : *slots) {
      Package package;
      const auto sale = slot.is_object() ? slot.find("Sale") : slot.end();
      const auto once = slot.is_object() ? slot.find("DoneHide") : slot.end();
      // Types are strict: a Sale of 10.5 or "10", or a DoneHide of 1, refuses the file, so the two
      // get calls below cannot meet another type.
      if (!slot.is_object() || !Text(slot, "ProductId", package.productId) || !Text(slot, "A", package.a) ||
          !Text(slot, "B", package.b) || !Text(slot, "C", package.c) || !Text(slot, "Price", package.price) ||
          sale == slot.end() || !sale->is_number_integer() || once == slot.end() || !once->is_boolean()) {
        error =
            "a package of list " + list.name +
            " lacks one of the texts ProductId, A, B, C, Price, the whole number Sale or the flag DoneHide";
        return false;
      }
      package.sale = sale->get<int>();
      package.doneHide = once->get<bool>();
      list.packages.push_back(std::move(package));
    }
    read.push_back(std::move(list));
  }
  lists = std::move(read);
  return true;
}

ShopOffers::CoinShop ShopOffers::CoinShopFromData() {
  const std::filesystem::path file = engine::Settings::DataDir() / kCoinShopFile;
  CoinShop shop;
  std::string error;
  if (!ReadCoinShop(file, shop, error))
    engine::Log::Error("Coin shop: " + file.string() + " does not read (" + error + "); the shop is empty");
  return shop;
}

std::vector<std::string> ShopOffers::PotionShopFromData() {
  const std::filesystem::path file = engine::Settings::DataDir() / kPotionShopFile;
  std::vector<std::string> codes;
  std::string error;
  if (!ReadPotionShop(file, codes, error))
    engine::Log::Error("Potion shop: " + file.string() + " does not read (" + error + "); the shop is empty");
  return codes;
}

std::vector<ShopOffers::PackageList> ShopOffers::PackageShopFromData() {
  const std::filesystem::path file = engine::Settings::DataDir() / kPackageShopFile;
  std::vector<PackageList> lists;
  std::string error;
  // An empty _Lists array is a good read: the result is empty too, but nothing is logged.
  if (!ReadPackageShop(file, lists, error))
    engine::Log::Error("Package shop: " + file.string() + " does not read (" + error +
                       "); the shop is empty");
  return lists;
}

}  // namespace qv
