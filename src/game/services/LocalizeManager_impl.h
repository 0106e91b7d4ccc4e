#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/services/LocalizeManager.h"

#include <cstdint>
#include <map>
#include <string>

class ThemeManager;

// The localization manager: reads the language list once, remembers the
// chosen language in the key-value store and keeps two string tables of it,
// one for the platform and one common to all platforms.
class LocalizeManager_impl : public LocalizeManager {
public:
    static constexpr const char* kLanguageListFile = "localizes.plist";
    // Key-value store entry that remembers the chosen language.
    static constexpr const char* kCurrentLanguageKey = "CURRENT_LANG";
    // Folder below the localisation folder that holds the platform tables.
    static constexpr const char* kPlatformName = "android";

    // A new manager whose theme fonts come from `themes` (may be null: no
    // theme fonts); the caller owns its one reference.
    static LocalizeManager_impl* create(ThemeManager* themes);

    // Reads the language list and loads the tables of the stored language
    // (or of the language chosen for this run, RunLook, which is not
    // stored). getInstance runs it once.
    void setup();

    std::string getTitleFont() const override;
    std::string getMessageFont() const override;
    std::string getLocalizedString(const std::string& key, const std::string& defaultText) const override;
    _Lang_Info_ setCurrentLanguge(LANG_INFO_TYPE langID) override;

    const pe::Value& getCommonDict() const { return m_commonDict; }
    void setCommonDict(pe::Value dict) { m_commonDict = std::move(dict); }
    const pe::Value& getPlatformDict() const { return m_platformDict; }
    void setPlatformDict(pe::Value dict) { m_platformDict = std::move(dict); }
    // Fallback fonts by role, from the language list.
    const pe::Value& getFontDict() const { return m_fontDict; }
    void setFontDict(pe::Value dict) { m_fontDict = std::move(dict); }

private:
    explicit LocalizeManager_impl(ThemeManager* themes);
    ~LocalizeManager_impl() override;

    void setupLocalize();
    // setCurrentLanguge, storing the choice only when `store`.
    _Lang_Info_ selectLanguage(LANG_INFO_TYPE langID, bool store);
    static _Lang_Info_ langInfoFromDict(const pe::Value& dict);
    // Lists a language unless one with its ID is listed already.
    void addSupportLang(const _Lang_Info_& info);
    static std::string getLocalizedStringFromDict(const pe::Value& dict, const std::string& key);
    void loadPlatformTable(const _Lang_Info_& info);
    void loadCommonTable(const _Lang_Info_& info);
    std::string getFont(const std::string& role) const;
    // The theme's "Font" section when it is meant for the current language.
    pe::Value getThemeFont() const;
    bool isInLocale(const std::string& locale) const;

    pe::RefPtr<ThemeManager> m_themes;
    pe::Value m_commonDict;
    pe::Value m_platformDict;
    pe::Value m_fontDict;
    // A language's own fonts by role (the "Font" dictionary of its entry in
    // the language list), which stand before the list's fallback fonts: one
    // fallback table cannot give Latin, Thai and Japanese each their font.
    std::map<LANG_INFO_TYPE, pe::Value> m_languageFonts;
    bool m_setupDone = false;
    // Languages the loaded tables belong to; kNoLanguage before loading.
    std::int64_t m_commonLanguage = kNoLanguage;
    std::int64_t m_platformLanguage = kNoLanguage;
    std::string m_platformName = kPlatformName;

    static constexpr std::int64_t kNoLanguage = -1;
};
