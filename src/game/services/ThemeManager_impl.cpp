/*
 * Reads the listed themes into memory, applies one at a time and answers lookups from it. setup
 * fills m_themesInfo and m_themeDicts, then applies a theme; applyTheme swaps sprite sheets and
 * sound effects, and every lookup starts from m_currentTheme, an index into m_themeDicts.
 * prefetchTheme prepares another theme's sheets over several frames, and applyTheme takes over
 * that work when the same theme is applied. The order inside applyTheme and release matters,
 * because unloading sheets needs the old theme to be current still.
 */
#include "game/services/ThemeManager_impl.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/BrowserPage.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/data/StageUtils.h"
#include "game/data/StandardUtils.h"
#include "game/services/LookupListener.h"
#include "game/services/RunLook.h"
#include "game/services/ServiceFiles.h"

#include <algorithm>

namespace {
constexpr const char* kOwner = "ThemeManager";

int themeIDOf(const pe::Value& themeDict)
{
    return StageUtils::intFromString(themeDict["ID"].asText());
}

// The sprite-sheet names a theme lists under "Textures" (without ".plist");
// entries that are not names are skipped. None without a theme.
std::vector<std::string> textureSheets(const pe::Value* theme)
{
    std::vector<std::string> names;
    if (!theme) {
        return names;
    }
    for (const pe::Value& sheet : (*theme)["Textures"].asArray()) {
        if (sheet.isScalar()) {
            names.push_back(sheet.asText());
        }
    }
    return names;
}
} // namespace

ThemeManager_impl* ThemeManager_impl::create()
{
    return new ThemeManager_impl();
}

ThemeManager_impl::~ThemeManager_impl()
{
    // The prefetch's frame call-back must not outlive the manager.
    dropPrefetch();
}

void ThemeManager_impl::setup()
{
    const pe::Value list = ServiceFiles::readDictionary(kThemeListFile, kOwner);
    m_themePath = list["Path"].asText();
    m_defaultThemeID = StageUtils::intFromString(list["DefaultThemeID"].asText());
    for (const pe::Value& entry : list["Themes"].asArray()) {
        if (!entry.isDictionary()) {
            continue;
        }
        const std::string file = ServiceFiles::joinPath(m_themePath, entry["ThemeFileName"].asText());
        pe::Value themeDict = ServiceFiles::readDictionary(file, kOwner);
        if (themeDict.isNull()) {
            pe::log("%s: theme file %s gives no theme; listed as an empty theme", kOwner, file.c_str());
            // An unreadable theme file still gets an entry, so the theme stays in the list;
            // hasUsableTheme does not count it.
            themeDict = pe::Value(pe::ValueDictionary());
        }
        addThemeDict(themeDict);
    }
    if (m_themeDicts.empty()) {
        pe::log("%s: %s lists no themes; nothing is applied", kOwner, kThemeListFile);
    }
    // The theme a player chose comes back at the next start; the default
    // stands until one is chosen.
    const int chosen = pe::KeyValueStore::getInstance().getIntegerForKey(kCurrentThemeKey, 0);
    // The run's own theme comes first, then the stored one, then the default. The store read falls
    // back to 0, so a stored ID of 0 or below counts as no choice.
    if (const std::optional<int> forRun = RunLook::theme())
        applyTheme(*forRun);
    else if (chosen > 0)
        setCurrentTheme(chosen);
    else
        loadCurrentTheme();
}

void ThemeManager_impl::addThemeDict(const pe::Value& themeDict)
{
    _THEME_INFO info;
    info.themeID = StageUtils::uintFromString(themeDict["ID"].asText());
    info.name = themeDict["Name"].asText();
    info.screenshot = themeDict["Screenshot"].asText();
    // Both vectors grow together, so one index means the same theme in each.
    m_themesInfo.push_back(std::move(info));
    m_themeDicts.push_back(themeDict.isDictionary() ? themeDict : pe::Value(pe::ValueDictionary()));
}

void ThemeManager_impl::setCurrentTheme(int themeID)
{
    // The ID stored is the one applied, not the one asked for: with themes 1 and 2 listed, asking
    // for 7 applies and stores 1. Without themes the stored choice is left as it was.
    if (const std::optional<int> applied = applyTheme(themeID))
        pe::KeyValueStore::getInstance().setIntegerForKey(kCurrentThemeKey, *applied);
}

std::optional<int> ThemeManager_impl::applyTheme(int themeID)
{
    if (m_themeDicts.empty()) {
        return std::nullopt;
    }
    // An unknown ID falls back to the first listed theme (not the default one).
    std::size_t found = indexOfTheme(themeID);
    if (found == kNoTheme)
        found = 0;
    const int appliedID = themeIDOf(m_themeDicts[found]);
    std::vector<std::unique_ptr<pe::SpriteSheetLoad>> prefetched;
    // The loads are taken out before dropPrefetch, which clears m_prefetchSheets and would throw
    // away what has been read. A prefetch of a different theme is simply dropped.
    if (m_prefetchTheme == found)
        prefetched.swap(m_prefetchSheets);
    dropPrefetch();
    // This must run before m_currentTheme changes, since unloadTexture takes its list of sheets
    // from the current theme. A sheet that both themes use is removed here and added again below.
    unloadTexture();
    m_currentTheme = found;
    // Loading sheets and preloading effects both read the current theme, so they come after the
    // index is set.
    loadingTexture(std::move(prefetched));
    preloadSFX();
    pe::BrowserPage::keepForStart(textureSheets(currentTheme()));
    return appliedID;
}

std::size_t ThemeManager_impl::indexOfTheme(int themeID) const
{
    for (std::size_t i = 0; i < m_themeDicts.size(); ++i) {
        // When two themes share an ID, the first listed is found and the later one cannot be
        // reached by its ID.
        if (themeIDOf(m_themeDicts[i]) == themeID)
            return i;
    }
    return kNoTheme;
}

void ThemeManager_impl::prefetchTheme(int themeID)
{
    const std::size_t index = indexOfTheme(themeID);
    // Asking again for the theme already being prefetched leaves its progress alone, so a caller
    // may ask every frame.
    if (index == m_prefetchTheme || index == m_currentTheme || index == kNoTheme)
        return;
    const std::vector<std::string> sheets = textureSheets(&m_themeDicts[index]);
    // A page fetches a theme's sheets when they are first wanted: nothing is
    // read before they are here (the theme select asks again each frame).
    // Every one is asked for before the answer counts, so they come together.
    bool fetching = false;
    // The call stands to the left of || on purpose: on the right it would be skipped as soon as
    // one sheet was being fetched.
    for (const std::string& sheet : sheets)
        fetching = pe::BrowserPage::fetchFiles(sheet) == pe::BrowserPage::Files::Fetching || fetching;
    // Leaving here keeps an earlier prefetch going, as it is dropped only once this theme's files
    // can be read.
    if (fetching)
        return;
    // This comes before the index is set, because dropPrefetch resets m_prefetchTheme to kNoTheme.
    dropPrefetch();
    m_prefetchTheme = index;
    for (const std::string& sheet : sheets)
        m_prefetchSheets.push_back(std::make_unique<pe::SpriteSheetLoad>(sheet + ".plist", sheet + ".png"));
    pe::Director::getInstance()->getScheduler().scheduleUpdate([this](float) { prefetchSlice(); }, this, 0, false);
}

void ThemeManager_impl::prefetchSlice()
{
    // Each call advances the first unfinished sheet by one step and returns. Three sheets of four
    // steps each take twelve calls, and the thirteenth finds nothing left and ends the updates.
    for (const std::unique_ptr<pe::SpriteSheetLoad>& sheet : m_prefetchSheets) {
        if (!sheet->isFinished()) {
            sheet->advance();
            return;
        }
    }
    // Everything is read: the loads wait, holding their textures, to be applied.
    pe::Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

bool ThemeManager_impl::hasUsableTheme() const
{
    return std::any_of(m_themeDicts.begin(), m_themeDicts.end(),
                       [](const pe::Value& theme) { return !theme.asDictionary().empty(); });
}

bool ThemeManager_impl::isThemeReady(int themeID) const
{
    const std::size_t index = indexOfTheme(themeID);
    // An unknown ID has nothing of its own to read.
    if (index == kNoTheme || index == m_currentTheme)
        return true;
    // While a page is still fetching the sheets, m_prefetchTheme is not yet this theme, so the
    // answer stays false until the prefetch has really begun.
    if (index != m_prefetchTheme)
        return false;
    // A prefetched theme that lists no sheets is ready at once, since all_of is true for an empty
    // list.
    return std::all_of(m_prefetchSheets.begin(), m_prefetchSheets.end(),
                       [](const auto& sheet) { return sheet->isFinished(); });
}

void ThemeManager_impl::dropPrefetch()
{
    if (m_prefetchTheme == kNoTheme)
        return;
    pe::Director::getInstance()->getScheduler().unscheduleUpdate(this);
    m_prefetchSheets.clear();
    m_prefetchTheme = kNoTheme;
}

const pe::Value* ThemeManager_impl::currentTheme() const
{
    // kNoTheme is the largest std::size_t, so this one comparison covers both no theme applied and
    // an emptied list.
    return m_currentTheme < m_themeDicts.size() ? &m_themeDicts[m_currentTheme] : nullptr;
}

const pe::Value& ThemeManager_impl::getSectionDict(const pe::Value& dictionary, const std::string& path)
{
    if (path.empty()) {
        return dictionary;
    }
    std::vector<std::string> components;
    StandardUtils::split(path, ':', components);
    // A component that leads to no dictionary leaves `reached` where it is. For "Game:Buttons:Big"
    // with no "Buttons" inside "Game", "Big" is looked for in "Game" itself, and the key is then
    // read from wherever the walk ended.
    const pe::Value* reached = &dictionary;
    for (const std::string& component : components) {
        const pe::Value& next = (*reached)[component];
        if (next.isDictionary()) {
            reached = &next;
        }
    }
    return *reached;
}

const pe::Value& ThemeManager_impl::lookUp(const std::string& path, const std::string& key) const
{
    const pe::Value* theme = currentTheme();
    const pe::Value& value = theme ? getSectionDict(*theme, path)[key] : pe::Value::null();
    if (LookupListener* audit = LookupListener::current()) {
        // The audit is stricter than the lookup: a path component that is
        // missing counts as a miss even where the key is found further up.
        audit->recordTheme(path, key, theme && !value.isNull() && pathResolves(*theme, path));
    }
    return value;
}

bool ThemeManager_impl::pathResolves(const pe::Value& dictionary, const std::string& path)
{
    if (path.empty()) {
        return true;
    }
    std::vector<std::string> components;
    StandardUtils::split(path, ':', components);
    const pe::Value* reached = &dictionary;
    for (const std::string& component : components) {
        // Unlike getSectionDict, the walk ends at the first component that is not a dictionary, so
        // a path that was resolved by skipping is reported as a miss.
        reached = &(*reached)[component];
        if (!reached->isDictionary()) {
            return false;
        }
    }
    return true;
}

std::string ThemeManager_impl::getValue(const std::string& path, const std::string& key) const
{
    return lookUp(path, key).asText();
}

pe::Value ThemeManager_impl::getObject(const std::string& path, const std::string& key) const
{
    return lookUp(path, key);
}

pe::Value ThemeManager_impl::getDict(const std::string& path, const std::string& key) const
{
    const pe::Value& object = lookUp(path, key);
    if (object.isDictionary()) {
        return object;
    }
    // A value that is not a dictionary may name a file that holds one. An absent value gives empty
    // text and ends the search here.
    std::string name = object.asText();
    if (name.empty()) {
        return {};
    }
    const pe::FileUtils& files = pe::FileUtils::getInstance();
    if (!files.isFileExist(name)) {
        // The name is tried as it stands first; the theme path is the second choice.
        name = ServiceFiles::joinPath(m_themePath, name);
    }
    if (!files.isFileExist(name)) {
        // Named, but no such file: found nothing after all.
        LookupListener::noteThemeMiss(path, key + " (file " + object.asText() + ")");
        return {};
    }
    return ServiceFiles::readDictionary(name, kOwner);
}

void ThemeManager_impl::loadingTexture(std::vector<std::unique_ptr<pe::SpriteSheetLoad>> prefetched)
{
    for (const std::string& sheet : textureSheets(currentTheme())) {
        const std::string plist = sheet + ".plist";
        const std::string png = sheet + ".png";
        pe::log("loading %s : %s", plist.c_str(), png.c_str());
        // A load taken for an earlier sheet leaves an empty place behind.
        auto read = std::find_if(prefetched.begin(), prefetched.end(),
                                 [&](const auto& load) { return load && load->getPlist() == plist; });
        // A matching prefetched load is moved out, so it serves one sheet; a sheet without one
        // gets a fresh load. Either way commit runs here, in the order the theme lists its sheets.
        std::unique_ptr<pe::SpriteSheetLoad> load =
            read != prefetched.end() ? std::move(*read) : std::make_unique<pe::SpriteSheetLoad>(plist, png);
        // A sheet that cannot be loaded is logged by the cache, and not
        // reported as loaded here.
        if (load->commit()) {
            pe::log("loaded %s : %s", plist.c_str(), plist.c_str());
        }
    }
}

void ThemeManager_impl::unloadTexture()
{
    // With no theme applied the list is empty and nothing is removed, as on the first call from
    // setup.
    for (const std::string& sheet : textureSheets(currentTheme())) {
        const std::string plist = sheet + ".plist";
        pe::log("unloading %s : %s", plist.c_str(), sheet.c_str());
        pe::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(plist);
        pe::log("unloaded %s : %s", plist.c_str(), plist.c_str());
    }
}

void ThemeManager_impl::unloadSFX()
{
    // Every named effect is unloaded, whether or not its file still exists,
    // so no effect of an earlier theme stays preloaded.
    for (const auto& [key, file] : m_sfxDict.asDictionary()) {
        if (!file.asText().empty()) {
            pe::AudioEngine::getInstance()->unloadEffect(file.asText());
        }
    }
    // With the dictionary null, playSFX(key) stays silent until another theme's effects are
    // preloaded.
    m_sfxDict = pe::Value();
    for (const std::string& file : m_sectionEffects) {
        pe::AudioEngine::getInstance()->unloadEffect(file);
    }
    m_sectionEffects.clear();
}

void ThemeManager_impl::preloadSFX()
{
    // The old effects come from m_sfxDict and m_sectionEffects, not from the current theme, so
    // unloading them works although the index already points at the new theme.
    unloadSFX();
    pe::Value effects = getDict("", m_sfxSection);
    if (effects.isNull()) {
        return;
    }
    // The dictionary is kept because getDict may read a file on each call; playSFX(key) can then
    // play without reading it again.
    m_sfxDict = std::move(effects);
    const pe::FileUtils& files = pe::FileUtils::getInstance();
    for (const auto& [key, file] : m_sfxDict.asDictionary()) {
        if (!file.asText().empty() && files.isFileExist(file.asText())) {
            pe::AudioEngine::getInstance()->preloadEffect(file.asText());
        }
    }
}

void ThemeManager_impl::playSFX(const std::string& key)
{
    if (!m_sfxDict.isNull()) {
        LookupListener::noteTheme(m_sfxSection, key, m_sfxDict[key].isScalar());
        playEffectFile(m_sfxDict[key].asText());
    }
}

void ThemeManager_impl::playSFX(const std::string& section, const std::string& key)
{
    // The preloaded section is answered from the kept dictionary. Any other section, or this one
    // when nothing was preloaded, is looked up anew on each play.
    if (!m_sfxDict.isNull() && section == m_sfxSection) {
        playSFX(key);
        return;
    }
    const pe::Value effects = getDict("", section);
    if (!effects.isNull()) {
        LookupListener::noteTheme(section, key, effects[key].isScalar());
    }
    const std::string& file = effects[key].asText();
    // Effects that were really played are remembered, for unloadSFX to unload with the theme.
    if (playEffectFile(file)) {
        m_sectionEffects.insert(file);
    }
}

void ThemeManager_impl::release()
{
    // The sheets and effects go first, while the index and the dictionaries they are found through
    // still exist.
    dropPrefetch();
    unloadTexture();
    unloadSFX();
    m_currentTheme = kNoTheme;
    m_themeDicts.clear();
    // The singleton pointer is cleared before the reference is given up, since that may destroy
    // this object and getInstance must not return it afterwards.
    forgetInstance(this);
    pe::Ref::release();
}
