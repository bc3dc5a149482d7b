#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The coin shop's offers and cash packs and the potion shop's list, as the screens' templates
// show them. Amounts stay label texts: the screens read them back by the shop-amount rule.
class ShopOffers {
 public:
  static constexpr std::string_view kCoinShopFile = "shops/CoinCrystalShop.json";
  static constexpr std::string_view kPotionShopFile = "shops/PotionShop.json";
  static constexpr std::string_view kPackageShopFile = "shops/PackageShop.json";

  // A coin offer paid in cash; its name contains "Coin".
  struct CoinOffer {
    std::string name;
    std::string cost;
    std::string value;
    std::string bonus;
  };
  // A cash pack, named by its store product id; price is the store's text, shown only.
  struct CashPack {
    std::string productId;
    std::string value;
    std::string bonus;
    std::string price;
  };
  struct CoinShop {
    std::vector<CoinOffer> coinOffers;
    std::vector<CashPack> cashPacks;
  };

  // A package, named by its store product id: the amounts of its contents as its labels show
  // them, the store's price text, the sale percent and whether it is sold once.
  struct Package {
    std::string productId;
    std::string a;
    std::string b;
    std::string c;
    std::string price;
    int sale = 0;
    bool doneHide = false;
  };
  struct PackageList {
    std::string name;
    std::vector<Package> packages;
  };

  // False with the reason, output untouched, when the file does not read in its form.
  static bool ReadCoinShop(const std::filesystem::path& file, CoinShop& shop, std::string& error);
  static bool ReadPotionShop(const std::filesystem::path& file, std::vector<std::string>& itemCodes,
                             std::string& error);

  static bool ReadPackageShop(const std::filesystem::path& file, std::vector<PackageList>& lists,
                              std::string& error);

  // The data folder's lists; a file that does not read logs and gives empty lists.
  static CoinShop CoinShopFromData();
  static std::vector<std::string> PotionShopFromData();
  static std::vector<PackageList> PackageShopFromData();
};

}  // namespace qv
