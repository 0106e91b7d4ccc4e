/*
 * Holds the process-wide localisation manager and answers the questions that need only the
 * language list. The first getInstance call creates a LocalizeManager_impl and runs its setup,
 * which fills the list, the path and the current language that the getters here read. Before setup
 * has run the list is empty and the descriptor lookups return an empty descriptor.
 */
#include "game/services/LocalizeManager.h"

#include "game/services/LocalizeManager_impl.h"
#include "game/services/ThemeManager.h"

#include "engine/render/FontResolver.h"

namespace {
// Holds the singleton's one reference.
LocalizeManager* s_LocalizeManager = nullptr;

constexpr const char* kSystemFontPrefix = "system:";
constexpr const char* kSystemFontName = "Tahoma";
} // namespace

std::string LocalizeManager::text(const std::string& key)
{
    return getInstance()->getLocalizedString(key, key);
}

LocalizeManager* LocalizeManager::getInstance()
{
    if (!s_LocalizeManager) {
        LocalizeManager_impl* manager = LocalizeManager_impl::create(ThemeManager::getInstance());
        // The pointer is stored before setup runs, so a getInstance call made during setup finds
        // this manager instead of creating a second one.
        s_LocalizeManager = manager;
        manager->setup();
    }
    return s_LocalizeManager;
}

void LocalizeManager::destroyInstance()
{
    LocalizeManager* manager = s_LocalizeManager;
    // Cleared before the release, so the static never points at a manager that is being destroyed.
    s_LocalizeManager = nullptr;
    if (manager) {
        manager->release();
    }
}

LANG_INFO_TYPE LocalizeManager::getCurrentLanguge() const
{
    return m_currentLanguage;
}

std::string LocalizeManager::getLocalizePath() const
{
    return m_localizePath;
}

std::vector<_Lang_Info_> LocalizeManager::getLangInfos() const
{
    return m_langInfos;
}

std::string LocalizeManager::getSystemFont() const
{
    return std::string(kSystemFontPrefix) + kSystemFontName;
}

_Lang_Info_ LocalizeManager::getLangInfo(LANG_INFO_TYPE langID) const
{
    for (const _Lang_Info_& info : m_langInfos) {
        if (info.langID == langID) {
            return info;
        }
    }
    return m_langInfos.empty() ? _Lang_Info_() : m_langInfos.front();
}

_Lang_Info_ LocalizeManager::getLangInfoFromIndex(int index) const
{
    if (m_langInfos.empty()) {
        return {};
    }
    // With three languages, index 2 gives the last one, while 3 and -1 both give position 0.
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < m_langInfos.size();
    return m_langInfos[inRange ? static_cast<std::size_t>(index) : 0];
}

void LocalizeManager::prepareFonts() const
{
    // A label's font name is the one the tables give ("system:Family" or a
    // font file), so these are the lookups its first drawing makes.
    for (const std::string& font : {getTitleFont(), getMessageFont()})
        (void)pe::FontResolver::getInstance().resolve(font, std::string_view());
}
