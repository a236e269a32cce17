// A test fixture that works in a fresh temporary directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

class TempDirTest : public ::testing::Test {
 protected:
  // `name` inside the directory, as the string the file functions take.
  std::string path(const std::string& name) const { return (dir / name).string(); }

  TempDir temp;
  const std::filesystem::path dir = temp.path();
};
