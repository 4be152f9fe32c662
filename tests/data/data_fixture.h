// A fresh folder for each test, the command run in-process with its
// standard error kept, and small file helpers.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "korvalis/model/database.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/files_access.h"

// The values of the database NAME in the current folder, each field without
// its trailing blanks.
inline std::vector<std::vector<std::string>> rows_of(const std::string& name) {
    // load_database fills the static Database state. Rows and fields are numbered from 1, so the
    // loops run from 1 to row_count and from 1 to field_count.
    korvalis_data::load_database(korvalis_data::existing_database(name));
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= Database::row_count; ++r) {
        rows.emplace_back();
        for (int f = 1; f <= Database::layout.field_count; ++f) {
            std::string v = Database::rows[r].field_text(f);
            while (!v.empty() && v.back() == ' ') v.pop_back();
            rows.back().push_back(v);
        }
    }
    return rows;
}

// Each test runs in its own temporary folder, which is the current directory, so the relative
// names the tests use land there.
class DataTest : public ::testing::Test {
protected:
    std::string dir;
    std::string old_dir;
    std::string err;  // standard error of the last run

    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so pattern holds the new folder's path afterwards.
        char pattern[] = "/tmp/korvalis_data_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        old_dir = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    // The old directory is restored before the folder is removed, so the process does not stay in
    // a deleted folder.
    void TearDown() override {
        std::filesystem::current_path(old_dir);
        std::filesystem::remove_all(dir);
    }

    // Runs korvalis-data with these arguments in the test's folder.
    int run(std::vector<std::string> args) {
        // argv[0] is the program name, as a real command line has it.
        args.insert(args.begin(), "korvalis-data");
        std::vector<char*> argv;
        // The pointers point into args, which outlives the call.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Pending output is flushed first, so nothing written earlier ends up in this run's file.
        std::fflush(stderr);
        // Descriptor 2 is saved and redirected to a file in the test folder, so output written
        // straight to the descriptor is kept too.
        const int saved = dup(2);
        const std::string err_file = dir + "/.stderr";
        const int fd = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
        const int status = korvalis_data::run(static_cast<int>(args.size()), argv.data());
        // A second flush puts buffered messages into the file before descriptor 2 is restored.
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        err = read(".stderr");
        // The capture file is removed so entries() never lists it.
        std::filesystem::remove(err_file);
        return status;
    }

    // A file that cannot be opened reads as an empty string.
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Any existing file is truncated, and the bytes are written unchanged.
    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // The folder's entries (hidden temporaries included), sorted.
    std::vector<std::string> entries(const std::string& folder = ".") const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    void copy_sample() {
        // copy_file fails if the target exists, so this is called once per test, on a fresh
        // folder.
        for (const char* ext : {".KDT", ".KFO"})
            std::filesystem::copy_file(std::string(KORVALIS_SAMPLE_DIR) + "/KONYVTAR" + ext,
                                       std::string("KONYVTAR") + ext);
    }
};
