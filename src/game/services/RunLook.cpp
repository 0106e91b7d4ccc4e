/*
 * Resolves theme and language names to IDs by reading the shipped lists, and holds the choices
 * made for this run. The find functions only look up; a result takes effect once it is passed to
 * the matching setter, and the managers read it from there. LocalizeManager_impl reads the
 * language once, during its setup, so that choice has to be set before the manager is first used.
 */
#include "game/services/RunLook.h"

#include "game/data/StageUtils.h"
#include "game/services/LocalizeManager_impl.h"
#include "game/services/ServiceFiles.h"
#include "game/services/ThemeManager_impl.h"

#include <cctype>
#include <utility>
#include <vector>

namespace {

constexpr const char* kOwner = "RunLook";

struct Named {
    std::string name;
    int id = 0;
};

// A whole number written alone ("2"), as the IDs of the lists are.
std::optional<int> wholeNumber(const std::string& text)
{
    // Nine digits at most keep std::stoi within a 32-bit int: 999999999 fits, while a ten-digit
    // number might not and would throw.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    return std::stoi(text);
}

// Returns the first entry in list order that matches by name or by number. `known` is written only
// on failure, in the form "en (1), th (2)"; after a match it keeps its old content.
std::optional<int> find(const std::vector<Named>& entries, const std::string& name, std::string* known)
{
    const std::optional<int> number = wholeNumber(name);
    for (const Named& entry : entries)
        if (entry.name == name || (number && *number == entry.id))
            return entry.id;
    if (known) {
        known->clear();
        for (const Named& entry : entries)
            *known += (known->empty() ? "" : ", ") + entry.name + " (" + std::to_string(entry.id) + ")";
    }
    return std::nullopt;
}

// The static sits inside the function, so it is initialised on first use whatever the order in
// which other static objects are built.
std::optional<int>& themeChoice()
{
    static std::optional<int> choice;
    return choice;
}

std::optional<int>& languageChoice()
{
    static std::optional<int> choice;
    return choice;
}

} // namespace

namespace RunLook {

std::optional<int> findTheme(const std::string& name, std::string* known)
{
    const pe::Value list = ServiceFiles::readDictionary(ThemeManager_impl::kThemeListFile, kOwner);
    const std::string folder = list["Path"].asText();
    std::vector<Named> themes;
    for (const pe::Value& entry : list["Themes"].asArray()) {
        std::string file = entry["ThemeFileName"].asText();
        const pe::Value theme = ServiceFiles::readDictionary(ServiceFiles::joinPath(folder, file), kOwner);
        // The ID is inside the theme's own file, so a theme that cannot be read can neither be
        // matched nor appear in `known`.
        if (theme.isNull())
            continue;
        constexpr std::string_view kSuffix = ".plist";
        // The strict size test keeps a file called just ".plist" from ending up with an empty
        // name; "classic.plist" loses its last six characters and becomes "classic".
        if (file.size() > kSuffix.size() && file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
            file.resize(file.size() - kSuffix.size());
        themes.push_back({file, StageUtils::intFromString(theme["ID"].asText())});
    }
    return find(themes, name, known);
}

std::optional<int> findLanguage(const std::string& name, std::string* known)
{
    const pe::Value list = ServiceFiles::readDictionary(LocalizeManager_impl::kLanguageListFile, kOwner);
    std::vector<Named> languages;
    for (const pe::Value& entry : list["Localizes"].asArray())
        if (entry.isDictionary())
            languages.push_back({entry["Suffix"].asText(), StageUtils::intFromString(entry["ID"].asText())});
    return find(languages, name, known);
}

void setTheme(std::optional<int> themeID)
{
    themeChoice() = themeID;
}

void setLanguage(std::optional<int> languageID)
{
    languageChoice() = languageID;
}

std::optional<int> theme()
{
    return themeChoice();
}

std::optional<int> language()
{
    return languageChoice();
}

} // namespace RunLook
