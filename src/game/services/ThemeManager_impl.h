#pragma once

#include "engine/base/Value.h"
#include "engine/render/SpriteSheetLoad.h"
#include "game/services/ThemeManager.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The theme manager: reads the theme list and every theme file once, applies
// one theme at a time (its sprite sheets loaded into the sprite-frame cache,
// its sound effects preloaded) and answers lookups in it.
class ThemeManager_impl : public ThemeManager {
public:
    static constexpr const char* kThemeListFile = "themes.plist";
    // Key-value store entry that remembers the theme last applied.
    static constexpr const char* kCurrentThemeKey = "CURRENT_THEME";

    // A new, empty manager; the caller owns its one reference.
    static ThemeManager_impl* create();

    // Reads the theme list and the theme files, then applies the stored
    // theme (the theme chosen for this run, RunLook, without storing it; the
    // default when none was chosen). getInstance runs it once; a missing or
    // malformed list leaves the manager without themes.
    void setup();

    // Applying a theme unloads the sheets and effects of the theme applied
    // before, even when it is the same one, and stores the ID applied. What
    // a prefetch of it has read is used, and what it has not yet read is
    // read now.
    void setCurrentTheme(int themeID) override;
    void prefetchTheme(int themeID) override;
    bool isThemeReady(int themeID) const override;
    bool hasUsableTheme() const override;
    void dropPrefetch() override;
    std::string getValue(const std::string& path, const std::string& key) const override;
    pe::Value getObject(const std::string& path, const std::string& key) const override;
    pe::Value getDict(const std::string& path, const std::string& key) const override;
    void playSFX(const std::string& section, const std::string& key) override;
    void playSFX(const std::string& key) override;

    // Orderly teardown: the current theme's sheets and effects are unloaded,
    // the theme dictionaries dropped, and the caller's reference given up
    // (the singleton's, when called on it; getInstance then makes a new one).
    // Hides pe::Ref::release on purpose; hold the manager as a ThemeManager
    // (RefPtr<ThemeManager>) so that ordinary releases stay ordinary.
    void release();
    // Lists a theme: its descriptor from "ID", "Name" and "Screenshot", and
    // the dictionary itself.
    void addThemeDict(const pe::Value& themeDict);

private:
    ThemeManager_impl() = default;
    // setCurrentTheme without storing: the ID applied, nullopt without themes.
    std::optional<int> applyTheme(int themeID);
    ~ThemeManager_impl() override;

    // The dictionary reached from `dictionary` by the ":"-separated path;
    // components that are absent or not dictionaries are skipped.
    static const pe::Value& getSectionDict(const pe::Value& dictionary, const std::string& path);
    // The value at key below path in the current theme (null when absent),
    // counted by the lookup audit.
    const pe::Value& lookUp(const std::string& path, const std::string& key) const;
    // Whether every component of path names a dictionary.
    static bool pathResolves(const pe::Value& dictionary, const std::string& path);
    const pe::Value* currentTheme() const;
    // The index of the theme with that ID, or kNoTheme.
    std::size_t indexOfTheme(int themeID) const;
    // One slice of the prefetch's work; called once a frame while it lasts.
    void prefetchSlice();
    void unloadTexture();
    // Adds the current theme's sheets, taking what `prefetched` has read.
    void loadingTexture(std::vector<std::unique_ptr<pe::SpriteSheetLoad>> prefetched);
    void preloadSFX();
    void unloadSFX();

    std::vector<pe::Value> m_themeDicts;
    // Index into m_themeDicts; kNoTheme until a theme is applied.
    std::size_t m_currentTheme = kNoTheme;
    // The current theme's effects, as preloaded; null when none are.
    pe::Value m_sfxDict;
    // Effects played from other sound sections; the audio engine keeps them
    // loaded after playing, so they are unloaded with the theme.
    std::set<std::string> m_sectionEffects;
    // The theme being prefetched (kNoTheme: none) and its sheets' loads.
    std::size_t m_prefetchTheme = kNoTheme;
    std::vector<std::unique_ptr<pe::SpriteSheetLoad>> m_prefetchSheets;

    static constexpr std::size_t kNoTheme = static_cast<std::size_t>(-1);
};
