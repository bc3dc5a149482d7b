/*
 * Carries out the developer panel's grants, dump, wipe and backup on the record owner. The owner
 * is fetched through a helper that logs when there is none. The dump and the backup both send the
 * record through RecordJson and Zipper, one to a file in the folder set by Awake, the other to the
 * server. Reset and Backup are routines, as they wait for a frame or for the network.
 */
#include "dev/TestMode.h"

#include <fstream>
#include <memory>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "core/AlertType.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/RecordJson.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "core/Zipper.h"
#include "engine/codec/Utf8.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "items/EquipItemData.h"
#include "items/ItemData.h"
#include "shops/CharData.h"
#include "stages/NextMapMgr.h"
#include "stages/StageData.h"
#include "stages/StageMode.h"
#include "tables/TableCell.h"

namespace qv {

namespace {

constexpr std::int32_t kCoins = 100000;
constexpr std::int32_t kCash = 10000;
constexpr std::int32_t kKeys = 10;
constexpr std::int32_t kFarmExp = 10000;
constexpr int kMaxEnchantCount = 10;

UserMgr* Owner(const char* caller) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) engine::Log::Error(std::string("TestMode.") + caller + ": no record owner");
  return owner;
}

void Note(std::string_view key) { MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, key); }

}  // namespace

void TestMode::Awake() { m_strPath = engine::Settings::SaveDir(); }

void TestMode::GetMoney() {
  if (UserMgr* owner = Owner("GetMoney")) owner->AddCoin(kCoins);
}

void TestMode::GetCrystal() {
  if (UserMgr* owner = Owner("GetCrystal")) owner->AddCash(kCash);
}

void TestMode::GetKey() {
  if (UserMgr* owner = Owner("GetKey")) owner->AddItemToInventory("Item_000500", kKeys);
}

void TestMode::CurrentCharLevelUp() {
  UserMgr* owner = Owner("CurrentCharLevelUp");
  std::shared_ptr<CharData> current = MyUtil::GetCurrentCharData();
  if (owner == nullptr || !current) return;
  // Adds just the missing part: with a maximum of 500 and 320 held, 180.
  owner->AddExp(MyUtil::GetCurrentMaxExp() - current->_Exp);
  Note("TEST_레벨업!");
}

void TestMode::StartEnchantItem() {
  std::shared_ptr<CharData> current = MyUtil::GetCurrentCharData();
  if (!current) {
    engine::Log::Error("TestMode.StartEnchantItem: no current character");
    return;
  }
  for (const std::shared_ptr<EquipItemData>& worn : current->_Equip_Item) {
    if (!worn) continue;
    // The worn entry is matched to the inventory by its unique id, and the enchanted result is
    // written back under that same id.
    std::shared_ptr<ItemData> item = MyUtil::GetItemDataWithUniqueID(worn->_UniqueId);
    if (!item) {
      engine::Log::Warning("TestMode.StartEnchantItem: the worn item " + std::to_string(worn->_UniqueId) +
                           " is not in the inventory; skipped");
      continue;
    }
    if (item->_EnchantCount < kMaxEnchantCount)
      MyUtil::OverwriteInventoryItem(worn->_UniqueId, MyUtil::GetEnchantItemDataWithItemData(*item));
  }
  if (!current->_Equip_Item.empty()) Note("장착한 아이템 강화");
  // Comes after the loop, so the stats are reloaded once the enchanted items are in place.
  MyUtil::ReloadCharStat();
}

void TestMode::SetBullet() {
  CustomData::_NoBullet = !CustomData::_NoBullet;
  Note(CustomData::_NoBullet ? "TEST_저주의 탄환 끔" : "TEST_저주의 탄환 켬");
}

void TestMode::ShowGetItemUI() { SimpleScript::MakeObjectWithParent(kGetItemUIPath, MyUtil::GetMainUI()); }

void TestMode::CustomBtn() {
  if (UserMgr* owner = Owner("CustomBtn")) owner->AddExp(kFarmExp);
  // The request and the loading flag are class-wide values, set before LoadScene so the new scene
  // finds them.
  auto request = std::make_shared<StageData>();
  request->_StageMode = StageMode::MyFarm;
  MainSceneMgr::_StageData = request;
  NextMapMgr::_LoadingOn = false;
  SimpleScript::LoadScene("NextMap");
}

void TestMode::GetStringForServer() {
  if (UserMgr* owner = Owner("GetStringForServer"))
    WriteData(Zipper::ZipString(RecordJson::Dump(owner->_QVUserData)));
}

// Writes each UTF-16 unit low byte first: A becomes 41 00 and U+D55C becomes 5C D5. The line end
// is added before the conversion, so it takes two bytes as well.
bool TestMode::WriteData(std::string_view text) {
  const std::filesystem::path file = m_strPath / kDumpFile;
  std::error_code ignored;
  // Tested before the file is opened, since opening for append creates it; an empty file counts as
  // new.
  const bool fresh =
      !std::filesystem::exists(file, ignored) || std::filesystem::file_size(file, ignored) == 0;
  std::string bytes;
  if (fresh) bytes = "\xFF\xFE";
  for (char16_t unit : engine::Utf8::ToUtf16(std::string(text) + "\n")) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  std::error_code made;
  std::filesystem::create_directories(m_strPath, made);
  // Binary, since newline translation on Windows would insert single bytes and break the pairs.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, so a failed flush is reported too; a folder that could not be made
  // also shows here, as a failed open.
  out.close();
  if (!out) {
    engine::Log::Error("TestMode.WriteData: cannot write " + file.string());
    return false;
  }
  return true;
}

void TestMode::StartReset() { StartRoutine("Reset", Reset()); }

// Lets go of the owner first, so calls through Owner find none, then deletes both stores. Save has
// to follow the deletions and precede the quit to make them last.
engine::Routine TestMode::Reset() {
  UserMgr::Singleton.Reset();
  engine::Prefs::Plain().DeleteAll();
  engine::Prefs::Protected().DeleteAll();
  engine::Prefs::Save();
  co_await engine::NextFrame();
  engine::Device::Quit();
}

void TestMode::StartBackup() { StartRoutine("Backup", Backup()); }

engine::Routine TestMode::Backup() {
  // Held as a Ref, since the loading screen may be gone by the time a wait ends; closeLoading
  // tests it.
  engine::Ref<engine::GameObject> loading =
      SimpleScript::MakeObjectWithParent(MyUtil::kLoadingUIPath, MyUtil::GetMainUI());
  const auto closeLoading = [&loading] {
    if (engine::GameObject* shown = loading.Get()) engine::Destroy(shown);
  };
  std::string code;
  // The first check goes out at once and the next nine wait a second each; the eleventh turn gives
  // up. A draw that yields no code uses up a turn as well.
  for (int attempt = 1; code.empty(); ++attempt) {
    // Bounded, unlike a check that would ask forever while the server is away.
    if (attempt > kBackupTries) {
      engine::Log::Error("TestMode.Backup: no free backup code after " + std::to_string(kBackupTries) +
                         " checks; nothing uploaded");
      closeLoading();
      co_return;
    }
    if (attempt > 1) co_await engine::WaitSecondsRealtime(kBackupRetrySeconds);
    const std::vector<std::string> drawn = SimpleScript::GetRandomCouponCode(12, 1, "BAK");
    if (drawn.empty()) continue;
    engine::HttpRequest check = engine::Http::PostForm(kBackupCheckPath, {{"code", drawn.front()}});
    co_await check;
    engine::Log::Info("TestMode.Backup: code check " + drawn.front() + ": " +
                      (check.isError() ? check.Result().error : check.text()));
    // Just the trimmed answer "none" means the code is free; an error or other text leaves code
    // empty and goes round again.
    if (!check.isError() && TableCell::Trim(check.text()) == "none") code = drawn.front();
  }
  // Fetched after the waits, during which the owner may have gone.
  UserMgr* owner = Owner("Backup");
  if (owner == nullptr) {
    closeLoading();
    co_return;
  }
  const QVUserData& record = owner->_QVUserData;
  engine::HttpRequest upload =
      engine::Http::PostForm(kBackupUploadPath, {{"userData", Zipper::ZipString(RecordJson::Dump(record))},
                                                 {"nick", record._Nick},
                                                 {"uniqueID", record._UniqueId},
                                                 {"code", code}});
  co_await upload;
  if (upload.isError()) engine::Log::Error("TestMode.Backup: the upload failed: " + upload.Result().error);
  else engine::Log::Info("TestMode.Backup: " + upload.text());
  closeLoading();
}

}  // namespace qv
