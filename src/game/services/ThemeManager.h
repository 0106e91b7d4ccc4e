#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <string>
#include <vector>

// One entry of the theme list, as the theme select shows it.
struct _THEME_INFO {
    std::uint32_t themeID = 0;
    std::string name;
    // Preview image file.
    std::string screenshot;
};

// The one place the game takes its look and sound from. A theme is a
// dictionary read from a property list; screens ask for values by section path
// and key ("Game:Buttons" is the "Buttons" dictionary inside "Game"; the empty
// path is the theme itself) and never name a theme file. Lookups always read
// the current theme; with none applied they yield empty results.
class ThemeManager : public pe::Ref {
public:
    // The process-wide manager: made (ThemeManager_impl), kept and set up on
    // first call, then returned. Lives until the process ends.
    static ThemeManager* getInstance();
    // A new manager, not yet set up; the caller owns its one reference.
    static ThemeManager* create();

    virtual std::vector<_THEME_INFO> getThemesInfo() const;
    virtual std::string getThemePath() const;
    // Top-level key of the sound-effect dictionary ("SFX").
    virtual std::string getSFXSection() const;
    virtual void setSFXSection(std::string section);
    // Top-level key of the music dictionary ("BGM").
    virtual std::string getBGMSection() const;
    virtual void setBGMSection(std::string section);
    virtual int getDefaultThemeID() const;
    // Applies the theme with that ID, or the first listed theme when none has it.
    virtual void setCurrentTheme(int themeID) = 0;
    // Applies the default theme.
    virtual void loadCurrentTheme();
    // Starts reading the sprite sheets of the theme with that ID, a slice of
    // work per frame, so that applying it later does not stall a frame. One
    // theme is prefetched at a time: asking for another drops the earlier
    // one. Nothing happens for the current theme or an unknown ID.
    virtual void prefetchTheme(int themeID);
    // Whether applying that theme needs no more reading: it is the current
    // one, its prefetch has finished, or there is nothing to prefetch.
    virtual bool isThemeReady(int themeID) const;
    // Whether any listed theme has something in it: without one the game
    // has nothing to show and does not start.
    virtual bool hasUsableTheme() const;
    // Lets go of a prefetched theme that is not going to be applied.
    virtual void dropPrefetch();
    // The text at key; empty when absent or not a scalar.
    virtual std::string getValue(const std::string& path, const std::string& key) const = 0;
    // The value at key, whatever its kind; null when absent.
    virtual pe::Value getObject(const std::string& path, const std::string& key) const = 0;
    // The dictionary at key, or the dictionary in the file the key's text
    // names (through the search paths, then below the theme path); null when
    // there is neither. A file is read again on every call.
    virtual pe::Value getDict(const std::string& path, const std::string& key) const = 0;
    // Plays an effect of any top-level sound dictionary (section taken whole).
    virtual void playSFX(const std::string& section, const std::string& key) = 0;
    // Plays an effect of the current theme's preloaded SFX dictionary.
    virtual void playSFX(const std::string& key) = 0;
    // Plays looping background music from a top-level music dictionary (in
    // a page, once its file has come: BrowserPage::fetchFiles).
    virtual void playBGM(const std::string& section, const std::string& key);
    virtual void playBGM(const std::string& key);
    // Stops the music, keeping its data loaded.
    virtual void stopBGM();
    virtual void pauseBGM();
    virtual void resumeBGM();

    std::string getString(const std::string& path, const std::string& key) const;
    // Hexadecimal RRGGBBAA; transparent black when absent or unreadable.
    pe::Color4B getColor(const std::string& path, const std::string& key) const;
    // "x,y"; (0, 0) when absent or without a comma.
    pe::Vec2 getVec2(const std::string& path, const std::string& key) const;
    // The inline array at key, or null.
    pe::Value getArray(const std::string& path, const std::string& key) const;

protected:
    ThemeManager() = default;

    // Plays `file` once as an effect when it names an existing file; false
    // when it does not.
    static bool playEffectFile(const std::string& file);
    // Called by a manager that gives up its singleton reference.
    static void forgetInstance(const ThemeManager* manager);

    // The scheduler key of a play waiting for its music file.
    static constexpr const char* kMusicWaitKey = "ThemeManager.musicWait";
    void cancelMusicWait();

    std::vector<_THEME_INFO> m_themesInfo;
    std::string m_themePath;
    std::string m_sfxSection = "SFX";
    std::string m_bgmSection = "BGM";
    int m_defaultThemeID = 0;
    bool m_musicWaiting = false; // a play waits for its file (kMusicWaitKey)
};
