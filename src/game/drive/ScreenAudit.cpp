/*
 * Plans a list of visits, one for each chosen combination of theme, language and screen, and works
 * through it from a scheduler callback. The callback waits until the services exist, plans the
 * list once, then steps the current walk until it ends and begins the next visit, asking the
 * application to quit when the list runs out. The lookup and layout audits are shared singletons
 * that gather results across the visits, labelled by the context each visit sets; finish reads
 * them, so it belongs after the run.
 */
#include "game/drive/ScreenAudit.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/drive/LayoutAudit.h"
#include "game/drive/LookupAudit.h"
#include "game/drive/SceneRegistry.h"
#include "game/menus/ApplicationShell.h"
#include "game/services/LocalizeManager.h"
#include "game/services/RunLook.h"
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
    // The scheduled callback captures this, so it must be removed before the object goes away.
    if (m_started)
        pe::Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

void ScreenAudit::start()
{
    LookupAudit::getInstance().setEnabled(true);
    // Labels misses that occur before the first visit sets a real theme and language.
    LookupAudit::getInstance().setContext("(start-up)", "(start-up)");
    pe::Director::getInstance()->getScheduler().scheduleUpdate([this](float dt) { step(dt); }, this, 0, false);
    m_started = true;
}

std::string ScreenAudit::makeScratchFolder()
{
    std::error_code error;
    // mkdtemp writes the final name over the six X's in place, so it needs a writable buffer. If
    // the temporary directory is unknown, it is not called at all.
    std::string pattern = (std::filesystem::temp_directory_path(error) / "pelmora-audit-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern + "/";
}

int ScreenAudit::finish(int runStatus, const std::string& scratchFolder)
{
    const LookupAudit& audit = LookupAudit::getInstance();
    const LayoutAudit& layout = LayoutAudit::getInstance();
    // The misses' lines, the findings' lines, then the two totals.
    const std::string lookups = audit.report();
    // Miss lines also begin with "audit: ", so the search runs from the end to find the total
    // line. The text before it is exactly the miss lines, and is empty when nothing was missed.
    const std::size_t total = lookups.rfind("audit: ");
    std::fputs(
        (lookups.substr(0, total) + layout.findingLines() + lookups.substr(total) + layout.summaryLine()).c_str(),
        stdout);
    std::fflush(stdout);
    if (!scratchFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratchFolder, ignored);
    }
    // A failed run keeps its own status whatever the audits found: 3 stays 3, while 0 with a
    // single layout finding becomes 1.
    if (runStatus != 0)
        return runStatus;
    return audit.misses().empty() && layout.total() == 0 ? 0 : 1;
}

void ScreenAudit::planVisits()
{
    m_planned = true;
    const std::vector<_THEME_INFO> themes = ThemeManager::getInstance()->getThemesInfo();
    const std::vector<_Lang_Info_> languages = LocalizeManager::getInstance()->getLangInfos();
    const std::optional<int> onlyTheme = RunLook::theme();
    const std::optional<int> onlyLanguage = RunLook::language();
    for (const _THEME_INFO& theme : themes) {
        if (onlyTheme && static_cast<int>(theme.themeID) != *onlyTheme)
            continue;
        for (const _Lang_Info_& language : languages) {
            if (onlyLanguage && static_cast<int>(language.langID) != *onlyLanguage)
                continue;
            const LayoutWalk::Screen splash{"splash", LayoutWalk::Back::NotTried, kSplashSeconds, {}};
            // The same visit is reused for the registry's scenes, with only screen and create
            // replaced. Two themes and three languages with 11 registry entries give 2 x 3 x 12 =
            // 72 visits.
            Visit visit{theme.themeID, theme.name, language.langID, language.name, splash, m_startScreen};
            m_visits.push_back(visit);
            for (const SceneRegistry::Entry& entry : SceneRegistry::entries()) {
                const LayoutWalk::Back back = entry.backMayAsk ? LayoutWalk::Back::MayAsk : LayoutWalk::Back::Leaves;
                // A null exercise pointer becomes an empty std::function, which Screen accepts as
                // no hook.
                visit.screen = {entry.name, back, LayoutWalk::kSettleSeconds, entry.exercise};
                visit.create = entry.create;
                m_visits.push_back(visit);
            }
        }
    }
}

void ScreenAudit::beginVisit(const Visit& visit)
{
    // Theme, language and both contexts are set before the scene is created, so that lookups made
    // while it is built use them and are labelled with them.
    ThemeManager::getInstance()->setCurrentTheme(static_cast<int>(visit.themeID));
    LocalizeManager::getInstance()->setCurrentLanguge(visit.languageID);
    LookupAudit::getInstance().setContext(visit.themeName, visit.languageName);
    const pe::Size frame = pe::Director::getInstance()->getFrameSize();
    LayoutAudit::getInstance().setContext(visit.themeName, visit.languageName,
                                          std::to_string(static_cast<int>(frame.width)) + "x"
                                              + std::to_string(static_cast<int>(frame.height)));
    const char* name = visit.screen.name.c_str();
    pe::log("audit: %s in %s, %s", name, visit.themeName.c_str(), visit.languageName.c_str());
    // Dropping the old walk first means that a scene that cannot be made leaves none, and the next
    // step goes straight on to the following visit.
    m_walk.reset();
    pe::Scene* scene = visit.create();
    if (!scene) {
        pe::log("audit: the scene %s cannot be made", name);
        return;
    }
    pe::Director::getInstance()->replaceScene(scene);
    m_walk.emplace(visit.screen);
}

void ScreenAudit::step(float elapsed)
{
    // The splash the application starts with creates the services as it
    // enters; the walk begins once they are made.
    if (!m_planned) {
        const ApplicationShell* shell = ApplicationShell::current();
        // Until the shell is ready each call returns without planning, and the next frame tries
        // again.
        if (!pe::Director::getInstance()->getRunningScene() || !shell || !shell->isInitailzed())
            return;
        planVisits();
        pe::Director::getInstance()->setAnimationInterval(kStepSeconds);
        // What is on the stage is checked, not its pixels.
        if (pe::Application* application = pe::Application::getInstance())
            application->setDrawsFrames(false);
    } else if (m_walk && !m_walk->step(elapsed)) {
        return;
    }
    if (m_next == m_visits.size()) {
        if (pe::Application* application = pe::Application::getInstance())
            application->quit();
        return;
    }
    // The index moves on before the visit begins, so a visit that fails is not tried again.
    beginVisit(m_visits[m_next++]);
}
