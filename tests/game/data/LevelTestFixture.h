#pragma once

// Helpers for the level-data tests: a private temporary directory, FileUtils
// pointed at it, and captured log lines.

#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pe::test {

// A level text fit for a test name: bytes that ctest or a terminal would
// take apart are written as \xNN.
inline std::string printableText(const std::string& text)
{
    static const std::string kEscaped = ";\"\\#$[]";
    std::string out;
    for (unsigned char c : text) {
        if (c > 0x20 && c < 0x7f && kEscaped.find(static_cast<char>(c)) == std::string::npos) {
            out += static_cast<char>(c);
        } else {
            const char* digits = "0123456789abcdef";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out.empty() ? "(empty)" : out;
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The database built from tests/fixtures/levels/levels.txt.
inline std::filesystem::path fixtureLevelDB()
{
    return std::filesystem::path(PELMORA_BINARY_DIR) / "fixtures" / "level" / "levels.movegame.db";
}

// The shipped database built from assets/level/levels.txt.
inline std::filesystem::path shippedLevelDB()
{
    return std::filesystem::path(PELMORA_BINARY_DIR) / "assets" / "level" / "levels.movegame.db";
}

// A resource root and a writable directory inside a TempDirectory, with the
// process-wide FileUtils pointed at them for the life of the object.
class LevelFiles {
public:
    LevelFiles()
        : m_previousRoots(pe::FileUtils::getInstance().getResourceRoots()),
          m_previousSearchPaths(pe::FileUtils::getInstance().getSearchPaths())
    {
        std::filesystem::create_directories(resourceRoot() / "level");
        std::filesystem::create_directories(writableDir());
        pe::FileUtils& files = pe::FileUtils::getInstance();
        files.setResourceRoots({resourceRoot().string()});
        files.setSearchPaths({});
        files.setWritablePath(writableDir().string());
    }
    ~LevelFiles()
    {
        pe::FileUtils& files = pe::FileUtils::getInstance();
        files.setResourceRoots(m_previousRoots);
        files.setSearchPaths(m_previousSearchPaths);
        files.setWritablePath("");
    }

    std::filesystem::path resourceRoot() const { return m_dir.file("res"); }
    std::filesystem::path writableDir() const { return m_dir.file("data"); }
    std::filesystem::path shippedCopy() const { return resourceRoot() / "level" / "levels.movegame.db"; }
    std::filesystem::path workingCopy() const { return writableDir() / "levels.movegame.db"; }

    // Ships the given database file as level/levels.movegame.db.
    void ship(const std::filesystem::path& database) const
    {
        std::filesystem::copy_file(database, shippedCopy(), std::filesystem::copy_options::overwrite_existing);
    }

private:
    pe::test::TempDirectory m_dir;
    std::vector<std::string> m_previousRoots;
    std::vector<std::string> m_previousSearchPaths;
};

} // namespace pe::test
