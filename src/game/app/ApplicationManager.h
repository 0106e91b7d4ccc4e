#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/menus/ApplicationShell.h"

#include <cstdint>
#include <string>
#include <vector>

// The application shell's singleton: reads the application description
// ("Application.plist"), preloads the application's own sprite sheets,
// detects a first install or an update by comparing the shipped description
// with the copy kept in the writable directory ("app.plist"), creates the
// service singletons in their order, and shuts the application down. The
// instance is an ApplicationManager_impl; while it exists it is the menus'
// ApplicationShell.
class ApplicationManager : public pe::Ref, public ApplicationShell {
public:
    // Creates the singleton on first call, fully initialised before it
    // returns; the global keeps one reference.
    static ApplicationManager* getInstance();

    bool isInitailzed() const override { return m_initialized; }
    virtual void setInitailzed(bool initialized) { m_initialized = initialized; }
    // Inverts the initialised flag and returns the new value.
    virtual bool toggleInitailzed();
    // The current application information ("AppInfos"); a null value when none.
    virtual const pe::Value& getAppInfo() const { return m_appInfo; }
    virtual void setAppInfo(const pe::Value& info) { m_appInfo = info; }
    // The version numbers last taken from a "VersionNo" array; during a
    // version hook, those of the previous install.
    virtual std::vector<std::int32_t> getVersionNo() const { return m_versionNo; }
    // The stored description: the writable directory followed by "app.plist".
    virtual std::string getAppInfoPath() const;
    // Compares the shipped information dictionary with the stored one,
    // adopts the newer, stores the shipped one when it is newer (or nothing
    // readable is stored), and calls the version hooks.
    virtual void loadAppInfoFile(const pe::Value& shippedInfo);
    // An update over an install whose stored description had four numbers.
    virtual void onUpdateVersionInstalled() {}
    // A first start, or an update over a description with fewer numbers.
    virtual void onNewerVersionInstalled() {}
    // Releases the services and this manager and ends the main loop.
    void exit() override;
    // Audio, random seed, application sprite sheets and the version check.
    virtual void initApp();
    // "<ShortName>. v<major>.<minor>.<patch>-<build> (<Description>)"; a
    // number missing from "VersionNo" shows as 0.
    std::string getVersionInfoText() const override;
    pe::Scene* createPlayScene() override;
    pe::Scene* createEditorScene() override;

    static constexpr const char* kApplicationFile = "Application.plist";
    static constexpr const char* kStoredInfoFile = "app.plist";

protected:
    ApplicationManager() = default;
    ~ApplicationManager() override = default;

    bool m_initialized = false;
    pe::Value m_appInfo;
    std::vector<std::int32_t> m_versionNo;
};

// The "VersionNo" numbers of an information dictionary; entries that are not
// strings are skipped, text that is not a number reads as 0. Empty when the
// key is missing or not an array.
std::vector<std::int32_t> getVersionNo(const pe::Value& info);
// The version total: the last of at most four numbers, shifted left by 12,
// 8, 4 or 0 bits for positions one to four; 0 for no numbers. With the usual
// four numbers it is the build number itself.
std::int64_t getTotalVersionNo(const std::vector<std::int32_t>& numbers);
std::int64_t getTotalVersionNo(const pe::Value& info);
// The version text of an information dictionary (see getVersionInfoText).
std::string versionInfoText(const pe::Value& info);
