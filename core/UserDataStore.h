#pragma once

#include <string>
#include <string_view>

#include "core/QVUserData.h"

namespace qv {

// The record's one encrypted preference entry: the save and load chains of UserMgr.
// JSON form -> MyEncrypt -> "UserData_TypeB", every write one preference transaction.
// A stored text that cannot be read is never lost: it is copied to a side entry before
// anything may replace it.
//
// Reading a save outside the game: cut the 13-character marker from the entry's text, then
//   openssl enc -d -aes-256-ecb -K <hex of the save.key setting's bytes> -base64 -A
// gives the record's JSON form.
class UserDataStore {
 public:
  static constexpr std::string_view kKey = "UserData_TypeB";
  // Side entries for unreadable texts: this key, then with "_2", "_3", ... for further ones.
  static constexpr std::string_view kDamagedKey = "UserData_TypeB_Damaged";
  // The save a cloud load replaced, kept until the next cloud load.
  static constexpr std::string_view kBeforeCloudKey = "UserData_TypeB_BeforeCloud";

  enum class LoadState { Empty, Loaded, Damaged };

  struct LoadResult {
    LoadState state = LoadState::Empty;
    QVUserData record;
    // Damaged: the side entry now holding the stored text, and why it could not be read.
    std::string damagedKey;
    std::string error;
  };

  // Never throws. Empty: no saved text (nothing changes). Damaged: the stored text is kept in
  // a side entry, written and logged; the entry itself is left as it was.
  static LoadResult Load();

  // Writes the record into the entry in one transaction; false (logged) when it could not be
  // enciphered or written, the previous entry then stays whole.
  static bool Save(const QVUserData& record);
  // The same, but the transaction is written on the preference store's writer thread: the frame
  // pays for the JSON text and its cipher only. False (logged) when it could not be enciphered;
  // a failed write is logged at the next save and written with it.
  static bool SaveInBackground(const QVUserData& record);

  // Copies the stored text (if any) into kBeforeCloudKey; it is written with the next Save,
  // in the same transaction as the record that replaces it.
  static void KeepBeforeCloud();

  // The side entry of an unreadable text found by the last Load in this process, until a
  // save replaces that text; empty otherwise.
  static const std::string& PendingDamagedKey();
};

}  // namespace qv
