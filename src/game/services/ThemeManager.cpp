/*
 * Keeps the process-wide theme manager and supplies the part of it that does not depend on how
 * themes are stored: plain accessors, background music and typed reads. getString, getColor,
 * getVec2 and getArray go through the virtual getValue or getObject, so a subclass decides where
 * values come from. playBGM finds its file through getDict and, while a browser page is still
 * fetching it, repeats itself through the scheduler; m_musicWaiting and cancelMusicWait keep at
 * most one such wait alive. getInstance builds and sets up the manager, and forgetInstance clears
 * the pointer again.
 */
#include "game/services/ThemeManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/BrowserPage.h"
#include "engine/scene/Director.h"
#include "game/data/StageUtils.h"
#include "game/services/LookupListener.h"
#include "game/services/ThemeManager_impl.h"

namespace {
// Holds the singleton's one reference.
ThemeManager* s_ThemeManager = nullptr;
} // namespace

ThemeManager* ThemeManager::getInstance()
{
    if (!s_ThemeManager) {
        ThemeManager_impl* manager = ThemeManager_impl::create();
        s_ThemeManager = manager;
        // The pointer is stored before setup runs, so a getInstance call made during setup gets
        // this manager instead of building a second one.
        manager->setup();
    }
    return s_ThemeManager;
}

void ThemeManager::forgetInstance(const ThemeManager* manager)
{
    // A manager made with create() is not the singleton; giving it up must leave the pointer
    // alone.
    if (s_ThemeManager == manager) {
        s_ThemeManager = nullptr;
    }
}

ThemeManager* ThemeManager::create()
{
    return ThemeManager_impl::create();
}

std::vector<_THEME_INFO> ThemeManager::getThemesInfo() const
{
    return m_themesInfo;
}

std::string ThemeManager::getThemePath() const
{
    return m_themePath;
}

std::string ThemeManager::getSFXSection() const
{
    return m_sfxSection;
}

void ThemeManager::setSFXSection(std::string section)
{
    m_sfxSection = std::move(section);
}

std::string ThemeManager::getBGMSection() const
{
    return m_bgmSection;
}

void ThemeManager::setBGMSection(std::string section)
{
    m_bgmSection = std::move(section);
}

int ThemeManager::getDefaultThemeID() const
{
    return m_defaultThemeID;
}

void ThemeManager::loadCurrentTheme()
{
    setCurrentTheme(m_defaultThemeID);
}

void ThemeManager::prefetchTheme(int /*themeID*/)
{
}

bool ThemeManager::hasUsableTheme() const
{
    return !m_themesInfo.empty();
}

bool ThemeManager::isThemeReady(int /*themeID*/) const
{
    return true;
}

void ThemeManager::dropPrefetch()
{
}

void ThemeManager::playBGM(const std::string& section, const std::string& key)
{
    const pe::Value music = getDict("", section);
    if (!music.isNull()) {
        // An absent section is not noted here, because getDict's own lookup has already counted
        // that miss.
        LookupListener::noteTheme(section, key, music[key].isScalar());
    }
    const std::string& file = music[key].asText();
    // Any later call takes the place of a play still waiting for its file.
    cancelMusicWait();
    // A page fetches the music when it is first played: until it is here,
    // it is asked for again every frame.
    if (!file.empty() && pe::BrowserPage::fetchFiles(file) == pe::BrowserPage::Files::Fetching) {
        m_musicWaiting = true;
        pe::Director::getInstance()->getScheduler().schedule([this, section, key](float) { playBGM(section, key); },
                                                             this, 0.0f, false, kMusicWaitKey);
        return;
    }
    // With no such file nothing is started, and nothing here stops music that is already playing.
    if (!file.empty() && pe::FileUtils::getInstance().isFileExist(file)) {
        pe::AudioEngine::getInstance()->playBackgroundMusic(file, true);
    }
}

void ThemeManager::playBGM(const std::string& key)
{
    playBGM(m_bgmSection, key);
}

void ThemeManager::cancelMusicWait()
{
    if (!m_musicWaiting)
        return;
    m_musicWaiting = false;
    pe::Director::getInstance()->getScheduler().unschedule(kMusicWaitKey, this);
}

void ThemeManager::stopBGM()
{
    // Without this, a play still waiting for its file would start music on a later frame, after
    // the stop.
    cancelMusicWait();
    pe::AudioEngine::getInstance()->stopBackgroundMusic(false);
}

void ThemeManager::pauseBGM()
{
    pe::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void ThemeManager::resumeBGM()
{
    pe::AudioEngine::getInstance()->resumeBackgroundMusic();
}

std::string ThemeManager::getString(const std::string& path, const std::string& key) const
{
    return getValue(path, key);
}

pe::Color4B ThemeManager::getColor(const std::string& path, const std::string& key) const
{
    // In RRGGBBAA order, "FF800040" is red 255, green 128, blue 0 and alpha 64.
    return StageUtils::Color4BFromHexString(getString(path, key));
}

pe::Vec2 ThemeManager::getVec2(const std::string& path, const std::string& key) const
{
    return StageUtils::vec2FromString(getString(path, key));
}

pe::Value ThemeManager::getArray(const std::string& path, const std::string& key) const
{
    pe::Value object = getObject(path, key);
    // Unlike getDict, this does not follow text as a file name: a value of another kind gives
    // null.
    return object.isArray() ? object : pe::Value();
}

bool ThemeManager::playEffectFile(const std::string& file)
{
    constexpr float kPitch = 1.0f;
    constexpr float kPan = 0.0f;
    constexpr float kGain = 1.0f;
    if (file.empty() || !pe::FileUtils::getInstance().isFileExist(file)) {
        return false;
    }
    pe::AudioEngine::getInstance()->playEffect(file, false, kPitch, kPan, kGain);
    return true;
}
