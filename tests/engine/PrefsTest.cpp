/*
 * Checks the SQLite-backed key and value store, from typed reads to a process killed in the middle
 * of its writes. Tests work in a temporary save folder, and a closed store opens again at the next
 * access, so a read after Close is checked against the file and not memory. Plain and protected
 * entries may share a key and are still kept apart. The last tests cover saves handed to a
 * background writer: their order, reading back at once, and a write that fails.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/log/LogCapture.h"
#include "engine/platform/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/TempSaveDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

TEST(Prefs, KeepsTypedEntriesWithDefaults) {
  engine::TempSaveDir dir;
  EXPECT_FALSE(Prefs::HasKey("BGM"));
  EXPECT_EQ(Prefs::GetInt("BGM"), 0);
  EXPECT_EQ(Prefs::GetInt("BGM", 7), 7);
  Prefs::SetInt("BGM", 1);
  Prefs::SetFloat("Volume", 0.25f);
  Prefs::SetString("LoginType", "Guest");
  EXPECT_TRUE(Prefs::HasKey("BGM"));
  EXPECT_EQ(Prefs::GetInt("BGM"), 1);
  EXPECT_EQ(Prefs::GetFloat("Volume"), 0.25f);
  EXPECT_EQ(Prefs::GetString("LoginType"), "Guest");
  // Another type than the stored one reads as the default.
  EXPECT_EQ(Prefs::GetInt("LoginType", -1), -1);
  EXPECT_EQ(Prefs::GetString("BGM", "none"), "none");
  // Setting a key again replaces its type along with its value, so the int read falls back to its
  // default of 5.
  Prefs::SetString("BGM", "now a text");
  EXPECT_EQ(Prefs::GetInt("BGM", 5), 5);

  Prefs::DeleteKey("BGM");
  Prefs::DeleteKey("never there");
  EXPECT_FALSE(Prefs::HasKey("BGM"));
  EXPECT_EQ(Prefs::FilePath(), dir.Path() / "prefs.sqlite");
}

TEST(Prefs, ProtectedEntriesLiveApartAndSurviveDeleteAll) {
  engine::TempSaveDir dir;
  Prefs::SetString("UserData_TypeB", "plain");
  Prefs::Protected().SetString("UserData_TypeB", "protected");
  EXPECT_EQ(Prefs::GetString("UserData_TypeB"), "plain");
  EXPECT_EQ(Prefs::Protected().GetString("UserData_TypeB"), "protected");
  // Clears the plain entries only; the protected one under the same key must outlast both this
  // call and the reopening.
  Prefs::DeleteAll();
  Prefs::SetInt("after", 3);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("UserData_TypeB"));
  EXPECT_EQ(Prefs::GetInt("after"), 3);
  EXPECT_EQ(Prefs::Protected().GetString("UserData_TypeB"), "protected");
  Prefs::Protected().DeleteAll();
  Prefs::Close();
  EXPECT_FALSE(Prefs::Protected().HasKey("UserData_TypeB"));
  EXPECT_EQ(Prefs::GetInt("after"), 3);
}

TEST(Prefs, SavedValuesReadBackExactlyAfterReopening) {
  engine::TempSaveDir dir;
  // Quotes and SQL text in a value, like the quote in a key below, would break a store that
  // splices them into its statements instead of binding them.
  const std::string korean = "용사의 기록 \"quoted\" 'x'; DROP TABLE prefs; --";
  // The length of 4 is needed, or the string would end at the embedded zero. 0xff is not valid
  // UTF-8, so the bytes must come back without any text conversion.
  const std::string binary("a\0b\xff", 4);
  Prefs::SetInt("min", INT32_MIN);
  Prefs::SetInt("max", INT32_MAX);
  Prefs::SetFloat("f", 0.1f);
  Prefs::SetString("text", korean);
  Prefs::SetString("bytes", binary);
  Prefs::SetString("empty", "");
  Prefs::SetString("key with 'quote'", "v");
  ASSERT_TRUE(Prefs::Save());
  Prefs::SetInt("unsaved but closed", 9);  // Close saves what is pending
  Prefs::Close();

  EXPECT_EQ(Prefs::GetInt("min"), INT32_MIN);
  EXPECT_EQ(Prefs::GetInt("max"), INT32_MAX);
  // Compared for exact equality, so any rounding of 0.1f on its way to the file would show.
  EXPECT_EQ(Prefs::GetFloat("f"), 0.1f);
  EXPECT_EQ(Prefs::GetString("text"), korean);
  EXPECT_EQ(Prefs::GetString("bytes"), binary);
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_EQ(Prefs::GetString("key with 'quote'"), "v");
  EXPECT_EQ(Prefs::GetInt("unsaved but closed"), 9);

  Prefs::DeleteKey("text");
  // Close also writes a pending deletion.
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("text"));
  EXPECT_TRUE(Prefs::HasKey("min"));
}

// Builds the text from round alone, so a check can rebuild what a save must have held. Round 1
// gives 1:0;1:1; and so on up to 1:3999; which is 26,890 bytes.
std::string Payload(int round) {
  // Large enough to span many database pages, so a torn write would show.
  std::string text;
  for (int i = 0; i < 4000; ++i) text += std::to_string(round) + ":" + std::to_string(i) + ";";
  return text;
}

// A child writes and saves in a loop and is killed with SIGKILL at a random moment; every save
// it reported done must be there in full, and nothing may be half written.
TEST(Prefs, SurvivesAProcessKilledInTheMiddleOfWrites) {
  engine::TempSaveDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite";
  int lastAcknowledged = 0;
  for (int attempt = 0; attempt < 6; ++attempt) {
    // An SQLite connection must not be carried across fork, so the parent closes its own first.
    Prefs::Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      Prefs::Open(file);
      // Goes on from the stored round. In the new store of the first attempt GetInt gives 0, so
      // the loop starts at 1.
      for (int round = Prefs::GetInt("round") + 1;; ++round) {
        Prefs::SetInt("round", round);
        Prefs::SetString("payload", Payload(round));
        Prefs::Protected().SetFloat("half", static_cast<float>(round) * 0.5f);
        for (int k = 0; k < 20; ++k) Prefs::SetInt("counter" + std::to_string(k), round);
        // The round is reported only after Save has returned true, which makes it a promise the
        // parent can check. _Exit skips destructors and exit handlers, so the child does not clean
        // up the folder it shares with the parent.
        if (!Prefs::Save()) std::_Exit(2);
        if (write(fds[1], &round, sizeof round) != sizeof round) std::_Exit(3);
      }
    }
    // While the parent holds a write end itself, read cannot report end of file after the child
    // dies, and the draining loop below would hang.
    close(fds[1]);
    int round = 0;
    // Asks for 5 more rounds at the first attempt and 20 at the sixth, at least 75 in all, so the
    // final check for more than 30 has ample room.
    int wanted = lastAcknowledged + 5 + attempt * 3;
    while (lastAcknowledged < wanted && read(fds[0], &round, sizeof round) == sizeof round)
      lastAcknowledged = round;
    usleep(static_cast<useconds_t>(attempt * 700));  // land the kill at different moments
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
    while (read(fds[0], &round, sizeof round) == sizeof round) lastAcknowledged = round;
    // The loop above has read the rounds reported between the last read and the kill. Without it
    // the stored round could be more than one ahead of lastAcknowledged.
    close(fds[0]);

    Prefs::Open(file);
    int stored = Prefs::GetInt("round");
    EXPECT_GE(stored, lastAcknowledged);
    EXPECT_LE(stored, lastAcknowledged + 1);  // the save in flight may or may not have landed
    // One Save covers the round, the payload, the protected half and the counters, so they must
    // agree on one round; a mix would mean that part of a save had landed.
    EXPECT_EQ(Prefs::GetString("payload"), Payload(stored));
    EXPECT_EQ(Prefs::Protected().GetFloat("half"), static_cast<float>(stored) * 0.5f);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(Prefs::GetInt("counter" + std::to_string(k)), stored);
    // The next child starts after the stored round, which may be one more than was reported.
    lastAcknowledged = stored;
  }
  EXPECT_GT(lastAcknowledged, 30);
}

TEST(Prefs, UnreadableFileIsMovedAsideNotOverwritten) {
  engine::TempSaveDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite";
  const std::string junk(4096, 'J');
  // The temporary stream closes at the end of the statement, so the junk is in the file before
  // Prefs opens it.
  std::ofstream(file, std::ios::binary) << junk;
  engine::LogCapture log;
  // This first access opens the store, so the log capture has to exist by now.
  Prefs::SetInt("fresh", 1);
  EXPECT_TRUE(log.Contains("could not be read and was moved to"));
  EXPECT_TRUE(Prefs::Save());
  Prefs::Close();
  EXPECT_EQ(Prefs::GetInt("fresh"), 1);

  int asideFiles = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    if (entry.path().filename().string().rfind("prefs.sqlite.damaged-", 0) != 0) continue;
    // SQLite's side files may carry the same prefix; they are not the damaged file itself and
    // would spoil the count.
    if (entry.path().string().find("-wal") != std::string::npos) continue;
    if (entry.path().string().find("-shm") != std::string::npos) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, junk);
    ++asideFiles;
  }
  EXPECT_EQ(asideFiles, 1);
}

}  // namespace

namespace {

TEST(PrefsUnwritable, AStoreThatCannotOpenKeepsValuesInMemoryAndSaysSo) {
  engine::TempSaveDir dir;
  // A plain file where a folder is needed makes the open fail whatever rights the test runs with.
  const fs::path blocker = dir.Path() / "not-a-folder";
  std::ofstream(blocker) << "x";
  engine::LogCapture log;
  Prefs::Open(blocker / "prefs.sqlite");
  EXPECT_TRUE(log.Contains("Prefs: cannot open"));
  Prefs::SetInt("BGM", 1);
  EXPECT_EQ(Prefs::GetInt("BGM"), 1);
  EXPECT_FALSE(Prefs::Save());
  EXPECT_TRUE(log.Contains("not saved"));
  Prefs::Close();
}

}  // namespace

namespace {

// Saves handed to the writer keep their order among themselves and with Save, and read back at
// once; Close writes whatever is still on its way.
TEST(PrefsInBackground, SavesLandInOrderAndReadBackAtOnce) {
  engine::TempSaveDir dir;
  for (int round = 1; round <= 40; ++round) {
    Prefs::SetInt("round", round);
    Prefs::SetString("payload", Payload(round));
    Prefs::Protected().SetInt("round", round);
    // Round 40 is even, so the key ends up deleted; a save from an odd round landing late would
    // bring it back.
    if (round % 2 == 0) Prefs::DeleteKey("odd");
    else Prefs::SetInt("odd", round);
    // Four background saves are followed by a direct one, which must not overtake them.
    if (round % 5 == 0) {
      ASSERT_TRUE(Prefs::Save());
    } else {
      Prefs::SaveInBackground();
    }
    EXPECT_EQ(Prefs::GetInt("round"), round);
  }
  // Going to the background waits for the writer: the file itself holds the last save.
  Prefs::SetInt("last", 1);
  Prefs::SaveInBackground();
  engine::Device::EnterBackground();
  // Reads through a connection of its own, past whatever Prefs holds in memory.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Prefs::FilePath().c_str(), &other), SQLITE_OK);
  sqlite3_stmt* read = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = 'last'", -1, &read, nullptr),
            SQLITE_OK);
  EXPECT_EQ(sqlite3_step(read), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(read, 0), 1);
  sqlite3_finalize(read);
  sqlite3_close(other);
  Prefs::Close();
  EXPECT_EQ(Prefs::GetInt("round"), 40);
  EXPECT_EQ(Prefs::GetString("payload"), Payload(40));
  EXPECT_EQ(Prefs::Protected().GetInt("round"), 40);
  EXPECT_FALSE(Prefs::HasKey("odd"));
  EXPECT_EQ(Prefs::GetInt("last"), 1);
  Prefs::Close();
}

// A write the writer could not make (the file locked by another connection) is reported on the
// main thread and written with the next save: nothing handed over is lost.
TEST(PrefsInBackground, AFailedWriteIsReportedAndGoesWithTheNextSave) {
  engine::TempSaveDir dir;
  Prefs::SetInt("coins", 1);
  ASSERT_TRUE(Prefs::Save());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Prefs::FilePath().c_str(), &other), SQLITE_OK);
  // Takes SQLite's write lock, so the writer cannot commit until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::LogCapture log;
  Prefs::SetInt("coins", 2);
  Prefs::SaveInBackground();
  // Waits for the writer's attempt to end, so the failure is reported before the log is checked.
  Prefs::Flush();
  EXPECT_TRUE(log.Contains("stay pending for the next save"));
  EXPECT_EQ(Prefs::GetInt("coins"), 2);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Only gems changes here, so coins can reach the file as 2 only if the failed write stayed
  // pending.
  Prefs::SetInt("gems", 3);
  EXPECT_TRUE(Prefs::Save());
  Prefs::Close();
  EXPECT_EQ(Prefs::GetInt("coins"), 2);
  EXPECT_EQ(Prefs::GetInt("gems"), 3);
  Prefs::Close();
}

}  // namespace
