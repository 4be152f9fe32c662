// A fresh headless PC and a fresh temporary issue directory for each
// magreader scenario; the reader runs until it ends or the key script does.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/headless/headless.h"
#include "console/screen/video.h"
#include "magreader/line_store.h"
#include "magreader/reader.h"

class MagreaderFixture : public ::testing::Test {
public:
    void SetUp() override {
        headless::reset();
        magreader::LineStore::clear();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        saved_cwd_ = cwd;
        std::string pattern = (std::filesystem::temp_directory_path() / "magreader-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        issue_dir_ = pattern;
        ASSERT_EQ(chdir(issue_dir_.c_str()), 0);
    }

    void TearDown() override {
        ASSERT_EQ(chdir(saved_cwd_.c_str()), 0);
        std::error_code ignored;
        std::filesystem::remove_all(issue_dir_, ignored);
    }

    static void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }

    // n lines "sor 0" .. "sor n-1", each ended by LF.
    static std::string numbered_lines(int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += "sor " + std::to_string(i) + "\n";
        return text;
    }

    static std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

    struct Ending {
        bool exited = false;  // through exit_program, not by running out of keys
        int code = -1;
    };

    static Ending run_reader() {
        try {
            magreader::run();
        } catch (const headless::ProgramExit& e) {
            return Ending{true, e.code};
        } catch (const headless::ScriptEnded&) {
            return Ending{false, -1};
        }
        return Ending{};
    }

    static std::string snapshot() {
        return std::string(reinterpret_cast<const char*>(console::video_memory), console::video_size);
    }

    // The first cell where two snapshots differ, for a readable failure.
    static std::string first_difference(const std::string& a, const std::string& b) {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                return "column " + std::to_string(i % 160 / 2 + 1) + " row " + std::to_string(i / 160 + 1) +
                       (i % 2 ? " attribute" : " character");
        return "none";
    }

    // Whether every cell of a row segment has the attribute.
    static bool attrs_are(int row, int column, int width, uint8_t attr) {
        for (int c = column; c < column + width; ++c)
            if (console::cell_attr(c, row) != attr) return false;
        return true;
    }

    std::string saved_cwd_;
    std::string issue_dir_;
};
