/*
 * Runs the table generator as a separate program on small schema texts and checks the files it
 * writes and its error messages. Run writes the schema, starts the program and keeps its error
 * output and the schema path in members, which the tests then compare. QV_TABLEGEN must be defined
 * by the build as the text of the program's path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the generator on one schema; gives its exit status and what it wrote to stderr.
class TableGen : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qv_tablegen_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Creates the test's directory and the output directory inside it in one call.
    std::filesystem::create_directories(dir_ / "out");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  int Run(const std::string& fileName, const std::string& schema) {
    const auto path = dir_ / fileName;
    // The unnamed stream is closed at the end of the statement, so the program sees the whole
    // schema.
    std::ofstream(path) << schema;
    const auto errPath = dir_ / "stderr.txt";
    // The quotes keep a path with spaces in one piece. The error output goes to a file because
    // std::system returns only a status.
    const std::string command = std::string(QV_TABLEGEN) + " table '" + path.string() + "' '" +
                                (dir_ / "out").string() + "' 2>'" + errPath.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream err(errPath);
    std::ostringstream text;
    text << err.rdbuf();
    stderr_ = text.str();
    schemaPath_ = path.string();
    // On POSIX this is a wait status, not the bare exit code, so callers compare it with 0 only.
    return status;
  }

  std::filesystem::path dir_;
  std::string stderr_;
  std::string schemaPath_;
};

TEST_F(TableGen, WritesTheRowAndTableClasses) {
  ASSERT_EQ(Run("Tiny_Db.schema",
                "sheet Tiny\ncolumn _Name text # the name\ncolumn _Cost integer list\n"
                "keys Tiny_01 Tiny_02\nkeys Tiny_03\n"),
            0)
      << stderr_;
  for (const char* file : {"Tiny_DbRow.h", "Tiny_Db.h", "Tiny_Db.cpp"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / file)) << file;
  std::ifstream header(dir_ / "out" / "Tiny_Db.h");
  std::ostringstream text;
  text << header.rdbuf();
  // Numbering starts at 0 and runs on over several keys lines, so the third key gets 2 although it
  // stands on a line of its own.
  EXPECT_NE(text.str().find("Tiny_03 = 2,"), std::string::npos);
}

TEST_F(TableGen, SchemaMistakesStopTheBuildWithFileAndLine) {
  struct Case {
    std::string file, schema, message;
  };
  // A message holds what follows the schema path: those starting with a number name the line, the
  // others concern the file or schema without one.
  const Case cases[] = {
      {"Bad_Db.schema", "sheet Bad\ncolumn _A number\nkeys K\n",
       ":2: unknown kind \"number\"; use text, integer, real, text list, integer list or real list"},
      {"Bad_Db.schema", "sheet Bad\ncolumn A text\nkeys K\n",
       ":2: a field is \"_\" followed by the column title: A"},
      {"Bad_Db.schema", "sheet Bad\ncolumn _A text\ncolumn _A real\nkeys K\n", ":3: column _A appears twice"},
      {"Bad_Db.schema", "sheet Bad\ncolumn _A text\nkeys K K\n", ": key K appears twice"},
      {"Bad_Db.schema", "sheet Bad\ncolumn _A text\nkeys 5th\n", ": key \"5th\" cannot name a rowIds member"},
      {"Bad_Db.schema", "sheet Bad\ncolumn _A text\nkeys K\nkeyrule SampleKeys\n",
       ": a schema has keys or a keyrule, not both"},
      {"Bad_Db.schema", "sheet Bad\ncolumn _A text\nkeyrule NoSuchRule\n",
       ": no key rule named NoSuchRule is registered"},
      {"Bad_Db.schema", "column _A text\nkeys K\n", ": no sheet line"},
      {"Bad_Db.schema", "sheet Bad\nkeys K\n", ": no column lines"},
      {"Bad_Db.schema", "sheet Bad\ncolumn _A text\n", ": no keys"},
      {"Bad_Db.schema", "sheet Bad\ncolums _A text\n",
       ":2: unknown statement \"colums\"; use sheet, column, keys or keyrule"},
      {"Bad.schema", "sheet Bad\ncolumn _A text\nkeys K\n",
       ": the file name must be the table class name, ending in _Db or _DB"},
  };
  for (const auto& c : cases) {
    // Must come before the next check, as it refills stderr_ and schemaPath_ for this case.
    EXPECT_NE(Run(c.file, c.schema), 0) << c.schema;
    // Compares the whole error output, so exactly one message is allowed. The schema with "colums"
    // also lacks columns and keys, yet only the unknown statement is reported.
    EXPECT_EQ(stderr_, "qv_tablegen: " + schemaPath_ + c.message + "\n") << c.schema;
  }
}

}  // namespace
