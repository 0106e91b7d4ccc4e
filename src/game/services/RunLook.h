#pragma once

#include <optional>
#include <string>

// The theme and language a tester asks for on the command line (`--theme`,
// `--language`): used for this run in place of the stored choice, and never
// stored. The theme and localization managers read them when they set up.
namespace RunLook {

// The ID of the shipped theme named `name`: its theme file's name without
// ".plist" ("classic", "contrast") or its ID as a number. nullopt when none
// is; `known` then lists the names ("classic", "contrast").
std::optional<int> findTheme(const std::string& name, std::string* known = nullptr);
// The ID of the language named `name`: its folder suffix ("en", "th", "es",
// "ja") or its ID as a number; as findTheme otherwise.
std::optional<int> findLanguage(const std::string& name, std::string* known = nullptr);

// The choices for this run; nullopt for the stored one.
void setTheme(std::optional<int> themeID);
void setLanguage(std::optional<int> languageID);
std::optional<int> theme();
std::optional<int> language();

} // namespace RunLook
