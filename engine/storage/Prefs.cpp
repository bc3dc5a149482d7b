/*
 * Saves preference changes to SQLite in transactions covering both tables, either on the calling
 * thread or on a writer thread. Changes leave the tables as a batch, which is written at once or
 * queued; a failed batch is kept and merged beneath newer changes. The mutex guards the queue and
 * the writer's state, while the main thread calls Flush before using the database itself. The
 * store is created on first use and saves on destruction.
 */
#include "engine/storage/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Settings.h"

namespace engine {

namespace fs = std::filesystem;

// These numbers are stored in the kind column, so changing one would make existing rows load as
// another type.
enum class Kind { Int = 0, Float = 1, Text = 2 };

// Owns the database handle, both tables and the writer thread. Its tables hand out references that
// last only until the store is closed.
class PrefStore {
 public:
  explicit PrefStore(fs::path file) : path_(std::move(file)) { OpenDatabase(); }
  // The order matters: Save waits for queued batches and writes the rest, then the thread is
  // joined, and only then is the handle it uses closed.
  ~PrefStore() {
    Save();
    StopWriter();
    CloseDatabase();
  }

  PrefTable& Plain() { return plain_; }
  PrefTable& Protected() { return protected_; }
  const fs::path& Path() const { return path_; }

  bool Save() {
    // Writes handed to the writer land first, and what one of them could not write comes back.
    Flush();
    // Carried changes are older than pending ones, so they form the base and the pending ones
    // override them.
    Batch batch = TakeCarried();
    batch.Absorb(TakePending());
    if (batch.Empty()) return true;
    if (!db_) {
      Log::Error("Prefs: not saved, the store at " + path_.string() + " is not open");
      // The batch has already been taken out of the tables, so without this the changes would be
      // lost to later saves.
      Restore(std::move(batch));
      return false;
    }
    std::string error;
    if (!Write(batch, &error)) {
      Log::Error(error);
      Restore(std::move(batch));
      return false;
    }
    return true;
  }

  void SaveInBackground() {
    ReportWriterFailure();
    Batch batch = TakePending();
    // With nothing new to hand over, no transaction is queued. Changes carried from an earlier
    // failure wait for the next batch or Save.
    if (batch.Empty()) return;
    if (!db_) {
      Log::Error("Prefs: not saved, the store at " + path_.string() + " is not open");
      Restore(std::move(batch));
      return;
    }
    // The thread starts with the first batch, so a store that never saves in the background has
    // none.
    if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(batch));
    }
    wake_.notify_all();
  }

  void Flush() {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Both conditions are needed: the writer removes a batch from the queue before writing it,
      // so an empty queue alone does not mean the work is finished.
      idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
    }
    ReportWriterFailure();
  }

 private:
  // The index matches Table(i) and Batch::tables: 0 is plain, 1 is protected.
  static constexpr const char* kTables[2] = {"prefs", "protected_prefs"};

  // The changes of one table since its last write; an empty optional is a deletion.
  struct Changes {
    std::map<std::string, std::optional<PrefTable::Value>, std::less<>> entries;
    bool deleteAll = false;
    bool Empty() const { return !deleteAll && entries.empty(); }
    // Merges later changes over these. A later wipe replaces everything recorded before it;
    // otherwise the newest change to each key wins and an earlier wipe stays in force. For
    // example, {a=1} absorbing {a deleted, b=2} becomes {a deleted, b=2}.
    void Absorb(Changes&& newer) {
      if (newer.deleteAll) {
        *this = std::move(newer);
        return;
      }
      for (auto& [key, change] : newer.entries) entries.insert_or_assign(key, std::move(change));
    }
  };
  // What one transaction writes: the plain table, then the protected one.
  struct Batch {
    Changes tables[2];
    bool Empty() const { return tables[0].Empty() && tables[1].Empty(); }
    void Absorb(Batch&& newer) {
      for (int i = 0; i < 2; ++i) tables[i].Absorb(std::move(newer.tables[i]));
    }
  };

  PrefTable* Table(int i) { return i == 0 ? &plain_ : &protected_; }

  // Moves the changes out and leaves the tables with nothing pending. The readable values are
  // untouched, so reads go on returning the new ones.
  Batch TakePending() {
    Batch batch;
    for (int i = 0; i < 2; ++i) {
      PrefTable& table = *Table(i);
      batch.tables[i].entries = std::move(table.pending_);
      batch.tables[i].deleteAll = table.pendingDeleteAll_;
      // A moved-from map has no guaranteed contents, so it is cleared explicitly.
      table.pending_.clear();
      table.pendingDeleteAll_ = false;
    }
    return batch;
  }

  // Unwritten changes go back to pending, under anything changed since.
  void Restore(Batch batch) {
    // Anything pending now is newer than the failed batch, so it is absorbed on top before the
    // result goes back into the tables.
    batch.Absorb(TakePending());
    for (int i = 0; i < 2; ++i) {
      Table(i)->pending_ = std::move(batch.tables[i].entries);
      Table(i)->pendingDeleteAll_ = batch.tables[i].deleteAll;
    }
  }

  Batch TakeCarried() {
    std::lock_guard<std::mutex> lock(mutex_);
    Batch batch = std::move(carried_);
    // Moving a batch copies its deleteAll flags, so a fresh one is assigned to keep an old wipe
    // from being applied again.
    carried_ = Batch{};
    return batch;
  }

  void ReportWriterFailure() {
    std::string failure;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Swapping empties the stored text, so a failure is reported once; logging then happens
      // without holding the lock.
      failure.swap(failure_);
    }
    if (!failure.empty()) Log::Error(failure + "; the changes stay pending for the next save");
  }

  // One transaction; the error text (nothing logged: the writer thread calls it too).
  bool Write(const Batch& batch, std::string* error) {
    // IMMEDIATE takes SQLite's write lock at the start, so contention shows up here and not
    // halfway through the changes.
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    bool ok =
        WriteTable(batch.tables[0], kTables[0], error) && WriteTable(batch.tables[1], kTables[1], error);
    if (ok) ok = Exec("COMMIT", error);
    // Undoes both tables if any step failed. The rollback's own result is ignored because SQLite
    // may already have ended the transaction itself.
    if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
  }

  // The writer thread: one transaction per handed batch, in order. A batch that could not be
  // written is carried into the next one (or the next Save) and the failure reported on the
  // main thread.
  void WriterLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // An empty queue here means stopping_ is set. Batches still queued at that point are written
      // first, because the thread leaves only when none remain.
      if (queue_.empty()) return;
      Batch batch = std::move(carried_);
      carried_ = Batch{};
      // The carried batch goes underneath, so a retried old value cannot overwrite a newer one.
      batch.Absorb(std::move(queue_.front()));
      queue_.pop_front();
      writing_ = true;
      // The lock is released during the disk write, so the main thread can queue more batches
      // without waiting. writing_ tells Flush that work is still in progress.
      lock.unlock();
      std::string error;
      const bool ok = Write(batch, &error);
      lock.lock();
      writing_ = false;
      if (!ok) {
        // carried_ was emptied before the write and only this thread fills it, so nothing is
        // overwritten. The saved batch includes whatever was carried into it.
        carried_ = std::move(batch);
        failure_ = error;
      }
      idle_.notify_all();
    }
  }

  void StopWriter() {
    if (!writer_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the mutex so that the writer cannot miss it between testing its condition and
      // going to sleep.
      stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
  }

  // Tries the file as it is, then once more with a new file after moving the old one aside. If
  // both fail, db_ stays null: preferences still work in memory, but saves report an error.
  void OpenDatabase() {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    if (TryOpen()) return;
    // A file SQLite cannot read is moved aside, never overwritten, so it can still be rescued.
    CloseDatabase();
    if (fs::exists(path_, ec)) {
      auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
      fs::path aside = path_;
      aside += ".damaged-" + std::to_string(stamp);
      fs::rename(path_, aside, ec);
      // SQLite finds these companion files by the database's name. They move along with it,
      // keeping the old data together and away from the new database.
      for (const char* suffix : {"-wal", "-shm"}) {
        fs::path extra = path_;
        extra += suffix;
        fs::path extraAside = aside;
        extraAside += suffix;
        if (fs::exists(extra, ec)) fs::rename(extra, extraAside, ec);
      }
      Log::Error("Prefs: " + path_.string() + " could not be read and was moved to " + aside.string() +
                 "; starting with empty preferences");
      if (TryOpen()) return;
      CloseDatabase();
    }
    Log::Error("Prefs: cannot open " + path_.string() + "; preferences will not be kept");
  }

  // Opens the file, sets it up and loads both tables. On failure db_ may still hold a handle and
  // the tables may be partly filled, so the caller must follow with CloseDatabase.
  bool TryOpen() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
      return false;
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full sync: a committed save survives a crash and a power cut.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL")) return false;
    for (const char* table : kTables) {
      // The value column has no declared type, so SQLite keeps integers, reals and text as they
      // were bound; kind tells the loader which to read.
      std::string sql = std::string("CREATE TABLE IF NOT EXISTS ") + table +
                        " (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
      if (!Exec(sql.c_str())) return false;
    }
    return LoadTable(plain_, kTables[0]) && LoadTable(protected_, kTables[1]);
  }

  void CloseDatabase() {
    if (db_) sqlite3_close_v2(db_);
    // A null handle is how the save methods recognise a store that is not open. Clearing the
    // values also discards rows from a load that failed partway.
    db_ = nullptr;
    plain_.values_.clear();
    protected_.values_.clear();
  }

  // A failure is logged, or, given error, written there instead.
  bool Exec(const char* sql, std::string* error = nullptr) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    std::string text =
        std::string("Prefs: ") + (message ? message : sqlite3_errmsg(db_)) + " (" + path_.string() + ")";
    // SQLite allocates the message, so it must be released with sqlite3_free, which accepts null.
    sqlite3_free(message);
    if (error) *error = std::move(text);
    else Log::Error(text);
    return false;
  }

  // Finalizes its statement on every way out of a function, including early returns; finalizing
  // null does nothing.
  struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
  };

  bool Prepare(Statement& statement, const std::string& sql, std::string* error = nullptr) {
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement.stmt, nullptr) == SQLITE_OK) return true;
    std::string text = std::string("Prefs: ") + sqlite3_errmsg(db_) + " (" + path_.string() + ")";
    if (error) *error = std::move(text);
    else Log::Error(text);
    return false;
  }

  // Writes straight into values_ and not through Put, so loaded entries do not count as changes to
  // save.
  bool LoadTable(PrefTable& table, const char* name) {
    table.values_.clear();
    Statement select;
    if (!Prepare(select, std::string("SELECT key, kind, value FROM ") + name)) return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
      // The byte count is used in place of a terminator, so text containing zero bytes keeps its
      // full length. It is read after the text call, which may convert the value.
      std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, 0)));
      switch (static_cast<Kind>(sqlite3_column_int(select.stmt, 1))) {
        case Kind::Int: {
          sqlite3_int64 v = sqlite3_column_int64(select.stmt, 2);
          // Integers outside the range of int are clamped: 3000000000 loads as 2147483647.
          table.values_[key] = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
          break;
        }
        case Kind::Float:
          table.values_[key] = static_cast<float>(sqlite3_column_double(select.stmt, 2));
          break;
        case Kind::Text: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 2));
          table.values_[key] =
              std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, 2)));
          break;
        }
        // The row is skipped in memory but stays in the file until its key is written or the table
        // is wiped.
        default: Log::Warning("Prefs: entry \"" + key + "\" of unknown kind skipped");
      }
    }
    // The loop also ends on an error, so anything other than SQLITE_DONE means the table was not
    // read completely.
    if (rc != SQLITE_DONE) {
      Log::Error(std::string("Prefs: ") + sqlite3_errmsg(db_) + " (" + path_.string() + ")");
      return false;
    }
    return true;
  }

  // The wipe must come before the entries, since those were set after it. Runs inside the
  // transaction opened by Write, and error must not be null because a failed step writes to it
  // directly.
  bool WriteTable(const Changes& table, const char* name, std::string* error) {
    if (table.deleteAll && !Exec((std::string("DELETE FROM ") + name).c_str(), error)) return false;
    if (table.entries.empty()) return true;
    Statement upsert, remove;
    if (!Prepare(upsert,
                 std::string("INSERT OR REPLACE INTO ") + name + " (key, kind, value) VALUES (?1, ?2, ?3)",
                 error) ||
        !Prepare(remove, std::string("DELETE FROM ") + name + " WHERE key = ?1", error))
      return false;
    for (const auto& [key, change] : table.entries) {
      sqlite3_stmt* stmt = change ? upsert.stmt : remove.stmt;
      // The two statements are reused for all keys. Each must be reset before new values can be
      // bound, and clearing removes those of the previous key.
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (change) {
        if (const int* i = std::get_if<int>(&*change)) {
          sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Int));
          sqlite3_bind_int64(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&*change)) {
          sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Float));
          // Every float fits exactly in a double, so the value loads back unchanged.
          sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        } else {
          const auto& text = std::get<std::string>(*change);
          sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Text));
          sqlite3_bind_text64(stmt, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
      }
      if (sqlite3_step(stmt) != SQLITE_DONE) {
        *error = std::string("Prefs: save failed: ") + sqlite3_errmsg(db_) + " (" + path_.string() + ")";
        return false;
      }
    }
    return true;
  }

  fs::path path_;
  // Used by the writer without holding mutex_, so the main thread must call Flush before running
  // statements on it.
  sqlite3* db_ = nullptr;
  PrefTable plain_;
  PrefTable protected_;

  // Shared with the writer thread.
  std::mutex mutex_;
  // Signalled when a batch is queued or the writer should stop; idle_ is signalled after each
  // write attempt.
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Batch> queue_;
  // Changes from a failed background write, merged into the next batch or taken by Save.
  Batch carried_;
  // The latest unreported write error; a second failure before it is reported replaces it.
  std::string failure_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread writer_;
};

namespace {

// A local static is built on first call, so it is ready even if used during the start-up of other
// statics.
std::unique_ptr<PrefStore>& Store() {
  static std::unique_ptr<PrefStore> store;
  return store;
}

PrefStore& EnsureStore() {
  if (!Store()) Store() = std::make_unique<PrefStore>(Settings::SaveDir() / Prefs::kFileName);
  return *Store();
}

// Registers at start-up, so a static reset saves and closes the store and the next use opens it
// again.
[[maybe_unused]] const bool kRegistered = StaticReset::Register([] { Prefs::Close(); });

}  // namespace

PrefTable& Prefs::Plain() { return EnsureStore().Plain(); }
PrefTable& Prefs::Protected() { return EnsureStore().Protected(); }
bool Prefs::Save() { return EnsureStore().Save(); }
void Prefs::SaveInBackground() { EnsureStore().SaveInBackground(); }
void Prefs::Flush() {
  // Flushing does not create a store, since without one nothing can be queued.
  if (Store()) Store()->Flush();
}

void Prefs::Open(const fs::path& file) {
  // The old store must finish saving and close before the new one loads, or reopening the same
  // file could miss its last changes.
  Close();
  Store() = std::make_unique<PrefStore>(file);
}

// Destroying the store saves pending changes and joins the writer; with no store open this does
// nothing.
void Prefs::Close() { Store().reset(); }
bool Prefs::IsOpen() { return Store() != nullptr; }
// Asking for the path opens the store if none is open.
fs::path Prefs::FilePath() { return EnsureStore().Path(); }

}  // namespace engine
