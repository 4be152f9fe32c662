// A fresh temporary folder for the file layer's tests, with the layer's
// test switches (console/files/files_testing.h) reset before and after; paths in
// it and its names.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console/files/files_testing.h"

class FileFolderTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        char pattern[] = "/tmp/file_folder_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        console::files_testing::reset();
    }
    void TearDown() override {
        console::files_testing::reset();
        std::filesystem::remove_all(dir);
    }

    std::string at(const std::string& name) const { return dir + "/" + name; }

    // Names in the folder, sorted: shows a temporary file left behind.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};
