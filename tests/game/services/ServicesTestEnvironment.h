#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Engine state the service managers read, pointed at one fixture folder: its
// resource root with its search paths ("sd" unless told), a fresh writable directory (and
// key-value store), an empty sprite-frame cache, a fresh audio engine, and the
// log captured. Everything is put back afterwards.
class ServicesTestEnvironment {
public:
    static std::string fixture(const std::string& name)
    {
        return std::string(PELMORA_TEST_DIR) + "/fixtures/services/" + name;
    }

    explicit ServicesTestEnvironment(const std::string& root, std::vector<std::string> searchPaths = {"sd"})
        : m_roots(pe::FileUtils::getInstance().getResourceRoots()),
          m_searchPaths(pe::FileUtils::getInstance().getSearchPaths())
    {
        pe::FileUtils& files = pe::FileUtils::getInstance();
        files.setResourceRoots({root});
        files.setSearchPaths(std::move(searchPaths));
        files.setWritablePath(m_writable.slashed());
        pe::KeyValueStore::getInstance().reload();
        pe::SpriteFrameCache::getInstance().removeSpriteFrames();
        pe::AudioEngine::end();
        // Only what the test itself causes counts.
        m_log.clear();
    }
    ~ServicesTestEnvironment()
    {
        pe::AudioEngine::end();
        pe::SpriteFrameCache::getInstance().removeSpriteFrames();
        // What the frame's end would have released (sheets' frames, read dictionaries).
        pe::AutoreleasePool::instance().drain();
        pe::FileUtils& files = pe::FileUtils::getInstance();
        files.setResourceRoots(m_roots);
        files.setSearchPaths(m_searchPaths);
        files.setWritablePath("");
        pe::KeyValueStore::getInstance().reload();
    }
    ServicesTestEnvironment(const ServicesTestEnvironment&) = delete;
    ServicesTestEnvironment& operator=(const ServicesTestEnvironment&) = delete;

    const std::vector<std::string>& log() const { return m_log.lines(); }
    void clearLog() { m_log.clear(); }
    bool logged(const std::string& line) const
    {
        return std::find(m_log.lines().begin(), m_log.lines().end(), line) != m_log.lines().end();
    }
    bool loggedContaining(const std::string& part) const { return m_log.contains(part); }
    const pe::test::TempDirectory& writable() const { return m_writable; }

private:
    pe::test::TempDirectory m_writable;
    std::vector<std::string> m_roots;
    std::vector<std::string> m_searchPaths;
    pe::test::LogCapture m_log;
};
