#pragma once

#include "game/services/LookupListener.h"

#include <cstddef>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Counts the theme and text lookups the game makes and remembers every one
// that finds nothing, labelled with the theme and language in force. Off
// unless enabled (by `pelmora --audit`); a disabled recorder costs one test
// per lookup: the services tell it through the LookupListener it installs
// while enabled.
class LookupAudit : public LookupListener {
public:
    struct Miss {
        // "theme" (a theme section and key) or "text" (a string-table key).
        std::string kind;
        std::string section;
        std::string key;
        std::string theme;
        std::string language;

        bool operator<(const Miss& other) const
        {
            return std::tie(kind, section, key, theme, language)
                   < std::tie(other.kind, other.section, other.key, other.theme, other.language);
        }
    };

    static LookupAudit& getInstance();

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The theme and language names that label the misses from now on.
    void setContext(std::string theme, std::string language);

    void recordTheme(const std::string& section, const std::string& key, bool found) override;
    void recordText(const std::string& key, bool found) override;
    void recordThemeMiss(const std::string& section, const std::string& key) override;

    std::size_t lookupCount() const { return m_lookups; }
    // Each miss once, sorted.
    std::vector<Miss> misses() const { return {m_misses.begin(), m_misses.end()}; }
    // One line a miss, then "audit: N lookups, M missing".
    std::string report() const;
    void reset();

private:
    LookupAudit() = default;
    void record(const char* kind, const std::string& section, const std::string& key, bool found);

    bool m_enabled = false;
    std::string m_theme;
    std::string m_language;
    std::size_t m_lookups = 0;
    std::set<Miss> m_misses;
};
