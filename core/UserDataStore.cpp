#include "core/UserDataStore.h"

#include <exception>

#include "core/MyEncrypt.h"
#include "core/RecordJson.h"
#include "engine/log/Log.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Prefs.h"

namespace qv {

namespace {

std::string& DamagedKeyOfThisRun() {
  static std::string key;
  return key;
}

const bool kResetRegistered = engine::StaticReset::Register([] { DamagedKeyOfThisRun().clear(); });

// The first side entry that is free or already holds this very text.
std::string SideEntryFor(const std::string& text) {
  for (int n = 1;; ++n) {
    std::string key(UserDataStore::kDamagedKey);
    if (n > 1) key += "_" + std::to_string(n);
    if (!engine::Prefs::HasKey(key) || engine::Prefs::GetString(key) == text) return key;
  }
}

}  // namespace

UserDataStore::LoadResult UserDataStore::Load() {
  LoadResult result;
  std::string stored = engine::Prefs::GetString(kKey);
  if (stored.empty()) return result;

  std::string error;
  try {
    auto plain = MyEncrypt::Decrypt(stored, &error);
    if (plain) {
      result.record = RecordJson::Parse<QVUserData>(*plain);
      result.state = LoadState::Loaded;
      return result;
    }
  } catch (const std::exception& e) {
    error = e.what();
  }

  result.state = LoadState::Damaged;
  result.error = error;
  result.damagedKey = SideEntryFor(stored);
  engine::Prefs::SetString(result.damagedKey, stored);
  // If this write fails the copy stays pending and goes out in the same transaction as any
  // later save, so the stored text is never replaced without it.
  engine::Prefs::Save();
  DamagedKeyOfThisRun() = result.damagedKey;
  engine::Log::Error("Type_B: the saved record cannot be read (" + error +
                     "); its text is kept unchanged in \"" + result.damagedKey + "\"");
  return result;
}

namespace {
// The record's cipher text into the entry, not yet written; false (logged) when it could not be
// enciphered.
bool Stage(const QVUserData& record) {
  auto text = MyEncrypt::Encrypt(RecordJson::Dump(record));
  if (!text) {
    engine::Log::Error("Type_B: the record was not saved; the previous save stays");
    return false;
  }
  std::string& damaged = DamagedKeyOfThisRun();
  if (!damaged.empty()) {
    engine::Log::Warning(
        "Type_B: the unreadable saved record is replaced by the new one; its "
        "text stays in \"" +
        damaged + "\"");
    damaged.clear();
  }
  engine::Prefs::SetString(UserDataStore::kKey, *text);
  return true;
}
}  // namespace

bool UserDataStore::Save(const QVUserData& record) { return Stage(record) && engine::Prefs::Save(); }

bool UserDataStore::SaveInBackground(const QVUserData& record) {
  if (!Stage(record)) return false;
  engine::Prefs::SaveInBackground();
  return true;
}

void UserDataStore::KeepBeforeCloud() {
  std::string stored = engine::Prefs::GetString(kKey);
  if (!stored.empty()) engine::Prefs::SetString(kBeforeCloudKey, stored);
}

const std::string& UserDataStore::PendingDamagedKey() { return DamagedKeyOfThisRun(); }

}  // namespace qv
