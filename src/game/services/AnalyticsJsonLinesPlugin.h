#pragma once

#include "game/services/AnalyticsPlugin.h"

#include <string>

// The analytics plugin the game ships with: it sends nothing anywhere. Each
// record becomes one JSON object on its own line, appended to
// "analytics.jsonl" in the writable directory and written to the log, so what
// the game reports can be read back and tested.
//
// Records: {"type":"screen","name":...}, {"type":"event","category":...,
// "action":...,"label":...,"value":n}, {"type":"exception","description":...,
// "fatal":b}, {"type":"timing","category":...,"interval":n,"name":...,
// "label":...}, {"type":"social","network":...,"action":...,"target":...}.
class AnalyticsJsonLinesPlugin : public AnalyticsPlugin {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // Once the file reaches this size it becomes kRotatedFileName (replacing
    // the one before) and a new file is started.
    static constexpr long kMaxFileBytes = 1024 * 1024;
    static constexpr const char* kRotatedFileName = "analytics.1.jsonl";

    // Needs no configuration; init only notes that it runs offline.
    void init(const pe::ValueDictionary* configuration) override;
    void logScreen(const std::string& screenName) override;
    void logEvent(const std::string& category, const std::string& action, const std::string& label, int value) override;
    void logException(const std::string& description, bool fatal) override;
    void logTiming(const std::string& category, int interval, const std::string& name,
                   const std::string& label) override;
    void logSocial(const std::string& network, const std::string& action, const std::string& target) override;

private:
    // Appends one line with a single write on a file opened for appending, so
    // a line is either whole in the file or absent; earlier lines are never
    // touched. The file is looked up in the writable directory of the moment.
    // Only a regular file is written: a symbolic link (or anything else) in
    // its place is refused with a log line. When the last line was cut short
    // (a crash, a full disk), the record starts on a new line.
    void record(const std::string& json);
    // Opens the file for appending, rotating it first when it is full; -1
    // with a log line when it cannot be opened.
    int openForAppending(const std::string& path, const std::string& rotated);
};
