#include "game/app/ApplicationManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/app/ApplicationManager_impl.h"
#include "game/control/DailyProgress.h"
#include "game/control/GameController.h"
#include "game/control/Progress.h"
#include "game/editor/EditorScene.h"
#include "game/game/PlayScene.h"
#include "game/menus/SoundSwitch.h"
#include "game/model/rules/DailyPuzzle.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ReducedMotion.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/types.h>

namespace {

// The one application manager; holds one reference.
ApplicationManager* theApp = nullptr;

// Bits the last version number is shifted by, by its position.
constexpr std::array<int, 4> kVersionShift = {12, 8, 4, 0};
// "VersionNo" holds major, minor, patch and build.
constexpr std::size_t kVersionNumbers = 4;

bool isDecimalInteger(const std::string& text)
{
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > first
           && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(),
                          [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// A stored description can only be compared when "VersionNo" is a list of
// numbers; of any other shape nothing can be said about the install before.
bool hasVersionNumbers(const pe::Value& info)
{
    const pe::Value& list = info["VersionNo"];
    return list.isArray() && !list.asArray().empty()
           && std::all_of(list.asArray().begin(), list.asArray().end(),
                          [](const pe::Value& entry) { return entry.isString() && isDecimalInteger(entry.asText()); });
}

} // namespace

std::vector<std::int32_t> getVersionNo(const pe::Value& info)
{
    std::vector<std::int32_t> numbers;
    const pe::Value& list = info["VersionNo"];
    if (!list.isArray())
        return numbers;
    for (const pe::Value& entry : list.asArray()) {
        if (entry.isString())
            numbers.push_back(static_cast<std::int32_t>(std::atoi(entry.asText().c_str())));
    }
    return numbers;
}

std::int64_t getTotalVersionNo(const std::vector<std::int32_t>& numbers)
{
    if (numbers.empty())
        return 0;
    const std::size_t last = std::min(numbers.size(), kVersionShift.size()) - 1;
    return static_cast<std::int64_t>(numbers[last]) << kVersionShift[last];
}

std::int64_t getTotalVersionNo(const pe::Value& info)
{
    return getTotalVersionNo(getVersionNo(info));
}

ApplicationManager* ApplicationManager::getInstance()
{
    if (!theApp) {
        // Stored before initApp runs, so that anything initApp reaches that
        // asks for the manager finds this one instead of making a second.
        theApp = new ApplicationManager_impl();
        install(theApp);
        theApp->initApp();
    }
    return theApp;
}

bool ApplicationManager::toggleInitailzed()
{
    m_initialized = !m_initialized;
    return m_initialized;
}

std::string ApplicationManager::getAppInfoPath() const
{
    return pe::FileUtils::getInstance().getWritablePath() + kStoredInfoFile;
}

void ApplicationManager::loadAppInfoFile(const pe::Value& shippedInfo)
{
    const std::string path = getAppInfoPath();
    pe::FileUtils& files = pe::FileUtils::getInstance();
    if (!files.isFileExist(path)) {
        if (Progress::isStored()) {
            // Lost, or removed by hand: the progress beside it says this is
            // no first start, and a first install would reset it.
            pe::log("%s is missing but progress is stored; keeping the progress and storing the shipped "
                    "description",
                    path.c_str());
        } else {
            onNewerVersionInstalled();
        }
    } else {
        const pe::Value stored = pe::PlistReader::readFile(path);
        if (!stored.isDictionary()) {
            // Replaced by the shipped description below; neither hook runs,
            // since nothing can be said about the version installed before.
            pe::log("Error: %s is not a readable description; replacing it", path.c_str());
        } else if (!hasVersionNumbers(stored)) {
            pe::log("Error: %s has no \"VersionNo\" list of numbers; replacing it", path.c_str());
        } else if (getTotalVersionNo(shippedInfo) <= getTotalVersionNo(stored)) {
            setAppInfo(stored);
            return;
        } else {
            m_versionNo = ::getVersionNo(stored);
            if (m_versionNo.size() < kVersionNumbers)
                onNewerVersionInstalled();
            else
                onUpdateVersionInstalled();
        }
    }
    setAppInfo(shippedInfo);
    m_versionNo = ::getVersionNo(shippedInfo);
    if (!pe::PlistWriter::saveFile(shippedInfo, path))
        pe::log("Error: cannot store the application description at %s", path.c_str());
}

void ApplicationManager::exit()
{
    LocalizeManager::destroyInstance();
    pe::AudioEngine::end();
    // Dropping the global's reference may delete this object: nothing of it
    // is touched afterwards.
    ApplicationManager* self = theApp;
    theApp = nullptr;
    install(nullptr);
    if (self)
        self->release();
    pe::Director::getInstance()->end();
}

void ApplicationManager::initApp()
{
    pe::AudioEngine::getInstance();
    // The player's sound and motion switches (the main menu's option menu)
    // hold across starts.
    SoundSwitch::apply();
    ReducedMotion::apply();
    // --seed makes a run repeatable: same flags, same pictures, same trace.
    const pe::Application* application = pe::Application::getInstance();
    if (application && application->getOptions().seed)
        srand48(*application->getOptions().seed);
    else
        srand48(static_cast<long>(std::time(nullptr)));
    // --today fixes the daily puzzles' calendar day (the demo, golden pictures).
    if (application && application->getOptions().today) {
        const pe::RunOptions::Date date = *application->getOptions().today;
        DailyProgress::setToday(levels::DailyPuzzle::dayNumber({date.year, date.month, date.day}));
    }

    const pe::Value description = pe::PlistReader::readFile(kApplicationFile);
    if (!description.isDictionary()) {
        pe::log("Error: %s %s; no application sheets and no version check", kApplicationFile,
                description.isNull() ? "cannot be read" : "holds no dictionary");
        return;
    }
    for (const pe::Value& texture : description["Textures"].asArray()) {
        if (!texture.isString())
            continue;
        // A sheet is its frame list "<name>.plist" beside its texture "<name>.png".
        const std::string plist = texture.asText() + ".plist";
        const std::string png = texture.asText() + ".png";
        pe::log("loading %s : %s", plist.c_str(), png.c_str());
        if (pe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist, png))
            pe::log("done %s : %s", plist.c_str(), png.c_str());
        else
            pe::log("Error: %s : %s did not load; its sprites will be missing", plist.c_str(), png.c_str());
    }
    const pe::Value& info = description["AppInfos"];
    if (!info.isDictionary()) {
        pe::log("Error: %s has no \"AppInfos\" dictionary; the version is unknown", kApplicationFile);
        return;
    }
    loadAppInfoFile(info);
}

pe::Scene* ApplicationManager::createPlayScene()
{
    return PlayScene::create();
}

pe::Scene* ApplicationManager::createEditorScene()
{
    return EditorScene::createScene();
}

std::string ApplicationManager::getVersionInfoText() const
{
    return versionInfoText(m_appInfo);
}

std::string versionInfoText(const pe::Value& info)
{
    std::vector<std::int32_t> numbers = getVersionNo(info);
    numbers.resize(kVersionNumbers, 0);
    const auto format = [&](char* out, std::size_t size) {
        return std::snprintf(out, size, "%s. v%zd.%zd.%zd-%zd (%s)", info["ShortName"].asText().c_str(),
                             static_cast<ssize_t>(numbers[0]), static_cast<ssize_t>(numbers[1]),
                             static_cast<ssize_t>(numbers[2]), static_cast<ssize_t>(numbers[3]),
                             info["Description"].asText().c_str());
    };
    // The texts come from a file: measure first, so that no length cuts them.
    std::string text(static_cast<std::size_t>(std::max(format(nullptr, 0), 0)), '\0');
    format(text.data(), text.size() + 1);
    return text;
}
