/*
 * Reads the language list, picks the current language and answers text and font lookups for it.
 * Setup fills the list first, then selects a language, which loads a platform table and a common
 * table. Text lookups try the platform table before the common one; font lookups try the theme,
 * then the language's own fonts, then the list's fallback fonts. Both tables are tagged with the
 * language they were loaded for, so selecting the same language again normally reads no file.
 */
#include "game/services/LocalizeManager_impl.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/StageUtils.h"
#include "game/data/StandardUtils.h"
#include "game/services/LookupListener.h"
#include "game/services/RunLook.h"
#include "game/services/ServiceFiles.h"
#include "game/services/ThemeManager.h"

#include <vector>

namespace {
constexpr const char* kOwner = "LocalizeManager";
constexpr const char* kAllLocales = "all";
} // namespace

LocalizeManager_impl* LocalizeManager_impl::create(ThemeManager* themes)
{
    return new LocalizeManager_impl(themes);
}

LocalizeManager_impl::LocalizeManager_impl(ThemeManager* themes) : m_themes(themes)
{
}

LocalizeManager_impl::~LocalizeManager_impl() = default;

void LocalizeManager_impl::setup()
{
    const pe::Value list = ServiceFiles::readDictionary(kLanguageListFile, kOwner);
    const pe::Value& fonts = list["Font"];
    setFontDict(fonts.isDictionary() ? fonts : pe::Value());
    m_localizePath = list["Path"].asText();
    for (const pe::Value& entry : list["Localizes"].asArray()) {
        if (entry.isDictionary()) {
            const _Lang_Info_ info = langInfoFromDict(entry);
            // For a repeated ID the first font dictionary found is kept and later ones are
            // ignored.
            if (entry["Font"].isDictionary() && !m_languageFonts.count(info.langID)) {
                m_languageFonts[info.langID] = entry["Font"];
            }
            addSupportLang(info);
        }
    }
    if (m_langInfos.empty()) {
        pe::log("%s: %s lists no languages; texts fall back to their defaults", kOwner, kLanguageListFile);
    }
    // Must come after the loop: selecting a language searches m_langInfos and builds table paths
    // from m_localizePath.
    setupLocalize();
}

void LocalizeManager_impl::setupLocalize()
{
    if (m_setupDone) {
        return;
    }
    // A language chosen for this run is selected without storing it, so the player's stored choice
    // is still there at the next start.
    if (const std::optional<int> forRun = RunLook::language()) {
        selectLanguage(static_cast<LANG_INFO_TYPE>(*forRun), false);
    } else {
        // An absent entry reads as 0, which is also the initial m_currentLanguage. In that case
        // nothing is switched or stored, but the tables are still loaded.
        const int stored = pe::KeyValueStore::getInstance().getIntegerForKey(kCurrentLanguageKey, 0);
        setCurrentLanguge(static_cast<LANG_INFO_TYPE>(stored));
    }
    m_setupDone = true;
}

_Lang_Info_ LocalizeManager_impl::langInfoFromDict(const pe::Value& dict)
{
    _Lang_Info_ info;
    info.langID = StageUtils::uintFromString(dict["ID"].asText());
    info.name = dict["Name"].asText();
    info.suffix = dict["Suffix"].asText();
    info.iconFileName = dict["IconFileName"].asText();
    info.localizeFileName = dict["LocalizeFileName"].asText();
    return info;
}

void LocalizeManager_impl::addSupportLang(const _Lang_Info_& info)
{
    for (const _Lang_Info_& listed : m_langInfos) {
        if (listed.langID == info.langID) {
            pe::log("%s: language ID %u listed twice; the first entry is kept", kOwner, info.langID);
            return;
        }
    }
    m_langInfos.push_back(info);
}

_Lang_Info_ LocalizeManager_impl::setCurrentLanguge(LANG_INFO_TYPE langID)
{
    return selectLanguage(langID, true);
}

_Lang_Info_ LocalizeManager_impl::selectLanguage(LANG_INFO_TYPE langID, bool store)
{
    const _Lang_Info_ info = getLangInfo(langID);
    // getLangInfo falls back to the first listed language, so comparing the IDs detects an
    // unlisted request. With languages 1 and 2 listed and 2 current, asking for 7 returns the
    // descriptor of 1, stores nothing and leaves 2 current with its tables.
    if (langID != m_currentLanguage && info.langID == langID) {
        if (store)
            pe::KeyValueStore::getInstance().setIntegerForKey(kCurrentLanguageKey, static_cast<int>(langID));
        m_currentLanguage = langID;
    }
    // The tables always follow the current language, so that the texts never
    // disagree with the language the menus show as chosen; an unlisted
    // current language reads the first listed language's tables.
    const _Lang_Info_ tables = getLangInfo(m_currentLanguage);
    // The language tags are 64-bit and start at -1, which no 32-bit unsigned ID can equal, so the
    // first selection loads both tables. A null platform table is looked for again on each
    // selection, even when the language is unchanged.
    if (m_platformDict.isNull() || m_platformLanguage != m_currentLanguage) {
        loadPlatformTable(tables);
    }
    if (m_commonDict.isNull() || m_commonLanguage != m_currentLanguage) {
        loadCommonTable(tables);
    }
    return info;
}

void LocalizeManager_impl::loadPlatformTable(const _Lang_Info_& info)
{
    const std::string path =
        ServiceFiles::joinPath(ServiceFiles::joinPath(m_localizePath, m_platformName), info.localizeFileName);
    // Said only where the program runs on that platform: elsewhere the table
    // still comes from its folder (its texts are the game's), but a line
    // naming a platform the program is not on misleads whoever reads the log.
#ifdef __ANDROID__
    pe::log("Platform <%s> Localize form %s ", m_platformName.c_str(), path.c_str());
#endif
    pe::Value table;
    // The platform table is optional. Checking for the file first keeps readDictionary from
    // logging a missing one, and the table then stays null.
    if (!info.localizeFileName.empty() && pe::FileUtils::getInstance().isFileExist(path)) {
        // A table that cannot be read is dropped rather than kept from the
        // language before.
        table = ServiceFiles::readDictionary(path, kOwner);
    }
    setPlatformDict(std::move(table));
    m_platformLanguage = m_currentLanguage;
}

void LocalizeManager_impl::loadCommonTable(const _Lang_Info_& info)
{
    const std::string path = ServiceFiles::joinPath(m_localizePath, info.localizeFileName);
    pe::log("Common Localize form %s ", path.c_str());
    pe::Value table;
    if (!info.localizeFileName.empty()) {
        table = ServiceFiles::readDictionary(path, kOwner);
    }
    // An empty dictionary stands in for a table that could not be read. A null one would make
    // selectLanguage read the file again on each selection of the same language.
    setCommonDict(table.isNull() ? pe::Value(pe::ValueDictionary()) : std::move(table));
    m_commonLanguage = m_currentLanguage;
}

std::string LocalizeManager_impl::getLocalizedStringFromDict(const pe::Value& dict, const std::string& key)
{
    return dict[key].asText();
}

std::string LocalizeManager_impl::getLocalizedString(const std::string& key, const std::string& defaultText) const
{
    // The order gives platform texts precedence over common ones. Each call reports to the
    // listener exactly once, under the key asked for: found at the first non-empty text, or not
    // found after both tables have failed.
    for (const pe::Value* table : {&m_platformDict, &m_commonDict}) {
        std::string text = getLocalizedStringFromDict(*table, key);
        if (!text.empty()) {
            LookupListener::noteText(key, true);
            return text;
        }
    }
    LookupListener::noteText(key, false);
    return defaultText;
}

std::string LocalizeManager_impl::getTitleFont() const
{
    return getFont("Title");
}

std::string LocalizeManager_impl::getMessageFont() const
{
    return getFont("Message");
}

std::string LocalizeManager_impl::getFont(const std::string& role) const
{
    const pe::Value themeFonts = getThemeFont();
    if (!themeFonts.isNull()) {
        // Once a theme's font section applies, it decides alone: its entry for the role is
        // returned even when empty, without trying the fonts below.
        return themeFonts[role].asText();
    }
    // The ID goes through getLangInfo so that an unlisted current language uses the first listed
    // language's fonts, matching the tables loaded for it.
    const auto own = m_languageFonts.find(getLangInfo(m_currentLanguage).langID);
    if (own != m_languageFonts.end() && !own->second[role].asText().empty()) {
        return own->second[role].asText();
    }
    return m_fontDict[role].asText();
}

pe::Value LocalizeManager_impl::getThemeFont() const
{
    pe::Value themeFonts = m_themes ? m_themes->getDict("", "Font") : pe::Value();
    // A section whose locale list leaves out the current language is treated like a missing one,
    // which lets getFont go on to the language's fonts.
    if (themeFonts.isNull() || !isInLocale(themeFonts["Locale"].asText())) {
        return {};
    }
    return themeFonts;
}

bool LocalizeManager_impl::isInLocale(const std::string& locale) const
{
    if (locale.empty() || locale == kAllLocales) {
        return true;
    }
    std::vector<std::string> suffixes;
    StandardUtils::split(locale, ',', suffixes);
    const std::string suffix = getLangInfo(m_currentLanguage).suffix;
    for (const std::string& candidate : suffixes) {
        // Suffixes must match exactly: a list of "en,th" accepts the suffix "th" but not "t" or
        // "TH".
        if (candidate == suffix) {
            return true;
        }
    }
    return false;
}
