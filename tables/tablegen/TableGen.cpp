// qv_tablegen: makes the table and row classes from one schema file per table.
//
// Usage (run by the build, see tables/tables.cmake):
//   qv_tablegen table <schema file> <output dir>
//       writes <Class>Row.h, <Class>.h and <Class>.cpp, <Class> being the schema's file name
//   qv_tablegen catalogue <output dir> <schema file>...
//       writes TableCatalogue.cpp, the list of every table the loader fills
//   qv_tablegen keys [--check] <key list dir> <schema file>...
//       writes <Sheet>.keys, one key a line in sheet order, for the content scripts
//       (tools/content/keys/); with --check writes nothing and fails when a list differs
//
// Schema format: tables/schema/<Class>.schema, for instance tables/schema/Config_Db.schema.
// The class name is the file name; it ends in "_Db" (or "_DB"), and the row class is the class
// name followed by "Row". One statement per line; "#" starts a comment; blank lines are ignored.
//
//   sheet <Sheet>              the content file: data/tables/<Sheet>.csv (required, once)
//   column <_Field> <kind>     one per column, in sheet order; the field is "_" + the sheet's
//                              column title; kind is one of: text, integer, real,
//                              text list, integer list, real list
//   keys <Key> <Key> ...       the keys in sheet order; as many lines as needed
//   keyrule <Name>             or: the keys come from the C++ function registered as <Name>
//                              (tables/tablegen/keyrules/*.cpp, see KeyRule.h)
//
// A schema has either keys or a keyrule. Every key must be a C++ identifier (it names a member
// of the rowIds enumeration) and appear once.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tables/tablegen/KeyRule.h"

namespace qv::tablegen {
namespace {

struct Kind {
  std::string name;    // as written in a schema
  std::string type;    // the field's C++ type
  std::string reader;  // TableCell function that reads the cell
  bool takesField;     // whether the reader logs with the field name
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"text", "std::string", "ReadText", false},
      {"integer", "int", "ReadInt", true},
      {"real", "float", "ReadReal", true},
      {"text list", "std::vector<std::string>", "ReadTextList", false},
      {"integer list", "std::vector<int>", "ReadIntList", true},
      {"real list", "std::vector<float>", "ReadRealList", true},
  };
  return kinds;
}

struct Column {
  std::string field;
  const Kind* kind;
};

struct Schema {
  std::string className;
  std::string sheet;
  std::vector<Column> columns;
  std::vector<std::string> keys;
  std::string keyRule;
};

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
  throw std::runtime_error(where + ": " + message);
}

bool IsIdentifier(const std::string& text) {
  if (text.empty()) return false;
  if (!(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool IsKeyword(const std::string& text) {
  static const std::set<std::string> keywords = {
      "alignas",  "alignof",   "and",      "asm",      "auto",      "bool",     "break",    "case",
      "catch",    "char",      "class",    "const",    "constexpr", "continue", "default",  "delete",
      "do",       "double",    "else",     "enum",     "explicit",  "export",   "extern",   "false",
      "float",    "for",       "friend",   "goto",     "if",        "inline",   "int",      "long",
      "mutable",  "namespace", "new",      "noexcept", "not",       "nullptr",  "operator", "or",
      "private",  "protected", "public",   "register", "return",    "short",    "signed",   "sizeof",
      "static",   "struct",    "switch",   "template", "this",      "throw",    "true",     "try",
      "typedef",  "typeid",    "typename", "union",    "unsigned",  "using",    "virtual",  "void",
      "volatile", "while",     "xor"};
  return keywords.count(text) > 0;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

Schema ReadSchema(const std::filesystem::path& path) {
  Schema schema;
  schema.className = path.stem().string();
  const std::string file = path.string();
  if (!IsIdentifier(schema.className) ||
      !(schema.className.ends_with("_Db") || schema.className.ends_with("_DB")))
    Fail(file, "the file name must be the table class name, ending in _Db or _DB");
  std::ifstream in(path);
  if (!in) Fail(file, "cannot open the schema");
  std::set<std::string> fields;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = file + ":" + std::to_string(number);
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    const std::string& statement = words[0];
    if (statement == "sheet") {
      if (words.size() != 2 || !schema.sheet.empty()) Fail(where, "one \"sheet <Sheet>\" line is expected");
      schema.sheet = words[1];
    } else if (statement == "column") {
      if (words.size() < 3) Fail(where, "expected \"column <_Field> <kind>\"");
      const std::string& field = words[1];
      if (!IsIdentifier(field) || field[0] != '_' || field.size() < 2)
        Fail(where, "a field is \"_\" followed by the column title: " + field);
      if (!fields.insert(field).second) Fail(where, "column " + field + " appears twice");
      std::string kindName = words[2];
      for (size_t i = 3; i < words.size(); ++i) kindName += " " + words[i];
      const Kind* kind = nullptr;
      for (const auto& k : Kinds())
        if (k.name == kindName) kind = &k;
      if (!kind)
        Fail(where, "unknown kind \"" + kindName +
                        "\"; use text, integer, real, text list, integer list or real list");
      schema.columns.push_back({field, kind});
    } else if (statement == "keys") {
      for (size_t i = 1; i < words.size(); ++i) schema.keys.push_back(words[i]);
      if (words.size() == 1) Fail(where, "a keys line lists at least one key");
    } else if (statement == "keyrule") {
      if (words.size() != 2 || !schema.keyRule.empty())
        Fail(where, "one \"keyrule <Name>\" line is expected");
      schema.keyRule = words[1];
    } else {
      Fail(where, "unknown statement \"" + statement + "\"; use sheet, column, keys or keyrule");
    }
  }
  if (schema.sheet.empty()) Fail(file, "no sheet line");
  if (schema.columns.empty()) Fail(file, "no column lines");
  if (!schema.keyRule.empty()) {
    if (!schema.keys.empty()) Fail(file, "a schema has keys or a keyrule, not both");
    auto rule = KeyRules().find(schema.keyRule);
    if (rule == KeyRules().end()) Fail(file, "no key rule named " + schema.keyRule + " is registered");
    schema.keys = rule->second();
  }
  if (schema.keys.empty()) Fail(file, "no keys");
  std::set<std::string> seen;
  for (const auto& key : schema.keys) {
    if (!IsIdentifier(key) || IsKeyword(key)) Fail(file, "key \"" + key + "\" cannot name a rowIds member");
    if (!seen.insert(key).second) Fail(file, "key " + key + " appears twice");
  }
  return schema;
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

std::string Banner(const Schema& schema) {
  return "// Generated by qv_tablegen from tables/schema/" + schema.className + ".schema; do not edit.\n";
}

std::string RowHeader(const Schema& s) {
  const std::string row = s.className + "Row";
  std::ostringstream o;
  o << "#pragma once\n"
    << Banner(s) << "\n"
    << "#include <string>\n#include <string_view>\n#include <vector>\n\n"
    << "#include \"tables/ITableRow.h\"\n\nnamespace qv {\n\n"
    << "// One row of the " << s.sheet << " sheet: one field per column, in column order.\n"
    << "class " << row << " : public ITableRow {\n public:\n"
    << "  static constexpr int kLength = " << s.columns.size() << ";\n\n";
  for (const auto& c : s.columns) {
    o << "  " << c.kind->type << " " << c.field;
    if (c.kind->type == "int" || c.kind->type == "float") o << " = 0";
    o << ";\n";
  }
  o << "\n  " << row << "() = default;\n"
    << "  // Reads every cell by its column's kind; a bad cell logs one line and keeps its default.\n"
    << "  " << row << "(std::string_view __ID";
  for (const auto& c : s.columns) o << ",\n      std::string_view _" << c.field;
  o << ");\n"
    << "  // Text 0 is the key, then one text per column; the caller checks the count.\n"
    << "  static " << row << " FromTexts(const std::vector<std::string>& input);\n\n"
    << "  int Length() const { return kLength; }\n"
    << "  std::string operator[](int index) const { return GetStringDataByIndex(index); }\n"
    << "  std::string GetStringDataByIndex(int index) const;\n"
    << "  std::string ToString() const;\n"
    << "  std::string GetStringData(std::string_view colID) const override;\n"
    << "};\n\n}  // namespace qv\n";
  return o.str();
}

std::string TableHeader(const Schema& s) {
  const std::string row = s.className + "Row";
  std::ostringstream o;
  o << "#pragma once\n"
    << Banner(s) << "\n"
    << "#include <string_view>\n\n"
    << "#include \"tables/" << row << ".h\"\n"
    << "#include \"tables/TableDb.h\"\n\nnamespace qv {\n\n"
    << "// The " << s.sheet << " sheet: " << s.keys.size() << " keys, rows from data/tables/" << s.sheet
    << ".csv.\n"
    << "class " << s.className << " : public TableDb<" << row << "> {\n public:\n"
    << "  enum class rowIds : int {\n";
  for (size_t i = 0; i < s.keys.size(); ++i) o << "    " << s.keys[i] << " = " << i << ",\n";
  o << "  };\n\n"
    << "  " << s.className << "();\n\n"
    << "  using TableDb::GetRow;\n"
    << "  using TableDb::GetGenRow;\n"
    << "  const " << row << "* GetRow(rowIds in_RowID) const { return RowAt(static_cast<int>(in_RowID)); }\n"
    << "  const ITableRow* GetGenRow(rowIds in_RowID) const { return RowAt(static_cast<int>(in_RowID)); }\n\n"
    << "  const TableSchema* Schema() const override { return &StaticSchema(); }\n"
    << "  static const TableSchema& StaticSchema();\n"
    << "};\n\n}  // namespace qv\n";
  return o.str();
}

std::string TableSource(const Schema& s) {
  const std::string row = s.className + "Row";
  std::ostringstream o;
  o << Banner(s) << "#include \"tables/" << s.className << ".h\"\n\n"
    << "#include <array>\n\n#include \"tables/TableCell.h\"\n\nnamespace qv {\nnamespace {\n\n"
    << "constexpr std::array<std::string_view, " << s.keys.size() << "> kKeys = {\n";
  for (const auto& key : s.keys) o << "    " << Quote(key) << ",\n";
  o << "};\n\n"
    << "constexpr std::array<std::string_view, " << s.columns.size() << "> kFields = {\n";
  for (const auto& c : s.columns) o << "    " << Quote(c.field) << ",\n";
  o << "};\n\n}  // namespace\n\n";

  o << row << "::" << row << "([[maybe_unused]] std::string_view __ID";
  for (const auto& c : s.columns) o << ",\n    std::string_view _" << c.field;
  o << ")\n";
  for (size_t i = 0; i < s.columns.size(); ++i) {
    const auto& c = s.columns[i];
    o << (i == 0 ? "    : " : ",\n      ") << c.field << "(TableCell::" << c.kind->reader << "(";
    if (c.kind->takesField) o << Quote(c.field) << ", ";
    o << "_" << c.field << "))";
  }
  o << " {}\n\n";

  o << row << " " << row << "::FromTexts(const std::vector<std::string>& input) {\n"
    << "  return " << row << "(input[0]";
  for (size_t i = 0; i < s.columns.size(); ++i) o << ", input[" << i + 1 << "]";
  o << ");\n}\n\n";

  o << "std::string " << row << "::GetStringDataByIndex(int index) const {\n  switch (index) {\n";
  for (size_t i = 0; i < s.columns.size(); ++i)
    o << "    case " << i << ": return TableCell::TextForm(" << s.columns[i].field << ");\n";
  o << "    default: return {};\n  }\n}\n\n";

  o << "std::string " << row << "::GetStringData(std::string_view colID) const {\n"
    << "  for (size_t i = 0; i < kFields.size(); ++i)\n"
    << "    if (kFields[i] == colID) return GetStringDataByIndex(static_cast<int>(i));\n"
    << "  return {};\n}\n\n";

  o << "std::string " << row << "::ToString() const {\n  std::string text;\n"
    << "  for (size_t i = 0; i < kFields.size(); ++i) {\n"
    << "    text += \"{\";\n    text += kFields[i];\n    text += \" : \";\n"
    << "    text += GetStringDataByIndex(static_cast<int>(i));\n    text += \"} \";\n  }\n"
    << "  return text;\n}\n\n";

  o << s.className << "::" << s.className << "() : TableDb(kKeys) {}\n\n"
    << "const TableSchema& " << s.className << "::StaticSchema() {\n"
    << "  static const TableSchema schema{" << Quote(s.className) << ", " << Quote(s.sheet)
    << ", kFields, kKeys};\n  return schema;\n}\n\n}  // namespace qv\n";
  return o.str();
}

std::string CatalogueSource(const std::vector<Schema>& schemas) {
  std::ostringstream o;
  o << "// Generated by qv_tablegen from tables/schema/*.schema; do not edit.\n"
    << "#include \"tables/TableCatalogue.h\"\n\n#include <array>\n\n";
  for (const auto& s : schemas) o << "#include \"tables/" << s.className << ".h\"\n";
  o << "\nnamespace qv {\nnamespace {\n\n";
  for (const auto& s : schemas)
    o << "std::unique_ptr<TableComponentBase> Make" << s.className << "() { return std::make_unique<"
      << s.className << ">(); }\n";
  o << "\nconst std::array<TableCatalogue::Entry, " << schemas.size() << "> kEntries = {{\n";
  for (const auto& s : schemas)
    o << "    {&" << s.className << "::StaticSchema, &Make" << s.className << "},\n";
  o << "}};\n\n}  // namespace\n\n"
    << "std::span<const TableCatalogue::Entry> TableCatalogue::Entries() { return kEntries; }\n\n"
    << "}  // namespace qv\n";
  return o.str();
}

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

int Run(const std::vector<std::string>& args) {
  if (args.size() == 3 && args[0] == "table") {
    const Schema schema = ReadSchema(args[1]);
    const std::filesystem::path out = args[2];
    std::filesystem::create_directories(out);
    Write(out / (schema.className + "Row.h"), RowHeader(schema));
    Write(out / (schema.className + ".h"), TableHeader(schema));
    Write(out / (schema.className + ".cpp"), TableSource(schema));
    return 0;
  }
  if (args.size() >= 2 && args[0] == "catalogue") {
    std::vector<Schema> schemas;
    for (size_t i = 2; i < args.size(); ++i) schemas.push_back(ReadSchema(args[i]));
    std::sort(schemas.begin(), schemas.end(),
              [](const Schema& a, const Schema& b) { return a.className < b.className; });
    const std::filesystem::path out = args[1];
    std::filesystem::create_directories(out);
    Write(out / "TableCatalogue.cpp", CatalogueSource(schemas));
    return 0;
  }
  if (args.size() >= 2 && args[0] == "keys") {
    const bool check = args[1] == "--check";
    const size_t first = check ? 2 : 1;
    if (args.size() <= first) throw std::runtime_error("keys: no key list folder");
    const std::filesystem::path out = args[first];
    int stale = 0;
    for (size_t i = first + 1; i < args.size(); ++i) {
      const Schema schema = ReadSchema(args[i]);
      std::string text = "# " + schema.className + " keys in sheet order, written by qv_tablegen keys\n";
      for (const auto& key : schema.keys) text += key + "\n";
      const std::filesystem::path file = out / (schema.sheet + ".keys");
      if (!check) {
        std::filesystem::create_directories(out);
        Write(file, text);
        continue;
      }
      std::ifstream in(file, std::ios::binary);
      std::stringstream current;
      current << in.rdbuf();
      if (!in || current.str() != text) {
        std::cerr << file.string() << ": out of date with " << args[i] << "\n";
        ++stale;
      }
    }
    return stale == 0 ? 0 : 1;
  }
  std::cerr << "usage: qv_tablegen table <schema> <output dir>\n"
               "       qv_tablegen catalogue <output dir> <schema>...\n"
               "       qv_tablegen keys [--check] <key list dir> <schema>...\n";
  return 2;
}

}  // namespace
}  // namespace qv::tablegen

int main(int argc, char** argv) {
  try {
    return qv::tablegen::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "qv_tablegen: " << e.what() << "\n";
    return 1;
  }
}
