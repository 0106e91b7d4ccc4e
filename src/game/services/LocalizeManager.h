#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

// A language identifier: the "ID" of a language in the language list. No
// value has a fixed meaning.
using LANG_INFO_TYPE = std::uint32_t;

// One supported language, as the language list describes it.
struct _Lang_Info_ {
    LANG_INFO_TYPE langID = 0;
    std::string name;
    // Short language code, matched against a theme font's "Locale" list.
    std::string suffix;
    // File name of the language's string tables.
    std::string localizeFileName;
    std::string iconFileName;
};

// Turns text keys into the player's language and chooses fonts. Every text
// the player reads is asked for by key with a default (callers pass the key
// itself, so an untranslated key shows as itself).
class LocalizeManager : public pe::Ref {
public:
    // The process-wide manager: made (LocalizeManager_impl, reading fonts
    // from ThemeManager::getInstance()), kept and set up on first call.
    static LocalizeManager* getInstance();
    // Gives up the singleton's reference (the application's exit path); the
    // next getInstance makes and sets up a new manager. No-op without one.
    static void destroyInstance();

    virtual LANG_INFO_TYPE getCurrentLanguge() const;
    // The localisation folder the string tables are found below.
    virtual std::string getLocalizePath() const;
    virtual std::vector<_Lang_Info_> getLangInfos() const;
    virtual std::string getTitleFont() const = 0;
    virtual std::string getMessageFont() const = 0;
    // The platform table's text, else the common table's, else defaultText;
    // an empty entry counts as absent.
    virtual std::string getLocalizedString(const std::string& key, const std::string& defaultText) const = 0;
    // The current manager's text for `key`, the key itself when no table
    // has it: what a screen shows, so that a missing entry is visible.
    static std::string text(const std::string& key);
    // A name the label factory reads as a system font, not a font file.
    virtual std::string getSystemFont() const;
    // Changes to a listed language (storing it) and loads its tables;
    // returns the descriptor looked up for the ID.
    virtual _Lang_Info_ setCurrentLanguge(LANG_INFO_TYPE langID) = 0;
    // Looks the current language's title and message fonts up in the font
    // catalog (at the first call, that starts the catalog: fontconfig reads
    // its caches, some 3 ms), so that the frame which first draws their texts
    // does not pay for it. Start-up and the language dialog call it.
    void prepareFonts() const;

    // The first language with that ID, else the first listed one; an empty
    // descriptor with ID 0 when no language is listed.
    _Lang_Info_ getLangInfo(LANG_INFO_TYPE langID) const;
    // The language at that position; out of range means position 0; an empty
    // descriptor with ID 0 when no language is listed.
    _Lang_Info_ getLangInfoFromIndex(int index) const;

protected:
    LocalizeManager() = default;

    LANG_INFO_TYPE m_currentLanguage = 0;
    std::string m_localizePath;
    // In list order, without duplicate IDs.
    std::vector<_Lang_Info_> m_langInfos;
};
