#pragma once

#include <string>

namespace pe {

// An advisory lock on a folder (flock on the folder itself, so no file is
// made for it), held until the lock is destroyed: one game per data folder.
// Two games on one folder would each rewrite the settings from what they
// hold in memory, and the last to save would wipe the other's progress.
class FolderLock {
public:
    enum class Result {
        Held,          // this process holds the folder
        HeldByAnother, // another process holds it
        Unavailable,   // no lock can be taken here (see why)
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on folder without waiting; why says what failed.
    Result lock(const std::string& folder, std::string& why);
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace pe
