#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/routine/Routine.h"

namespace qv {

// The developer panel's operations, bound to its buttons. Grants go through the record owner's
// operations; nothing here saves but the wipe, which deletes everything.
class TestMode : public MyClass {
 public:
  static constexpr std::string_view kDumpFile = "PlayerDataForServer.txt";
  static constexpr std::string_view kGetItemUIPath = "UI/Lobby/TestGetItemUI";
  static constexpr std::string_view kBackupCheckPath = "/QV/Get_Backup_01.php";
  static constexpr std::string_view kBackupUploadPath = "/QV/Set_Backup_01.php";
  static constexpr int kBackupTries = 10;
  static constexpr float kBackupRetrySeconds = 1.0f;

  // The dump's folder: the save folder, never the working directory.
  std::filesystem::path m_strPath;

  void Awake() override;

  void GetMoney();
  void GetCrystal();
  void GetKey();
  void CurrentCharLevelUp();
  void StartEnchantItem();
  void SetBullet();
  void ShowGetItemUI();
  // The farm shortcut: experience, then the transit scene into the farm without its picture.
  void CustomBtn();
  void GetStringForServer();
  // Appends the text and a line end to the dump, UTF-16LE with a byte-order mark on a new file.
  // False, logged, when the file cannot be written.
  bool WriteData(std::string_view text);
  void StartReset();
  void StartBackup();

 private:
  engine::Routine Reset();
  engine::Routine Backup();
};

}  // namespace qv
