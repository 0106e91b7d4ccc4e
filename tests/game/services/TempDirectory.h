#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A fresh directory below the system's temporary folder, removed with
// everything in it when the test ends.
class TempDirectory {
public:
    TempDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-services-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        m_path = pattern;
    }
    ~TempDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return m_path; }
    // path() with a trailing "/", the way FileUtils wants a directory.
    std::string slashed() const { return m_path + "/"; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    // Writes contents to name (folders created as needed).
    void write(const std::string& name, const std::string& contents) const
    {
        const std::filesystem::path target = file(name);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << contents;
    }

    std::vector<std::string> lines(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    }

private:
    std::string m_path;
};
