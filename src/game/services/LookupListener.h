#pragma once

#include <string>

// Told of every theme and text lookup the services make, while one is
// installed: the lookup audit of `pelmora --audit`. In a normal run none is,
// and a lookup costs one test. The note functions forward to the installed
// listener, if any.
class LookupListener {
public:
    static LookupListener* current();
    // At most one listener is installed; null uninstalls it.
    static void install(LookupListener* listener);

    // A theme section and key looked up, and whether it found a value.
    virtual void recordTheme(const std::string& section, const std::string& key, bool found) = 0;
    // A string-table key looked up, and whether a table had it.
    virtual void recordText(const std::string& key, bool found) = 0;
    // A lookup already counted that finds nothing after all (a dictionary
    // named by a file that does not exist).
    virtual void recordThemeMiss(const std::string& section, const std::string& key) = 0;

    static void noteTheme(const std::string& section, const std::string& key, bool found);
    static void noteText(const std::string& key, bool found);
    static void noteThemeMiss(const std::string& section, const std::string& key);

protected:
    LookupListener() = default;
    ~LookupListener() = default;
};
