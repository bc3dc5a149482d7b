/*
 * Owns the player's record while the game runs: it loads it, repairs values outside their range,
 * advances timed counters, applies the daily reset and hands the record to UserDataStore for
 * saving. Awake keeps one instance across scenes, and Start then loads the record before the steps
 * that change it. The methods reach the record through LiveRecord or the singleton, so they work
 * on the same data whichever instance they are called on. Time-based work runs in routines that
 * Start launches.
 */
#include "core/UserMgr.h"

#include <charconv>
#include <exception>
#include <limits>

#include "core/BlockUI.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/RecordJson.h"
#include "core/UserDataStore.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Ads.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Prefs.h"
#include "shops/CharData.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

// Static members outlive the object, so OnDestroy alone does not empty them; this callback does
// when the static reset runs.
const bool kResetRegistered = engine::StaticReset::Register([] {
  UserMgr::ReloadTopInfo.Clear();
  UserMgr::ReloadMessageCount.Clear();
  UserMgr::Singleton.Reset();
  UserMgr::_AllWeaponList.clear();
  UserMgr::_AllShieldList.clear();
  UserMgr::_AllAccessoriList.clear();
  UserMgr::_CheckLobbyUser = false;
});

// One real second, whatever the time scale: the counters measure time played, not game time.
// (A scaled wait of timeScale seconds is the same at a steady scale, but would stall when the
// scale drops to 0 during the wait, or resume every frame when it is 0 already.)
engine::WaitSecondsRealtime OneRealSecond() { return engine::WaitSecondsRealtime(1.0f); }

// The minutes of _PlayTime plus one; a text that is not a decimal number counts as 0.
std::string NextPlayMinute(const std::string& playTime) {
  std::int64_t minutes = 0;
  const char* begin = playTime.data();
  const char* end = begin + playTime.size();
  // from_chars accepts no leading space or plus sign and stops at the first character that is not
  // a digit, so the check of stop is needed to refuse "12x". "41" gives "42", while "12x" counts
  // as 0 and gives "1".
  auto [stop, error] = std::from_chars(begin, end, minutes);
  if (playTime.empty() || error != std::errc() || stop != end) {
    // A damaged save may hold anything here; a short quote is enough to recognise it.
    std::string shown = playTime.size() > 32 ? playTime.substr(0, 32) + "..." : playTime;
    engine::Log::Warning("_PlayTime \"" + shown + "\" is not a number; counted as 0");
    minutes = 0;
  }
  // At the largest 64-bit value the count stays put, since adding one would overflow.
  if (minutes < std::numeric_limits<std::int64_t>::max()) ++minutes;
  return std::to_string(minutes);
}

// Returns a view into the given text, valid only as long as that text lives; whitespace alone
// gives an empty view.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

// A damaged record (an empty skin list, an index past its list) would leave the screens and the
// battle without a model to show; each repair is logged.
void RepairCharacters(QVUserData& record) {
  const int count = static_cast<int>(record._CharList.size());
  for (int i = 0; i < count; ++i) {
    CharData* character = record._CharList[static_cast<std::size_t>(i)].get();
    if (character == nullptr) continue;
    const std::string who = "UserMgr: character " + std::to_string(i) + " (" + character->_CharBaseCode + ")";
    // The skin list is filled before the index check below, so that falling back to skin 0 always
    // finds an entry.
    if (character->_Skin.empty()) {
      character->_Skin.push_back(MyUtil::GetSkinCode(character->_CharBaseCode, 0));
      engine::Log::Warning(who + " had no skin; it gets " + character->_Skin.front());
    }
    // Heroes start at level 1 and level rows end at the table's last level; the walks over the
    // levels passed (rewards, stats) run between the two.
    const int top = MyUtil::GetCharTableMaxLevel(character->_CharBaseCode);
    // A top of 0 or less gives no range to hold the level to, so the level is left alone. With a
    // top of 100, level 0 becomes 1 and level 250 becomes 100.
    if (top > 0 && (character->_Level < 1 || character->_Level > top)) {
      const int kept = character->_Level < 1 ? 1 : top;
      engine::Log::Warning(who + " was at level " + std::to_string(character->_Level) + ", outside 1.." +
                           std::to_string(top) + "; it is at level " + std::to_string(kept));
      character->_Level = kept;
    }
    if (character->_CurrentSkinIndex < 0 ||
        character->_CurrentSkinIndex >= static_cast<int>(character->_Skin.size())) {
      engine::Log::Warning(who + " wore skin " + std::to_string(character->_CurrentSkinIndex) + " of " +
                           std::to_string(character->_Skin.size()) + "; it wears skin 0");
      character->_CurrentSkinIndex = 0;
    }
  }
  // Index 0 is accepted even with an empty list, so a record without characters causes no warning.
  // With 3 characters the valid indexes are 0 to 2, and 3 becomes 0.
  if (record._CurrentCharIndex != 0 && (record._CurrentCharIndex < 0 || record._CurrentCharIndex >= count)) {
    engine::Log::Warning("UserMgr: the active character " + std::to_string(record._CurrentCharIndex) +
                         " of " + std::to_string(count) + " is outside the list; the first is active");
    record._CurrentCharIndex = 0;
  }
}

// A slot count past the game's largest inventory (or below none) would have the inventory
// screen build millions of slots; the count is held to what can be bought.
void RepairInventory(QVUserData& record) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  // Without a configuration row the count serves as its own limit, so only a negative count is
  // changed, to 0.
  const std::int32_t most = config ? config->_MaxInventoryCount : record._CurrentInventorySlotCount;
  const std::int32_t count = record._CurrentInventorySlotCount;
  if (count >= 0 && count <= most) return;
  const std::int32_t kept = count < 0 ? 0 : most;
  engine::Log::Warning("UserMgr: " + std::to_string(count) + " inventory slots is outside 0.." +
                       std::to_string(most) + "; the record keeps " + std::to_string(kept));
  record._CurrentInventorySlotCount = kept;
}

}  // namespace

void UserMgr::Awake() {
  (void)kResetRegistered;
  // A later instance destroys its whole object and returns before touching the singleton, so the
  // record already in use stays.
  if (Singleton && Singleton.Get() != this) {
    engine::Destroy(&GetGameObject());
    return;
  }
  engine::DontDestroyOnLoad(&GetGameObject());
  Singleton = this;
  if (!engine::Ads::IsInitialized()) engine::Ads::Initialize();
}

// The start-up sequence. Nothing here saves: what the load, the new achievements and the
// package clean-up change reaches the device with the next save of any caller.
void UserMgr::Start() {
  StartRoutine("IE_UnityAdsTime", IE_UnityAdsTime());
  MyUtil::SetAllEquipmentList(_AllWeaponList, _AllShieldList, _AllAccessoriList);
  // A successful load replaces the whole record, so steps that change it, such as
  // ResetPackageCode, must come after it or their work would be overwritten.
  LoadUserData();
  MyUtil::CheckNewAchievemnet();
  ResetPackageCode();
  StartRoutine("IE_PlayTime", IE_PlayTime());
  // TopInfoScript labels that subscribed before the load get the loaded amounts here.
  ReloadTopInfo.Raise();
  if (engine::GameObject* clock = engine::Instantiate(MyServerTime::kTemplatePath)) {
    engine::DontDestroyOnLoad(clock);
  }
  if (!engine::Resources::Exists("MyAdMgr")) {
    engine::Log::Warning("UserMgr: there is no advertisement manager \"MyAdMgr\" to create");
  } else if (engine::GameObject* ads = engine::Instantiate("MyAdMgr")) {
    engine::DontDestroyOnLoad(ads);
  }
  // Started after the clock object is created, since the routine asks MyServerTime to do the
  // check.
  StartRoutine("IE_CheckDaily", IE_CheckDaily());
}

void UserMgr::Update() {
  using engine::Input;
  using engine::KeyCode;
  // The key is tested as held, not as just pressed, so it is quitDialog_ that keeps a long press
  // from opening a dialog every frame.
  if (!Input::GetKey(KeyCode::Escape) || quitDialog_) return;
  if (!engine::Resources::Exists("UI/GameOffUI")) {
    // The warning is tied to the moment of the press; otherwise holding the key would log it every
    // frame.
    if (Input::GetKeyDown(KeyCode::Escape)) {
      engine::Log::Warning("UserMgr: there is no quit dialog \"UI/GameOffUI\" to open");
    }
    return;
  }
  quitDialog_ = engine::Instantiate("UI/GameOffUI", MyUtil::GetMainUI());
}

void UserMgr::OnDestroy() {
  // A duplicate removed by Awake also comes through here and must not clear the reference to the
  // surviving instance.
  if (Singleton.Get() == this) Singleton.Reset();
}

// Falls back to this instance's own record when there is no singleton. A load assigns into the
// same object, so a reference to the record stays good and shows the new values, but pointers to
// items inside its lists do not survive it.
QVUserData& UserMgr::LiveRecord() { return Singleton ? Singleton->_QVUserData : _QVUserData; }

void UserMgr::SaveUserData() {
  if (!Singleton) {
    engine::Log::Error("UserMgr.SaveUserData: no record owner; nothing saved");
    return;
  }
  // The JSON text and its cipher are made before this call returns, so later changes to the record
  // are not part of this save.
  UserDataStore::SaveInBackground(Singleton->_QVUserData);
}

void UserMgr::LoadUserData() {
  UserDataStore::LoadResult result = UserDataStore::Load();
  switch (result.state) {
    // The log line says that there is no saved data. The record keeps its initial values, and
    // neither repairs nor the block check run.
    case UserDataStore::LoadState::Empty: engine::Log::Info("Type_B 저장된 데이터가 없습니다."); return;
    case UserDataStore::LoadState::Damaged:
      // Logged by the store; the fresh record stays and no block check runs for it.
      return;
    case UserDataStore::LoadState::Loaded:
      // The move comes first because the repairs work on the live record, and CheckBlock reads its
      // _UniqueId from there.
      LiveRecord() = std::move(result.record);
      RepairCharacters(LiveRecord());
      RepairInventory(LiveRecord());
      StartRoutine("CheckBlock", CheckBlock());
      return;
  }
}

// Parses into a local record first, so a text that cannot be parsed, or one with an empty _Nick,
// leaves the live record untouched. True means the record was replaced and repaired in memory;
// this method does not save it.
bool UserMgr::SetUserDataFromString(std::string_view UserDataString) {
  QVUserData record;
  try {
    record = RecordJson::Parse<QVUserData>(UserDataString);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("UserMgr.SetUserDataFromString: not a record: ") + e.what());
    return false;
  }
  if (record._Nick.empty()) return false;
  LiveRecord() = std::move(record);
  RepairCharacters(LiveRecord());
  RepairInventory(LiveRecord());
  return true;
}

engine::Routine UserMgr::CheckBlock() {
  engine::HttpRequest reply = engine::Http::PostForm(
      "/QV/Check_Block_01.php",
      {{"uniqueID", LiveRecord()._UniqueId}, {"countryCode", MyUtil::GetCountryCode()}});
  co_await reply;
  if (reply.isError()) {
    engine::Log::Info("UserMgr.CheckBlock: no answer (" + reply.Result().error + ")");
    co_return;
  }
  // Trimming lets "1" followed by a line break still count as blocked; any other answer ends the
  // check.
  if (Trim(reply.text()) != "1") co_return;
  if (!engine::Resources::Exists(BlockUI::kPath)) {
    engine::Log::Warning(
        "UserMgr.CheckBlock: this player is blocked; there is no \"UI/BlockUI\" "
        "screen to show it");
    co_return;
  }
  engine::Instantiate(BlockUI::kPath, MyUtil::GetMainUI());
}

// Removes a fixed set of codes once per record. The marker kDone is kept in the same list as the
// codes, so a later call finds it and returns at once.
void UserMgr::ResetPackageCode() {
  static constexpr std::string_view kDone = "ResetPackage_01";
  static constexpr std::string_view kRemoved[] = {"open_package_4", "open_package_3", "open_package_2",
                                                  "package_1",      "package_2",      "package_7",
                                                  "package_10",     "package_11",     "package_12"};
  std::vector<std::string>& codes = LiveRecord()._EventCodeList;
  for (const std::string& code : codes) {
    if (code == kDone) return;
  }
  codes.emplace_back(kDone);
  // Walking from the back keeps the indexes still to be visited valid after an erase; a forward
  // walk would skip the item that slides into the gap.
  for (std::size_t i = codes.size(); i-- > 0;) {
    for (std::string_view removed : kRemoved) {
      if (codes[i] == removed) {
        codes.erase(codes.begin() + static_cast<std::ptrdiff_t>(i));
        // After the erase, codes[i] is the item that stood behind it, which was already checked,
        // so the inner loop ends.
        break;
      }
    }
  }
}

void UserMgr::ShowNoticeUI() {
  if (engine::Prefs::GetInt("NewNotice") == 1) engine::Instantiate("UI/Lobby/NoticeUI", MyUtil::GetMainUI());
}

engine::Routine UserMgr::IE_PlayTime() {
  int ticks = 0;
  if (LiveRecord()._PlayTime.empty()) LiveRecord()._PlayTime = "0";
  while (true) {
    co_await OneRealSecond();
    // Sixty waits of one second make one minute. The ticks live only in this routine, so a part of
    // a minute is dropped when it ends.
    if (++ticks >= 60) {
      QVUserData& record = LiveRecord();
      record._PlayTime = NextPlayMinute(record._PlayTime);
      ticks = 0;
    }
  }
}

engine::Routine UserMgr::IE_UnityAdsTime() {
  co_await engine::NextFrame();
  std::vector<int> caps;
  if (const Config_DbRow* config = MyUtil::GetConfigDB()) caps = config->_UnityAdsTime;
  // A short list is logged but does not stop the routine: boxes without a cap go on counting.
  if (caps.size() < _UnityAdsTime.size()) {
    engine::Log::Error("UserMgr: the configuration's _UnityAdsTime holds " + std::to_string(caps.size()) +
                       " caps for " + std::to_string(_UnityAdsTime.size()) + " gift boxes");
  }
  while (true) {
    for (std::size_t i = 0; i < _UnityAdsTime.size(); ++i) {
      // The limit keeps a box without a cap from overflowing. With a cap of 300, 299 becomes 300,
      // and from then on each 301 is set back to 300.
      if (_UnityAdsTime[i] < std::numeric_limits<std::int32_t>::max()) ++_UnityAdsTime[i];
      if (i < caps.size() && _UnityAdsTime[i] >= caps[i]) _UnityAdsTime[i] = caps[i];
    }
    co_await OneRealSecond();
  }
}

engine::Routine UserMgr::IE_CheckDaily() {
  co_await engine::NextFrame();
  if (MyServerTime::Instance) MyServerTime::Instance->CheckEndTime();
}

// Starts a new day in the record; the log line says that a day has passed. Without a configuration
// row only the two values taken from it are left as they are, and the rest of the reset still
// runs.
void UserMgr::ResetDailyContents() {
  engine::Log::Info("하루가 지났습니다.");
  QVUserData& record = LiveRecord();
  record.isCloudSaveDone = false;
  if (const Config_DbRow* config = MyUtil::GetConfigDB()) {
    record.freePetValue = config->_Free_Pet_MaxValue;
    record._MyLeagueData._FreeEnterCount = config->_League_FreeEnter;
  } else {
    engine::Log::Error(
        "UserMgr.ResetDailyContents: no configuration row; free pet and league entries unchanged");
  }
  record._MyLeagueData._ResetFreeEnterCount = 0;
  MyUtil::ResetDungeonList();
  MyUtil::ResetDeliveryList();
  record._MyDeliveryData._isDoneReward = false;
  record._MyDeliveryData._ResetCount = 0;
  record._MyBlackSmith._Stamina = MyUtil::GetBlackSmithStamina();
  record._MyQuestData._CompleteQuestCount = 0;
  MyUtil::ResetFreePet();
  // This save takes the record as it stands here, so a reset added to this method must come before
  // this line to be part of it.
  SaveUserData();
  MyUtil::AddLoginDay();
  _FirstInfoUI = true;
}

}  // namespace qv
