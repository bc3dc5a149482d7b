/*
 * Splits CSV text into records that remember their starting line, then fills a table from them
 * under a strict check against its schema. Parse and LoadTable share one parser, which hands back
 * a failure as a bare line number and reason, so that each caller can add its own prefix.
 * LoadTable clears the table, checks the header, then walks records and schema keys in step,
 * adding each row once it matches.
 */
#include "tables/TableCsv.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace qv {
namespace {

std::string Where(const std::filesystem::path& file, int line) {
  return file.string() + ":" + std::to_string(line) + ": ";
}

// A blank line parses to one empty cell. A line holding just "" does too and is skipped, while a
// lone comma gives two cells and is kept.
bool Blank(const std::vector<std::string>& cells) { return cells.size() == 1 && cells[0].empty(); }

}  // namespace

bool TableCsv::Parse(std::string_view text, std::vector<Record>& records, std::string& error) {
  int errorLine = 0;
  if (ParseAt(text, records, errorLine, error)) return true;
  error = "line " + std::to_string(errorLine) + ": " + error;
  return false;
}

bool TableCsv::ParseAt(std::string_view text, std::vector<Record>& records, int& errorLine,
                       std::string& reason) {
  records.clear();
  // Left in place, the byte order mark would join the first cell and make it differ from "ID".
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  size_t p = 0;
  int line = 1;
  while (p < text.size()) {
    Record record;
    record.line = line;
    std::string cell;
    bool endOfRecord = false;
    while (!endOfRecord) {
      // A quote opens a quoted cell at its start and is plain text later: ab"c stays as written,
      // while "a ""b""" becomes a "b".
      if (p < text.size() && text[p] == '"' && cell.empty()) {
        const int quoteLine = line;
        ++p;
        for (;;) {
          if (p >= text.size()) {
            errorLine = quoteLine;
            reason = "a quoted cell is never closed";
            return false;
          }
          if (text[p] == '"') {
            if (p + 1 < text.size() && text[p + 1] == '"') {
              cell += '"';
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          if (text[p] == '\n') ++line;
          cell += text[p++];
        }
        if (p < text.size() && text[p] != ',' && text[p] != '\n' && text[p] != '\r') {
          errorLine = line;
          reason = "text after a closing quote";
          return false;
        }
      }
      while (p < text.size() && text[p] != ',' && text[p] != '\n' && text[p] != '\r') cell += text[p++];
      record.cells.push_back(std::move(cell));
      // A moved-from string has no guaranteed content, and the next cell's quote test needs it
      // empty.
      cell.clear();
      if (p >= text.size()) {
        endOfRecord = true;
      } else if (text[p] == ',') {
        // A comma promises another cell, so "a," at the end of the text gives "a" and an empty
        // one.
        ++p;
      } else {
        // CR LF, LF and a lone CR each end the record and count as one line.
        if (text[p] == '\r') ++p;
        if (p < text.size() && text[p] == '\n') ++p;
        ++line;
        endOfRecord = true;
      }
    }
    if (!Blank(record.cells)) records.push_back(std::move(record));
  }
  return true;
}

bool TableCsv::LoadTable(TableComponentBase& table, const std::filesystem::path& file, std::string& error) {
  table.Clear();
  const TableSchema* schema = table.Schema();
  if (!schema) {
    error = file.string() + ": the table has no schema";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot open the table file of " + std::string(schema->className);
    return false;
  }
  std::ostringstream content;
  content << in.rdbuf();
  std::vector<Record> records;
  int errorLine = 0;
  std::string reason;
  if (!ParseAt(content.str(), records, errorLine, reason)) {
    error = Where(file, errorLine) + reason;
    return false;
  }
  if (records.empty()) {
    error = Where(file, 1) + "no header row";
    return false;
  }

  const Record& header = records[0];
  const size_t width = schema->fields.size() + 1;
  if (header.cells.size() != width) {
    error = Where(file, header.line) + "the header has " + std::to_string(header.cells.size()) +
            " columns, expected " + std::to_string(width);
    return false;
  }
  for (size_t c = 0; c < width; ++c) {
    const std::string expected = c == 0 ? "ID" : std::string(schema->fields[c - 1].substr(1));
    if (header.cells[c] != expected) {
      error = Where(file, header.line) + "header column " + std::to_string(c) + " is \"" + header.cells[c] +
              "\", expected \"" + expected + "\"";
      return false;
    }
  }

  auto fail = [&](int line, const std::string& why) {
    table.Clear();
    error = Where(file, line) + why;
    return false;
  };
  // It equals the number of rows added so far. TableDb finds a row by its key's position, so a
  // misplaced row would answer for another key. A repeated key fails as out of order, or as extra
  // after the last key.
  size_t next = 0;  // position of the key the next row must carry
  for (size_t r = 1; r < records.size(); ++r) {
    const Record& record = records[r];
    const std::string& key = record.cells[0];
    if (next >= schema->keys.size()) return fail(record.line, "extra row with key \"" + key + "\"");
    const std::string_view expected = schema->keys[next];
    if (key != expected) {
      bool isKey = false;
      for (auto k : schema->keys) isKey = isKey || k == key;
      return fail(record.line,
                  isKey ? "key \"" + key + "\" is out of order, expected \"" + std::string(expected) + "\""
                        : "\"" + key + "\" is no key of " + std::string(schema->className) + ", expected \"" +
                              std::string(expected) + "\"");
    }
    if (record.cells.size() != width)
      return fail(record.line, "row \"" + key + "\" has " + std::to_string(record.cells.size()) +
                                   " cells, expected " + std::to_string(width));
    if (!table.AddRowGeneric(record.cells)) return fail(record.line, "row \"" + key + "\" was not added");
    ++next;
  }
  if (next < schema->keys.size()) {
    // The line after the last one of the file.
    const std::string& text = content.str();
    // Both "a\nb" and "a\nb\n" give 3, because a missing final break is made up for below.
    int end = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n') ++end;
    // With 10 keys and next at 7, keys[7] is named and 2 more are counted.
    const size_t more = schema->keys.size() - next - 1;
    return fail(end, "missing key \"" + std::string(schema->keys[next]) + "\"" +
                         (more ? " and " + std::to_string(more) + " more" : ""));
  }
  return true;
}

}  // namespace qv
