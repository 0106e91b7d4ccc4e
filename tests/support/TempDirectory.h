#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pe::test {

// A fresh directory from mkdtemp below the system's temporary folder, so
// tests running in parallel never share files; removed with everything in it
// on destruction.
class TempDirectory {
public:
    TempDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
            return;
        }
        m_path = pattern;
    }
    ~TempDirectory()
    {
        std::error_code ignored;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    // Without a trailing slash; empty when mkdtemp failed.
    const std::string& path() const { return m_path; }
    // path() with a trailing "/", the way FileUtils wants a directory.
    std::string slashed() const { return m_path + "/"; }
    // The path of name below the directory; nothing is created.
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    // file(name) with the folders leading to it created, for code that
    // writes the file itself (an image saver, say).
    std::string fileWithFolders(const std::string& name) const
    {
        const std::string target = file(name);
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        return target;
    }

    // Writes bytes to name below the directory, creating folders on the way;
    // gives the file's path.
    std::string write(const std::string& name, const std::string& contents) const
    {
        const std::string target = fileWithFolders(name);
        std::ofstream(target, std::ios::binary) << contents;
        return target;
    }

    // The whole of any file, byte for byte; empty when it cannot be read.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The lines of name below the directory, without their line ends.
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

} // namespace pe::test
