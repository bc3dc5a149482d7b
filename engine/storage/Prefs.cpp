#include "engine/storage/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Settings.h"

namespace engine {

namespace fs = std::filesystem;

enum class Kind { Int = 0, Float = 1, Text = 2 };

class PrefStore {
 public:
  explicit PrefStore(fs::path file) : path_(std::move(file)) { OpenDatabase(); }
  ~PrefStore() {
    Save();
    CloseDatabase();
  }

  PrefTable& Plain() { return plain_; }
  PrefTable& Protected() { return protected_; }
  const fs::path& Path() const { return path_; }

  bool Save() {
    if (!HasPending(plain_) && !HasPending(protected_)) return true;
    if (!db_) {
      Log::Error("Prefs: not saved, the store at " + path_.string() + " is not open");
      return false;
    }
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = WriteTable(plain_, kTables[0]) && WriteTable(protected_, kTables[1]);
    if (ok) ok = Exec("COMMIT");
    if (!ok) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    for (PrefTable* table : {&plain_, &protected_}) {
      table->pending_.clear();
      table->pendingDeleteAll_ = false;
    }
    return true;
  }

 private:
  static constexpr const char* kTables[2] = {"prefs", "protected_prefs"};

  static bool HasPending(const PrefTable& table) {
    return table.pendingDeleteAll_ || !table.pending_.empty();
  }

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

  bool TryOpen() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
      return false;
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full sync: a committed save survives a crash and a power cut.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL")) return false;
    for (const char* table : kTables) {
      std::string sql = std::string("CREATE TABLE IF NOT EXISTS ") + table +
                        " (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
      if (!Exec(sql.c_str())) return false;
    }
    return LoadTable(plain_, kTables[0]) && LoadTable(protected_, kTables[1]);
  }

  void CloseDatabase() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    plain_.values_.clear();
    protected_.values_.clear();
  }

  bool Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    Log::Error(std::string("Prefs: ") + (message ? message : sqlite3_errmsg(db_)) + " (" + path_.string() +
               ")");
    sqlite3_free(message);
    return false;
  }

  struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
  };

  bool Prepare(Statement& statement, const std::string& sql) {
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement.stmt, nullptr) == SQLITE_OK) return true;
    Log::Error(std::string("Prefs: ") + sqlite3_errmsg(db_) + " (" + path_.string() + ")");
    return false;
  }

  bool LoadTable(PrefTable& table, const char* name) {
    table.values_.clear();
    Statement select;
    if (!Prepare(select, std::string("SELECT key, kind, value FROM ") + name)) return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
      std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, 0)));
      switch (static_cast<Kind>(sqlite3_column_int(select.stmt, 1))) {
        case Kind::Int: {
          sqlite3_int64 v = sqlite3_column_int64(select.stmt, 2);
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
        default: Log::Warning("Prefs: entry \"" + key + "\" of unknown kind skipped");
      }
    }
    if (rc != SQLITE_DONE) {
      Log::Error(std::string("Prefs: ") + sqlite3_errmsg(db_) + " (" + path_.string() + ")");
      return false;
    }
    return true;
  }

  bool WriteTable(const PrefTable& table, const char* name) {
    if (table.pendingDeleteAll_ && !Exec((std::string("DELETE FROM ") + name).c_str())) return false;
    if (table.pending_.empty()) return true;
    Statement upsert, remove;
    if (!Prepare(upsert,
                 std::string("INSERT OR REPLACE INTO ") + name + " (key, kind, value) VALUES (?1, ?2, ?3)") ||
        !Prepare(remove, std::string("DELETE FROM ") + name + " WHERE key = ?1"))
      return false;
    for (const auto& [key, change] : table.pending_) {
      sqlite3_stmt* stmt = change ? upsert.stmt : remove.stmt;
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (change) {
        if (const int* i = std::get_if<int>(&*change)) {
          sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Int));
          sqlite3_bind_int64(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&*change)) {
          sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Float));
          sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        } else {
          const auto& text = std::get<std::string>(*change);
          sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Text));
          sqlite3_bind_text64(stmt, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
      }
      if (sqlite3_step(stmt) != SQLITE_DONE) {
        Log::Error(std::string("Prefs: save failed: ") + sqlite3_errmsg(db_) + " (" + path_.string() + ")");
        return false;
      }
    }
    return true;
  }

  fs::path path_;
  sqlite3* db_ = nullptr;
  PrefTable plain_;
  PrefTable protected_;
};

namespace {

std::unique_ptr<PrefStore>& Store() {
  static std::unique_ptr<PrefStore> store;
  return store;
}

PrefStore& EnsureStore() {
  if (!Store()) Store() = std::make_unique<PrefStore>(Settings::SaveDir() / Prefs::kFileName);
  return *Store();
}

[[maybe_unused]] const bool kRegistered = StaticReset::Register([] { Prefs::Close(); });

}  // namespace

PrefTable& Prefs::Plain() { return EnsureStore().Plain(); }
PrefTable& Prefs::Protected() { return EnsureStore().Protected(); }
bool Prefs::Save() { return EnsureStore().Save(); }

void Prefs::Open(const fs::path& file) {
  Close();
  Store() = std::make_unique<PrefStore>(file);
}

void Prefs::Close() { Store().reset(); }
bool Prefs::IsOpen() { return Store() != nullptr; }
fs::path Prefs::FilePath() { return EnsureStore().Path(); }

}  // namespace engine
