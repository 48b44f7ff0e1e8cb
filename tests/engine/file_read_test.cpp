/*
 * Exercises ReadWholeFile on real files in a temporary folder that the fixture makes before each
 * test and removes after it. One test writes a binary file and expects the same bytes back with an
 * empty error. The other walks a table of unreadable paths and expects the failure kind, the exact
 * message and no bytes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/FileRead.h"

namespace quiver {
namespace {

class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/quiver-file-read-XXXXXX";
    // mkdtemp replaces the X characters in place, so the template has to be a writable array, not
    // a pointer to a literal.
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir = folder;
  }
  void TearDown() override {
    const std::string command = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string dir;
};

TEST_F(FileReadTest, AWholeFileComesBackByteForByteEmbeddedZerosAndAll) {
  // The explicit length 11 counts the embedded zero; without it the string would stop after
  // "level".
  std::string bytes("level\0text\n", 11);
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i % 251);  // more than one read's worth
  const std::string path = dir + "/file.bin";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);

  const FileReadResult read = ReadWholeFile(path);
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ(read.Bytes, bytes);
  EXPECT_EQ(read.Error(), "");
}

TEST_F(FileReadTest, WhatCannotBeReadGivesAnErrorNamingThePathNeverBytes) {
  struct Case {
    const char* Name;
    std::string Path;
    FileReadFailure Failure;
    std::string Error;
  };
  // The folder case differs from the missing ones: the path exists, so the failure is reported at
  // the reading stage and the message carries no system reason.
  const Case cases[] = {
      {"missing", dir + "/Level_6.json", FileReadFailure::CannotOpen,
       "cannot be opened at " + dir + "/Level_6.json (No such file or directory)"},
      {"missing folder", dir + "/gone/Level_6.json", FileReadFailure::CannotOpen,
       "cannot be opened at " + dir + "/gone/Level_6.json (No such file or directory)"},
      {"a folder", dir, FileReadFailure::CannotReadInFull, "could not be read in full at " + dir},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const FileReadResult read = ReadWholeFile(c.Path);
    EXPECT_FALSE(read.Ok());
    EXPECT_EQ(read.Failure, c.Failure);
    EXPECT_EQ(read.Error(), c.Error);
    EXPECT_TRUE(read.Bytes.empty());
  }
}

}  // namespace
}  // namespace quiver
