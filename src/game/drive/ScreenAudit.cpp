#include "game/drive/ScreenAudit.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/drive/LookupAudit.h"
#include "game/drive/SceneRegistry.h"
#include "game/menus/ApplicationShell.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

ScreenAudit::ScreenAudit(std::function<pe::Scene*()> startScreen) : m_startScreen(std::move(startScreen))
{
}

ScreenAudit::~ScreenAudit()
{
    if (m_started)
        pe::Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

void ScreenAudit::start()
{
    LookupAudit::getInstance().setEnabled(true);
    LookupAudit::getInstance().setContext("(start-up)", "(start-up)");
    pe::Director::getInstance()->getScheduler().scheduleUpdate([this](float dt) { step(dt); }, this, 0, false);
    m_started = true;
}

std::string ScreenAudit::makeScratchFolder()
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "pelmora-audit-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern + "/";
}

int ScreenAudit::finish(int runStatus, const std::string& scratchFolder)
{
    const LookupAudit& audit = LookupAudit::getInstance();
    std::fputs(audit.report().c_str(), stdout);
    std::fflush(stdout);
    if (!scratchFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratchFolder, ignored);
    }
    if (runStatus != 0)
        return runStatus;
    return audit.misses().empty() ? 0 : 1;
}

void ScreenAudit::planVisits()
{
    m_planned = true;
    const std::vector<_THEME_INFO> themes = ThemeManager::getInstance()->getThemesInfo();
    const std::vector<_Lang_Info_> languages = LocalizeManager::getInstance()->getLangInfos();
    for (const _THEME_INFO& theme : themes) {
        for (const _Lang_Info_& language : languages) {
            Visit visit{theme.themeID, theme.name, language.langID, language.name, "splash", m_startScreen, {}};
            m_visits.push_back(visit);
            for (const SceneRegistry::Entry& entry : SceneRegistry::entries()) {
                visit.screen = entry.name;
                visit.create = entry.create;
                visit.exercise = entry.exercise;
                m_visits.push_back(visit);
            }
        }
    }
}

void ScreenAudit::beginVisit(const Visit& visit)
{
    ThemeManager::getInstance()->setCurrentTheme(static_cast<int>(visit.themeID));
    LocalizeManager::getInstance()->setCurrentLanguge(visit.languageID);
    LookupAudit::getInstance().setContext(visit.themeName, visit.languageName);
    pe::log("audit: %s in %s, %s", visit.screen.c_str(), visit.themeName.c_str(), visit.languageName.c_str());
    pe::Scene* scene = visit.create();
    if (!scene) {
        pe::log("audit: the scene %s cannot be made", visit.screen.c_str());
        return;
    }
    pe::Director::getInstance()->replaceScene(scene);
}

void ScreenAudit::step(float elapsed)
{
    // The splash the application starts with creates the services as it
    // enters; the walk begins once they are made.
    if (!m_planned) {
        const ApplicationShell* shell = ApplicationShell::current();
        if (!pe::Director::getInstance()->getRunningScene() || !shell || !shell->isInitailzed())
            return;
        planVisits();
        m_visitTime = kSecondsPerScreen; // begin the first visit now
    }
    m_visitTime += elapsed;
    if (m_next > 0 && !m_exercised && m_visitTime >= kSecondsPerScreen / 2) {
        m_exercised = true;
        const Visit& current = m_visits[m_next - 1];
        if (current.exercise)
            current.exercise(pe::Director::getInstance()->getRunningScene());
    }
    if (m_visitTime < kSecondsPerScreen)
        return;
    if (m_next == m_visits.size()) {
        if (pe::Application* application = pe::Application::getInstance())
            application->quit();
        return;
    }
    beginVisit(m_visits[m_next++]);
    m_visitTime = 0;
    m_exercised = false;
}
