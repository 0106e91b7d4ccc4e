/*
 * Keeps a lookup counter and a set of misses, both fed through the listener calls while the
 * recorder is enabled. A miss is stamped with the context in force at that moment, so setContext
 * has to run before the lookups it should label. The same key missing under two themes therefore
 * counts as two misses.
 */
#include "game/drive/LookupAudit.h"

LookupAudit& LookupAudit::getInstance()
{
    static LookupAudit audit;
    return audit;
}

void LookupAudit::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Disabling uninstalls only this recorder; a different listener installed since then stays in
    // place.
    if (enabled)
        install(this);
    else if (current() == this)
        install(nullptr);
}

void LookupAudit::setContext(std::string theme, std::string language)
{
    m_theme = std::move(theme);
    m_language = std::move(language);
}

void LookupAudit::recordTheme(const std::string& section, const std::string& key, bool found)
{
    record("theme", section, key, found);
}

void LookupAudit::recordText(const std::string& key, bool found)
{
    record("text", std::string(), key, found);
}

// Stores a miss without raising m_lookups, unlike recordTheme.
void LookupAudit::recordThemeMiss(const std::string& section, const std::string& key)
{
    if (m_enabled)
        m_misses.insert({"theme", section, key, m_theme, m_language});
}

void LookupAudit::record(const char* kind, const std::string& section, const std::string& key, bool found)
{
    if (!m_enabled)
        return;
    ++m_lookups;
    if (!found)
        m_misses.insert({kind, section, key, m_theme, m_language});
}

std::string LookupAudit::report() const
{
    std::string text;
    for (const Miss& miss : m_misses) {
        text += "audit: missing " + miss.kind + " ";
        if (miss.kind == "theme")
            text += "\"" + miss.section + "\" ";
        text += "\"" + miss.key + "\" (theme \"" + miss.theme + "\", language \"" + miss.language + "\")\n";
    }
    text += "audit: " + std::to_string(m_lookups) + " lookups, " + std::to_string(m_misses.size()) + " missing\n";
    return text;
}

void LookupAudit::reset()
{
    m_lookups = 0;
    m_misses.clear();
}
