#pragma once

#include <cstddef>
#include <string>

namespace pe {

// The engine log kept as a file in the writable directory: lines are
// appended to kFileName, which is moved to kRotatedFileName (replacing the
// one before) once it holds kMaxBytes, so the two files never hold much more
// than twice that. A symbolic link in the file's place is not followed.
class LogFile {
public:
    static constexpr const char* kFileName = "pelmora.log";
    static constexpr const char* kRotatedFileName = "pelmora.1.log";
    static constexpr std::size_t kMaxBytes = 256 * 1024;

    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens folder/kFileName for appending (folder ends with "/"); false
    // when it cannot be opened, in which case lines are dropped and why (when
    // given) says what stands in the way.
    [[nodiscard]] bool open(const std::string& folder, std::string* why = nullptr);
    bool isOpen() const { return m_fd >= 0; }
    // Appends line and a line end.
    void write(const std::string& line);

private:
    bool openFile(std::string* why = nullptr);
    void close();

    std::string m_path;
    std::string m_rotatedPath;
    int m_fd = -1;
    std::size_t m_size = 0;
};

} // namespace pe
