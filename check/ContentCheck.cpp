/*
 * Loads a data folder's tables, runs one rule family after another over them and gathers each
 * broken condition as a violation, which the command prints and turns into its exit code. The
 * families read rows through TableRegistry, so the loaded tables are woken there first and
 * TableStore's are woken again at the end. Rules report through Add, mostly by way of the shared
 * helpers for item codes, range texts and draw pools. Text keys are only noted by NameText along
 * the way. CheckTexts looks them up in both languages once the other families have run.
 */
#include "check/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "check/ContentCheckForms.h"
#include "core/CustomData.h"
#include "core/FirstCharData.h"
#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/Localization.h"
#include "meta/TutorialStepData.h"
#include "tables/ContentKeys.h"
#include "tables/Gacha_Db.h"
#include "tables/Item_Db.h"
#include "tables/Monster_Db.h"
#include "tables/Stage_Db.h"
#include "tables/TableCatalogue.h"
#include "tables/TableCsv.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace qv {

// A missing key or column becomes "-", so the table, key and column parts are still there to split
// on. A key "Big Slime" prints as "\"Big Slime\"", while "Stage_1_1_1" stays bare.
std::string ContentCheck::Violation::Line() const {
  // Keys with blanks (some text keys) are quoted so the line still splits into its parts.
  const std::string shownKey = key.empty()                          ? "-"
                               : key.find(' ') != std::string::npos ? "\"" + key + "\""
                                                                    : key;
  return table + " " + shownKey + " " + (column.empty() ? "-" : column) + ": " + what;
}

// The registry holds raw pointers into check.tables_ for the length of the run, so no rule may run
// before the first Wake, and the registry must be woken with other tables before check is
// destroyed.
std::vector<ContentCheck::Violation> ContentCheck::Run(const std::filesystem::path& dataDir) {
  ContentCheck check(dataDir);
  check.LoadTables();
  std::vector<TableComponentBase*> tables;
  for (const auto& table : check.tables_) tables.push_back(table.get());
  TableRegistry::Wake(tables);

  // Each rule family needs its own tables; a table that failed to load is reported once, by
  // the load, and the rules that read it are left out.
  check.CheckConfig();
  check.CheckCharsAndSkins();
  check.CheckStages();
  check.CheckMonstersAndBosses();
  check.CheckItems();
  check.CheckCrafting();
  check.CheckCrystals();
  check.CheckDungeonAndDelivery();
  check.CheckDeliveryHeroes();
  check.CheckLeagueAndRaid();
  check.CheckQuestsAndAchievements();
  check.CheckSecretShop();
  check.CheckFarm();
  check.CheckStoryAndFarm();
  check.CheckMapsAndUnits();
  check.CheckBulletsAndArrows();
  check.CheckSkillTemplates();
  check.CheckCoinsAndTraps();
  check.CheckLobbyStart();
  check.CheckDevSwitches();
  check.CheckShops();
  check.CheckTutorials();
  // This stays last: the earlier families add to texts_ through NameText, and a key named after
  // this call would never be looked up.
  check.CheckTexts();

  // Points the registry back at TableStore's tables while check still owns the ones it was using;
  // otherwise it would be left with pointers to destroyed tables on return.
  TableRegistry::Wake(TableStore::Tables());
  // The move is written out because violations_ is a member of a local, which a return statement
  // would otherwise copy.
  return std::move(check.violations_);
}

int ContentCheck::Main(const std::filesystem::path& dataDir, std::ostream& out) {
  const std::vector<Violation> violations = Run(dataDir);
  for (const Violation& v : violations) out << v.Line() << "\n";
  if (violations.empty()) {
    out << "content in " << dataDir.string() << ": no violations\n";
    return 0;
  }
  out << "content in " << dataDir.string() << ": " << violations.size() << " violation"
      << (violations.size() == 1 ? "" : "s") << "\n";
  return 1;
}

// Tries each catalogue entry once. A table that loads goes into tables_, even with bad cells, so
// its other rules still run; one that does not load is dropped, which makes Has answer false for
// it.
void ContentCheck::LoadTables() {
  for (const auto& entry : TableCatalogue::Entries()) {
    const TableSchema& schema = entry.schema();
    std::unique_ptr<TableComponentBase> table = entry.make();
    const std::filesystem::path file = dataDir_ / "tables" / (std::string(schema.sheet) + ".csv");
    std::string error;
    bool loaded = false;
    std::vector<std::string> failedCells;
    {
      // Conversion errors are only logged and do not fail the load, so the log is captured to find
      // them. The texts have to be taken before the capture goes out of scope.
      engine::LogCapture capture;
      loaded = TableCsv::LoadTable(*table, file, error);
      failedCells = capture.Texts(engine::LogLevel::Error);
    }
    if (!loaded) {
      Add(schema.className, "-", "-", "does not load: " + error);
      continue;
    }
    if (!failedCells.empty()) {
      // Load again row by row to tell which key each bad cell belongs to.
      std::ifstream in(file, std::ios::binary);
      // The whole file is read as bytes and parsed again, since a quoted CSV cell may span lines
      // and reading line by line would split it.
      std::stringstream text;
      text << in.rdbuf();
      std::vector<TableCsv::Record> records;
      std::string parseError;
      if (TableCsv::Parse(text.str(), records, parseError)) {
        // The rows of the first load are dropped before they are added again, or the table would
        // hold each of them twice. This happens only after a successful parse, so a failed one
        // leaves the loaded rows in place.
        table->Clear();
        // Record 0 is the header and is not a row. A fresh capture for each row ties the errors it
        // holds to that row's first cell, which serves as the key.
        for (size_t r = 1; r < records.size(); ++r) {
          engine::LogCapture capture;
          table->AddRowGeneric(records[r].cells);
          for (const std::string& line : capture.Texts(engine::LogLevel::Error)) {
            // "Failed To Convert <field> string: <text> to int"
            std::string field = "-";
            const std::string prefix = "Failed To Convert ";
            const size_t end = line.find(" string: ");
            // For "Failed To Convert _Lv string: abc to int" the prefix takes 18 characters and "
            // string: " starts at 21, so the field is the 3 characters "_Lv". An error worded
            // differently keeps "-" as its field, and its full line still shows in the violation.
            if (line.rfind(prefix, 0) == 0 && end != std::string::npos)
              field = line.substr(prefix.size(), end - prefix.size());
            Add(schema.className, records[r].cells.empty() ? "-" : records[r].cells[0], field,
                "cell does not read as its kind (" + line + ")");
          }
        }
      }
    }
    tables_.push_back(std::move(table));
  }
}

// Rules call this before they follow a TableRegistry pointer. Tables that failed to load are not
// in tables_, so their rules are skipped instead of piling up violations behind the one load
// failure.
bool ContentCheck::Has(std::string_view className) const {
  for (const auto& table : tables_)
    if (table->Schema()->className == className) return true;
  return false;
}

// Drops a violation equal in all four parts to an earlier one, so rules may meet the same fault
// twice. Two different messages about one cell are both kept, in the order found.
void ContentCheck::Add(std::string_view table, std::string_view key, std::string_view column,
                       std::string what) {
  Violation v{std::string(table), std::string(key), std::string(column), std::move(what)};
  for (const Violation& seen : violations_)
    if (seen == v) return;
  violations_.push_back(std::move(v));
}

// An empty code is a violation here. Where a blank is allowed, the caller has to skip it first, as
// CheckLobbyStart does.
void ContentCheck::NeedItem(std::string_view code, std::string_view table, std::string_view key,
                            std::string_view column) {
  if (!Has("Item_Db")) return;
  if (code.empty()) {
    Add(table, key, column, "empty item code");
    return;
  }
  if (!TableRegistry::_Item_DB->GetRow(code))
    Add(table, key, column, "\"" + std::string(code) + "\" names no Item_Db row");
}

void ContentCheck::NeedRange(std::string_view text, std::string_view table, std::string_view key,
                             std::string_view column) {
  if (!ContentCheckForms::IsRangeText(text))
    Add(table, key, column,
        "\"" + std::string(text) + "\" is not a range text (a number, or two joined by \"~\")");
}

// Without Gacha_Db nothing is checked. An empty pool returns before it is marked as checked, so
// each cell that names it gets its own violation; the entries of a filled pool are examined on the
// first call only.
void ContentCheck::CheckPool(std::string_view pool, PoolForm form, std::string_view table,
                             std::string_view key, std::string_view column) {
  if (!Has("Gacha_Db")) return;
  const std::vector<std::string> cells = MyUtil::GetGachaItemCodeList(pool);
  if (cells.empty()) {
    if (table == "Gacha_Db")
      Add(table, pool, "-", "the game draws from this pool by name, but it has no entries");
    else
      Add(table, key, column,
          "names the draw pool \"" + std::string(pool) + "\", which has no entries in Gacha_Db");
    return;
  }
  // The form is part of the mark: a pool "P" read as reward entries is stored as "P#1" and as
  // range texts as "P#2", so a pool with two kinds of reader is held to both forms.
  const std::string seen = std::string(pool) + "#" + std::to_string(static_cast<int>(form));
  if (!checkedPools_.insert(seen).second) return;
  const std::vector<float> weights = MyUtil::GetGachaItemProbabilityList(pool);
  double total = 0;
  for (float w : weights) total += w;
  // Written as a negation so that a NaN total is reported too; total <= 0 would let it pass.
  if (!(total > 0)) Add("Gacha_Db", pool, "_Get_Probability", "the weights of the pool add up to 0 or less");
  for (size_t i = 0; i < cells.size(); ++i) {
    // Entry keys count from 1 while the list counts from 0, so cells[0] is reported under entry 1.
    const std::string entryKey = ContentKeys::GachaEntry(pool, static_cast<int>(i) + 1);
    const std::string& cell = cells[i];
    switch (form) {
      case PoolForm::ItemCode:
        // These two words get their own message, as a lookup would only say that they name no item
        // row.
        if (cell == "Cash" || cell == "Coin")
          Add("Gacha_Db", entryKey, "_Get_ItemCode",
              "\"" + cell + "\": this pool's reader makes an item, so it needs an item code");
        else NeedItem(cell, "Gacha_Db", entryKey, "_Get_ItemCode");
        break;
      case PoolForm::RewardEntry: {
        ContentCheckForms::Entry entry;
        if (!ContentCheckForms::ParseEntry(cell, entry)) {
          Add("Gacha_Db", entryKey, "_Get_ItemCode",
              "\"" + cell + "\" is not an item code followed by a count in parentheses");
          break;
        }
        NeedItem(entry.code, "Gacha_Db", entryKey, "_Get_ItemCode");
        if (!ContentCheckForms::IsRangeText(entry.count))
          Add("Gacha_Db", entryKey, "_Get_ItemCode",
              "the count \"" + entry.count + "\" is neither a whole number nor a range text");
        break;
      }
      case PoolForm::RangeText: NeedRange(cell, "Gacha_Db", entryKey, "_Get_ItemCode"); break;
    }
  }
}

// The first place to name a key wins: later ones are ignored, so a text missing from the folder is
// reported once, against that first place. Empty keys are not recorded.
void ContentCheck::NameText(const std::string& key, std::string_view table, std::string_view rowKey,
                            std::string_view column) {
  if (key.empty() || !namedTextKeys_.insert(key).second) return;
  texts_.push_back({key, std::string(table), std::string(rowKey), std::string(column)});
}

void ContentCheck::CheckLobbyStart() {
  constexpr std::string_view t = "FirstCharData";
  constexpr std::string_view k = "lobby";
  FirstCharData first;
  std::string error;
  // Nothing below is checked after a failed read, since the fields would not hold the folder's
  // values.
  if (!first.ReadStartValues(dataDir_ / FirstCharData::kStartValuesFile, error)) {
    Add(t, k, "-", std::string(FirstCharData::kStartValuesFile) + " does not read: " + error);
    return;
  }
  if (first._Lv < 1)
    Add(t, k, "_Lv", "is " + std::to_string(first._Lv) + "; a character starts at level 1 or more");
  // The size counts blank entries as well: three entries with one blank still need an
  // _InventoryCount of 3. The cast keeps the comparison signed, so a negative count is reported
  // rather than wrapping to a huge one.
  if (first._InventoryCount < static_cast<std::int32_t>(first._AddItemCode.size()))
    Add(t, k, "_InventoryCount",
        "is " + std::to_string(first._InventoryCount) + "; the " + std::to_string(first._AddItemCode.size()) +
            " starting items need room");
  // An empty code is a skipped entry.
  for (const AddItemData& item : first._AddItemCode)
    if (!item.ItemCode.empty()) NeedItem(item.ItemCode, t, k, "_AddItemCode");
}

void ContentCheck::CheckTutorials() {
  constexpr std::string_view t = "TutorialStepData";
  const std::filesystem::path folder = dataDir_ / TutorialStepData::kFolder;
  std::error_code missing;
  // A data folder without tutorials is valid and names no tutorial texts. The error_code overload
  // makes a failed lookup return false instead of throwing.
  if (!std::filesystem::is_directory(folder, missing)) return;
  NameText("Tutorial_Ok_01", t, "-", "DestroyBtn");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the report in the same order from run to run.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    const std::string scene = file.stem().string();
    std::string error;
    const std::vector<TutorialStepData> steps = TutorialStepData::ReadFile(file, error);
    if (!error.empty()) {
      Add(t, scene, "-", "does not read: " + error);
      continue;
    }
    for (const TutorialStepData& step : steps)
      NameText("TutorialEvent/" + step._TutorialCode, t, scene, "code");
  }
}

void ContentCheck::CheckDevSwitches() {
  constexpr std::string_view t = "CustomData";
  constexpr std::string_view k = "switches";
  CustomData switches;
  std::string error;
  if (!switches.ReadSwitches(dataDir_ / CustomData::kSwitchesFile, error)) {
    Add(t, k, "-", std::string(CustomData::kSwitchesFile) + " does not read: " + error);
    return;
  }
  // An empty switch names nothing and is skipped. A filled one must first convert to a stage key,
  // and only then is that key looked up, provided Stage_Db loaded.
  if (!switches._CustomStageCode.empty()) {
    const std::string stage = CustomData::ConvertStageCode(switches._CustomStageCode);
    if (stage.empty())
      Add(t, k, "_CustomStageCode", "\"" + switches._CustomStageCode + "\" is not theme-stage, such as 1-3");
    else if (Has("Stage_Db") && !TableRegistry::_Stage_DB->GetRow(stage))
      Add(t, k, "_CustomStageCode", "\"" + stage + "\" names no Stage_Db row");
  }
  if (!switches._CustomMobDBCode.empty() && Has("Monster_Db") &&
      !TableRegistry::_Monster_DB->GetRow(switches._CustomMobDBCode))
    Add(t, k, "_CustomMobDBCode", "\"" + switches._CustomMobDBCode + "\" names no Monster_Db row");
}

void ContentCheck::CheckTexts() {
  // Texts that the readers of the tables show by fixed keys: the difficulty suffixes of stage
  // names, the stat names, and the alerts and labels of the table readers.
  for (std::string_view key : ContentCheckForms::kFixedTextKeys) NameText(std::string(key), "loc", "-", "-");

  // The language is global state, so it is kept here and put back after both passes.
  const std::string language = engine::Localization::Language();
  engine::Localization::Load(dataDir_ / engine::Localization::kFolder);
  // Each list runs parallel to texts_, so index i means the same key in both. One pass per
  // language needs a single switch each instead of two per key.
  std::vector<bool> korean, english;
  engine::Localization::SetLanguage(engine::Localization::kKorean);
  for (const NamedText& t : texts_) korean.push_back(engine::Localization::Has(t.key));
  engine::Localization::SetLanguage(engine::Localization::kEnglish);
  for (const NamedText& t : texts_) english.push_back(engine::Localization::Has(t.key));
  engine::Localization::SetLanguage(language);

  for (size_t i = 0; i < texts_.size(); ++i) {
    const NamedText& t = texts_[i];
    std::string missing;
    // The missing language becomes the violation's column. A key absent from both yields one
    // violation with "Korean or English", not two.
    if (!korean[i] && !english[i]) missing = "Korean or English";
    else if (!korean[i]) missing = "Korean";
    else if (!english[i]) missing = "English";
    if (missing.empty()) continue;
    const std::string where = t.table == "loc" ? std::string("shown by the table readers")
                                               : "named by " + t.table + " " + t.rowKey + " " + t.column;
    Add("loc", t.key, missing, "no text (" + where + ")");
  }
}

}  // namespace qv
