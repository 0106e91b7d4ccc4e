/*
 * Runs a theme manager against plist fixtures and reads the effects back from the process-wide
 * sprite frame cache, texture cache, audio engine and key-value store. A test first sets up its
 * environment, then builds a manager with makeManager(), which also applies a theme, and from
 * there drives it through the public interface. Getters read from the theme applied last, so
 * setCurrentTheme() decides what later lookups, effects and music resolve to. The log kept by the
 * environment is a second result: it shows skipped files and the order in which sheets are
 * unloaded and loaded. Prefetching depends on the frame scheduler, which the tests step by hand.
 */
#include "game/services/ThemeManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/services/ServicesTestEnvironment.h"
#include "game/services/ThemeManager_impl.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// These IDs match the first two entries of the fixture's theme list. Forest comes first in the
// list and Ocean is the default, so a test can tell "fell back to the first" from "took the
// default".
constexpr int kForest = 1;
constexpr int kOcean = 2;

// Gives a manager that has already run setup(), so a theme is applied and its ID stored before the
// caller sees it. Anything setup() should find, such as a stored theme ID, has to be in place
// before this call.
pe::RefPtr<ThemeManager> makeManager()
{
    ThemeManager_impl* manager = ThemeManager_impl::create();
    manager->setup();
    // create() hands over one reference, and adopt() takes that one without adding another.
    // Wrapping the pointer in the plain RefPtr constructor here would leave an extra count, and
    // the manager would outlive its test.
    return pe::RefPtr<ThemeManager>::adopt(manager);
}

// The fallback of -1 means that nothing was stored. Zero would not do, because 0 is an ID that can
// really be stored, as the two unreadable themes show.
int storedTheme()
{
    return pe::KeyValueStore::getInstance().getIntegerForKey(ThemeManager_impl::kCurrentThemeKey, -1);
}

// The results are compared with whole vectors, so a surplus effect, a missing one or a different
// order fails the test.
std::vector<std::string> preloadedEffects()
{
    return pe::AudioEngine::getInstance()->getPreloadedEffects();
}

class ThemeManagerTest : public ::testing::Test {
protected:
    // Built before the test body and destroyed after it. A manager held in a local RefPtr
    // therefore goes away while the environment is still there.
    ServicesTestEnvironment m_env{ServicesTestEnvironment::fixture("theme")};
};

TEST_F(ThemeManagerTest, SetupListsEveryThemeAndAppliesTheDefault)
{
    // Nothing is stored yet, so setup() has to take the default theme.
    pe::RefPtr<ThemeManager> themes = makeManager();

    const std::vector<_THEME_INFO> infos = themes->getThemesInfo();
    // An assertion rather than an expectation, since the lines below index up to entry 3.
    ASSERT_EQ(infos.size(), 4u);
    EXPECT_EQ(infos[0].themeID, 1u);
    EXPECT_EQ(infos[0].name, "Forest");
    EXPECT_EQ(infos[0].screenshot, "forest_shot.png");
    EXPECT_EQ(infos[1].themeID, 2u);
    EXPECT_EQ(infos[1].name, "Ocean");
    // A truncated and a missing theme file are still listed, as empty themes.
    for (std::size_t i : {2u, 3u}) {
        // Both unreadable files end up with ID 0, so an ID does not identify an entry uniquely.
        // The list keeps their places, and the positions of the other themes do not shift.
        EXPECT_EQ(infos[i].themeID, 0u);
        EXPECT_EQ(infos[i].name, "");
        EXPECT_EQ(infos[i].screenshot, "");
    }
    EXPECT_TRUE(m_env.loggedContaining("theme file themes/Corrupt.plist gives no theme"));
    EXPECT_TRUE(m_env.loggedContaining("theme file themes/Missing.plist gives no theme"));

    EXPECT_EQ(themes->getThemePath(), "themes");
    EXPECT_EQ(themes->getDefaultThemeID(), kOcean);
    EXPECT_EQ(themes->getString("Game", "Sprite"), "ocean-sprite");
    // Applying the default writes it to the store as well, so the next start finds it as if it had
    // been chosen.
    EXPECT_EQ(storedTheme(), kOcean);
}

TEST_F(ThemeManagerTest, TheThemeChosenInAnEarlierRunComesBack)
{
    // Written before the manager exists because setup() reads the key. Forest is used since it is
    // not the default: finding Ocean afterwards would mean the stored choice was ignored.
    pe::KeyValueStore::getInstance().setIntegerForKey(ThemeManager_impl::kCurrentThemeKey, kForest);
    pe::RefPtr<ThemeManager> themes = makeManager();
    EXPECT_EQ(themes->getString("Game", "Sprite"), "game-sprite");
    EXPECT_EQ(storedTheme(), kForest);
}

// The path is a colon-separated walk from the theme's root dictionary, and the key is then read in
// the dictionary where the walk ended.
struct LookupCase {
    std::string path;
    std::string key;
    std::string expected;
};

// A component that is not a dictionary leaves the walk where it is. For "Game:Nowhere" the walk
// enters Game, finds no Nowhere, stays in Game and reads "game-sprite" there. For
// "Nowhere:Game:Cell" it stays at the root for the first step and then goes down as usual. A
// mistyped path thus gives a value from an outer dictionary and no error.
TEST_F(ThemeManagerTest, SectionPathsSkipMissingAndNonDictionaryComponents)
{
    pe::RefPtr<ThemeManager> themes = makeManager();
    themes->setCurrentTheme(kForest);
    const std::vector<LookupCase> cases = {
        {"", "Name", "Forest"},
        {"Game", "Sprite", "game-sprite"},
        {"Game:Cell", "Sprite", "cell.png"},
        // Absent, text and array components are stepped over.
        {"Game:Nowhere", "Sprite", "game-sprite"},
        {"Game:Buttons", "Sprite", "game-sprite"},
        {"Game:Decor", "Sprite", "game-sprite"},
        {"Nowhere:Game:Cell", "Sprite", "cell.png"},
        // Empty components count but name nothing.
        {"Game::Cell", "Sprite", "cell.png"},
        {"Game:Cell:", "Sprite", "cell.png"},
        {":", "Name", "Forest"},
        {"Game:Cell", "Missing", ""},
        // Integers read as their text; containers read as no text.
        {"Game", "Count", "12"},
        {"Game", "Cell", ""},
        {"Game", "Decor", ""},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.path + " / " + c.key);
        EXPECT_EQ(themes->getString(c.path, c.key), c.expected);
        // getValue() has to agree with getString() in each case, including the ones where a number
        // is turned into text or a container gives an empty string.
        EXPECT_EQ(themes->getValue(c.path, c.key), c.expected);
    }
}

// The key is looked up in the "Game" section, and the expected colour is written as red, green,
// blue, alpha.
struct ColorLookup {
    std::string key;
    pe::Color4B expected;
};

// The colour digits are read as one number whose bytes from the top are red, green, blue and
// alpha. Six digits such as AABBCC therefore give red 0, green AA, blue BB and alpha CC, and not
// an opaque AABBCC.
TEST_F(ThemeManagerTest, TypedGettersParseTheirText)
{
    pe::RefPtr<ThemeManager> themes = makeManager();
    themes->setCurrentTheme(kForest);
    const std::vector<ColorLookup> colours = {
        {"Background", {255, 0, 0, 128}},
        {"Plain", {255, 0, 0, 128}},
        // Six digits are the number 00RRGGBB.
        {"Short", {0, 0xAA, 0xBB, 0xCC}},
        {"Bad", {0, 0, 0, 0}},
        {"Absent", {0, 0, 0, 0}},
    };
    // Unparsable text and an absent key both give four zeros, so a caller cannot tell either from
    // a transparent black set on purpose.
    for (const ColorLookup& c : colours) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(themes->getColor("Game", c.key), c.expected);
    }
    EXPECT_EQ(themes->getVec2("Game:LevelLabel", "Offset"), pe::Vec2(10.0f, -4.5f));
    // Text without a comma is not read as half a vector: the whole result is the zero vector, the
    // same as for an absent key.
    EXPECT_EQ(themes->getVec2("Game:LevelLabel", "NoComma"), pe::Vec2());
    EXPECT_EQ(themes->getVec2("Game:LevelLabel", "Absent"), pe::Vec2());

    const pe::Value decor = themes->getArray("Game", "Decor");
    ASSERT_TRUE(decor.isArray());
    EXPECT_EQ(decor.size(), 2u);
    EXPECT_EQ(decor[1].asText(), "stone");
    // getArray() answers only for arrays, so a dictionary and a text both come back as null.
    // getObject() below does return the dictionary stored under the same key.
    EXPECT_TRUE(themes->getArray("Game", "Cell").isNull());
    EXPECT_TRUE(themes->getArray("Game", "Sprite").isNull());
    EXPECT_TRUE(themes->getObject("Game", "Absent").isNull());
    EXPECT_TRUE(themes->getObject("Game", "Cell").isDictionary());
}

struct DictCase {
    std::string path;
    std::string key;
    // Key and text expected in the dictionary; empty key: null expected.
    std::string probeKey;
    std::string probeText;
};

// getDict() accepts either a dictionary written in place or a text that names a file holding one.
// An array, a text that leads to no dictionary and an absent key all give null, so callers need
// one check only.
TEST_F(ThemeManagerTest, GetDictReadsInlineOrNamedFiles)
{
    pe::RefPtr<ThemeManager> themes = makeManager();
    themes->setCurrentTheme(kForest);
    const std::vector<DictCase> cases = {
        {"Game", "Cell", "Sprite", "cell.png"},
        // A file on the search paths ("sd").
        {"Game", "Option", "Curve", "0,0,1,1"},
        // Not on the search paths: tried below the theme path.
        {"", "MainMenu", "Title", "from the theme folder"},
        // On both: the search paths win.
        {"Game", "Shadowed", "Where", "search path"},
        {"", "Common", "", ""},
        {"Game", "NotADict", "", ""},
        {"Game", "Decor", "", ""},
        {"Game", "Sprite", "", ""},
        {"Game", "Absent", "", ""},
    };
    for (const DictCase& c : cases) {
        SCOPED_TRACE(c.path + " / " + c.key);
        const pe::Value dict = themes->getDict(c.path, c.key);
        // An empty probe key marks the cases where null is expected. In the others the dictionary
        // is identified by one entry, which also tells which of two files with the same name was
        // read.
        if (c.probeKey.empty()) {
            EXPECT_TRUE(dict.isNull());
        } else {
            ASSERT_TRUE(dict.isDictionary());
            EXPECT_EQ(dict[c.probeKey].asText(), c.probeText);
        }
    }
    EXPECT_TRUE(m_env.loggedContaining("list.plist holds no dictionary"));
}

TEST_F(ThemeManagerTest, UnknownThemeFallsBackToTheFirstListed)
{
    pe::RefPtr<ThemeManager> themes = makeManager();
    // Makes sure that Forest is not the stored theme already; otherwise the fallback below could
    // pass without changing anything.
    ASSERT_EQ(storedTheme(), kOcean);
    themes->setCurrentTheme(99);
    EXPECT_EQ(themes->getString("", "Name"), "Forest");
    // The ID stored is that of the theme really applied, 1, and not the 99 asked for. The next
    // start therefore finds a theme that exists.
    EXPECT_EQ(storedTheme(), kForest);
    // ID 0 belongs to the two unreadable themes; the first of them is applied.
    themes->setCurrentTheme(0);
    EXPECT_EQ(themes->getString("", "Name"), "");
    // An empty theme is applied and stored like any other: 0 is a real entry here, whereas -1 from
    // storedTheme() would mean no entry.
    EXPECT_EQ(storedTheme(), 0);
}

TEST_F(ThemeManagerTest, ThemeChangeLeavesNothingOfTheOldThemeLoaded)
{
    pe::RefPtr<ThemeManager> themes = makeManager();
    themes->setCurrentTheme(kForest);
    pe::SpriteFrameCache& frames = pe::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames.hasSpriteFrame("forest_leaf.png"));
    EXPECT_TRUE(frames.hasSpriteFrame("forest_bark.png"));
    EXPECT_FALSE(frames.hasSpriteFrame("ocean_wave.png"));
    // The empty and the missing file are not preloaded.
    EXPECT_EQ(preloadedEffects(), (std::vector<std::string>{"sounds/solved.wav", "sounds/touch.wav"}));
    // An effect of another sound section is loaded by playing it.
    themes->playSFX("Voice", "HELLO");
    // This effect was not in the preloaded list above. It is loaded now so that the change to
    // Ocean must also unload effects that came in by being played; the exact list checked after
    // the change would show it if it stayed.
    EXPECT_TRUE(pe::AudioEngine::getInstance()->isEffectPreloaded("sounds/voice.wav"));

    themes->setCurrentTheme(kOcean);
    EXPECT_FALSE(frames.hasSpriteFrame("forest_leaf.png"));
    EXPECT_FALSE(frames.hasSpriteFrame("forest_bark.png"));
    EXPECT_TRUE(frames.hasSpriteFrame("ocean_wave.png"));
    // Ocean keeps its effects in a file below the theme path.
    EXPECT_EQ(preloadedEffects(), (std::vector<std::string>{"sounds/splash.wav"}));
    EXPECT_EQ(storedTheme(), kOcean);
}

TEST_F(ThemeManagerTest, ReapplyingAThemeReloadsItsSheetsAndEffects)
{
    pe::RefPtr<ThemeManager> themes = makeManager();
    themes->setCurrentTheme(kForest);
    // The frame, the effect and the stored ID are each spoiled by hand. If applying the current
    // theme again returned early because the ID had not changed, none of the three would be put
    // right.
    pe::SpriteFrameCache::getInstance().removeSpriteFrameByName("forest_leaf.png");
    pe::AudioEngine::getInstance()->unloadEffect("sounds/touch.wav");
    pe::KeyValueStore::getInstance().setIntegerForKey(ThemeManager_impl::kCurrentThemeKey, 7);
    // Cleared last, so that the log compared below holds only what the second setCurrentTheme()
    // writes.
    m_env.clearLog();

    themes->setCurrentTheme(kForest);
    EXPECT_TRUE(pe::SpriteFrameCache::getInstance().hasSpriteFrame("forest_leaf.png"));
    EXPECT_TRUE(pe::AudioEngine::getInstance()->isEffectPreloaded("sounds/touch.wav"));
    EXPECT_EQ(storedTheme(), kForest);
    // Unloading has to come before loading. Both name the same sheet, so the other order would
    // remove the frames that had just been added. The comparison covers the whole log, and any
    // additional line fails it too.
    const std::vector<std::string> sheetLines = {
        "unloading themes/forest_sheet.plist : themes/forest_sheet",
        "unloaded themes/forest_sheet.plist : themes/forest_sheet.plist",
        "loading themes/forest_sheet.plist : themes/forest_sheet.png",
        "loaded themes/forest_sheet.plist : themes/forest_sheet.plist",
    };
    EXPECT_EQ(m_env.log(), sheetLines);
}

// Steps the frame clock, as the scene manager does, until the theme's
// prefetch is done; the frames it took, or -1 past kMaxFrames.
int framesUntilReady(ThemeManager& themes, int themeID)
{
    // 600 steps of 1/60 second are 10 seconds of game time, a bound that keeps a stuck prefetch
    // from hanging the test.
    constexpr int kMaxFrames = 600;
    for (int frames = 0; frames < kMaxFrames; ++frames) {
        // Checked before stepping, so a theme that is ready from the start gives 0. Callers that
        // expect at least 2 thereby also reject the -1 of a prefetch that never finished.
        if (themes.isThemeReady(themeID))
            return frames;
        pe::Director::getInstance()->getScheduler().update(1.0f / 60.0f);
    }
    return -1;
}

// Reading and applying are separate steps. The prefetch brings in the sheet and its texture over
// several frames, while the current theme's strings and frames stay in force until
// setCurrentTheme() is called.
TEST_F(ThemeManagerTest, APrefetchedThemeIsReadOverFramesAndAppliedFromWhatWasRead)
{
    pe::RefPtr<ThemeManager> themes = makeManager();
    pe::SpriteFrameCache& frames = pe::SpriteFrameCache::getInstance();
    EXPECT_TRUE(themes->isThemeReady(kOcean)) << "the current theme";
    EXPECT_FALSE(themes->isThemeReady(kForest)) << "not read yet";

    themes->prefetchTheme(kForest);
    EXPECT_FALSE(themes->isThemeReady(kForest));
    EXPECT_GE(framesUntilReady(*themes, kForest), 2) << "the sheet, then its texture, a frame each at least";
    // Kept only to compare addresses later; the pointer holds no reference of its own.
    const pe::Texture* read = pe::TextureCache::getInstance().getTextureForKey("themes/forest_sheet.png");
    ASSERT_NE(read, nullptr) << "read and held while waiting";
    EXPECT_FALSE(frames.hasSpriteFrame("forest_leaf.png")) << "not applied by reading";
    EXPECT_EQ(themes->getString("Game", "Sprite"), "ocean-sprite");

    m_env.clearLog();
    themes->setCurrentTheme(kForest);
    // Has to hold before the next line, which dereferences the frame found under this name.
    ASSERT_TRUE(frames.hasSpriteFrame("forest_leaf.png"));
    // The same address means that the texture read by the prefetch was used and the image was not
    // read a second time.
    EXPECT_EQ(frames.getSpriteFrameByName("forest_leaf.png")->getTexture(), read) << "what the prefetch read";
    EXPECT_FALSE(frames.hasSpriteFrame("ocean_wave.png"));
    EXPECT_TRUE(m_env.loggedContaining("loaded themes/forest_sheet.plist : themes/forest_sheet.plist"));
    EXPECT_EQ(storedTheme(), kForest);
}

TEST_F(ThemeManagerTest, OnePrefetchAtATimeAndADroppedOneLetsItsTextureGo)
{
    pe::RefPtr<ThemeManager> themes = makeManager();
    // Ocean is current here, so this should take no hold on its texture. If it did, the texture
    // would still be found after the change to Forest below.
    themes->prefetchTheme(kOcean);
    EXPECT_TRUE(themes->isThemeReady(kOcean)) << "the current theme needs no prefetch";
    themes->setCurrentTheme(kForest);
    // Objects released during the change may wait in the autorelease pool. Draining it lets them
    // go, so the lookup that follows shows whether somebody still holds the texture.
    pe::AutoreleasePool::instance().drain();
    EXPECT_EQ(pe::TextureCache::getInstance().getTextureForKey("themes/ocean_sheet.png"), nullptr);

    themes->prefetchTheme(kOcean);
    ASSERT_GE(framesUntilReady(*themes, kOcean), 2) << "its two sheets";
    EXPECT_NE(pe::TextureCache::getInstance().getTextureForKey("themes/ocean_sheet.png"), nullptr);
    // An unknown ID has nothing to read and leaves the prefetch alone.
    themes->prefetchTheme(99);
    // Ready means that nothing is left to read, which is true of an ID that names no theme. A
    // caller waiting for readiness therefore does not wait forever on a bad ID.
    EXPECT_TRUE(themes->isThemeReady(99));
    EXPECT_TRUE(themes->isThemeReady(kOcean));

    // Dropping comes first and draining second, since a texture released into the pool would
    // otherwise still be found.
    themes->dropPrefetch();
    pe::AutoreleasePool::instance().drain();
    EXPECT_FALSE(themes->isThemeReady(kOcean));
    EXPECT_EQ(pe::TextureCache::getInstance().getTextureForKey("themes/ocean_sheet.png"), nullptr);
    // Applying without a prefetch reads everything at once, as before.
    themes->setCurrentTheme(kOcean);
    EXPECT_TRUE(pe::SpriteFrameCache::getInstance().hasSpriteFrame("ocean_wave.png"));
    EXPECT_TRUE(pe::SpriteFrameCache::getInstance().hasSpriteFrame("ocean_foam.png"));

    // Both of a prefetched theme's sheets are applied from what was read.
    themes->setCurrentTheme(kForest);
    themes->prefetchTheme(kOcean);
    ASSERT_GE(framesUntilReady(*themes, kOcean), 2);
    themes->setCurrentTheme(kOcean);
    EXPECT_TRUE(pe::SpriteFrameCache::getInstance().hasSpriteFrame("ocean_wave.png"));
    EXPECT_TRUE(pe::SpriteFrameCache::getInstance().hasSpriteFrame("ocean_foam.png"));
}

// An empty section stands for the call that takes only a key and looks in the section set as the
// effects section.
struct PlayCase {
    std::string section;
    std::string key;
    // Empty when nothing may play.
    std::string played;
};

TEST_F(ThemeManagerTest, EffectsPlayByKey)
{
    pe::RefPtr<ThemeManager> themes = makeManager();
    themes->setCurrentTheme(kForest);
    const std::vector<PlayCase> cases = {
        {"", "BTN_TOUCH", "sounds/touch.wav"},
        {"SFX", "SOLVED", "sounds/solved.wav"},
        {"Voice", "HELLO", "sounds/voice.wav"},
        {"", "EMPTY", ""},
        {"", "MISSING", ""},
        {"", "ABSENT", ""},
        {"Voice", "BTN_TOUCH", ""},
        {"Nowhere", "HELLO", ""},
        // A section is a top-level key taken whole, never a path.
        {"Game:Cell", "Sprite", ""},
    };
    pe::AudioEngine* audio = pe::AudioEngine::getInstance();
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.section + " / " + c.key);
        // Silent cases are recognised by the count alone. The last played effect still names the
        // one from an earlier case, so it is compared only when something should have played.
        const std::uint64_t before = audio->getPlayedEffectCount();
        if (c.section.empty()) {
            themes->playSFX(c.key);
        } else {
            themes->playSFX(c.section, c.key);
        }
        EXPECT_EQ(audio->getPlayedEffectCount(), before + (c.played.empty() ? 0 : 1));
        if (!c.played.empty()) {
            EXPECT_EQ(audio->getLastPlayedEffect(), c.played);
        }
    }

    // The same key now resolves through the new theme: "BTN_TOUCH" was touch.wav in Forest and is
    // splash.wav in Ocean.
    themes->setCurrentTheme(kOcean);
    themes->playSFX("BTN_TOUCH");
    EXPECT_EQ(audio->getLastPlayedEffect(), "sounds/splash.wav");
}

TEST_F(ThemeManagerTest, SoundSectionNamesCanBeChanged)
{
    pe::RefPtr<ThemeManager> themes = makeManager();
    EXPECT_EQ(themes->getSFXSection(), "SFX");
    EXPECT_EQ(themes->getBGMSection(), "BGM");
    // Set before the theme is applied, because the effects section is read when effects are
    // preloaded. The music section below is looked up when music is played, so changing it takes
    // effect without applying the theme again.
    themes->setSFXSection("Voice");
    themes->setCurrentTheme(kForest);
    EXPECT_EQ(preloadedEffects(), (std::vector<std::string>{"sounds/voice.wav"}));
    themes->setBGMSection("Voice");
    themes->playBGM("HELLO");
    EXPECT_EQ(pe::AudioEngine::getInstance()->getBackgroundMusic(), "sounds/voice.wav");
}

TEST_F(ThemeManagerTest, MusicPlaysByKeyFromAMusicFile)
{
    pe::RefPtr<ThemeManager> themes = makeManager();
    pe::AudioEngine* audio = pe::AudioEngine::getInstance();
    // Ocean has no music.
    themes->playBGM("Play");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    themes->setCurrentTheme(kForest);
    // A key that is not there leaves the music as it was, here silent.
    themes->playBGM("Absent");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    themes->playBGM("Play");
    EXPECT_EQ(audio->getBackgroundMusic(), "sounds/music.wav");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    themes->pauseBGM();
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    themes->resumeBGM();
    EXPECT_FALSE(audio->isBackgroundMusicPaused());
    themes->stopBGM();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(ThemeManagerTest, ReleaseUnloadsTheCurrentTheme)
{
    ThemeManager_impl* manager = ThemeManager_impl::create();
    manager->setup();
    // This constructor adds a reference to the one from create(), which makes two. The release()
    // below brings the count back to one, and the object can still be examined.
    pe::RefPtr<ThemeManager> keep(manager);
    ASSERT_TRUE(pe::SpriteFrameCache::getInstance().hasSpriteFrame("ocean_wave.png"));
    // The theme is unloaded by this call although a reference remains. Later lookups on the
    // surviving object find no theme and give empty text.
    manager->release();
    EXPECT_EQ(keep->getReferenceCount(), 1u);
    EXPECT_FALSE(pe::SpriteFrameCache::getInstance().hasSpriteFrame("ocean_wave.png"));
    EXPECT_TRUE(preloadedEffects().empty());
    EXPECT_EQ(keep->getString("", "Name"), "");
}

TEST_F(ThemeManagerTest, TheSingletonIsMadeOnce)
{
    // Other tests of this process may have made it already, over other
    // fixtures, so only its identity is checked here; setup() is tested above.
    ThemeManager* themes = ThemeManager::getInstance();
    ASSERT_NE(themes, nullptr);
    EXPECT_EQ(ThemeManager::getInstance(), themes);
    EXPECT_GE(themes->getReferenceCount(), 1u);
}

// A theme list that cannot give themes: missing, truncated, or "Themes" not an array.
class BadThemeListTest : public ::testing::TestWithParam<std::string> {};

// The environment is a local here and not a fixture member because its root folder depends on the
// parameter. The getters must give their empty values and the playing calls must do nothing when
// the list has no themes.
TEST_P(BadThemeListTest, LeavesAnEmptyManagerAndSaysSo)
{
    // Declared before the environment that may use its path, so the folder is removed only after
    // the environment is gone.
    pe::test::TempDirectory empty;
    const std::string root = GetParam().empty() ? empty.path() : ServicesTestEnvironment::fixture(GetParam());
    ServicesTestEnvironment env(root);
    pe::RefPtr<ThemeManager> themes = makeManager();

    EXPECT_TRUE(themes->getThemesInfo().empty());
    EXPECT_TRUE(env.loggedContaining("themes.plist lists no themes"));
    EXPECT_EQ(themes->getString("", "Name"), "");
    EXPECT_EQ(themes->getColor("Game", "Background"), pe::Color4B(0, 0, 0, 0));
    EXPECT_EQ(themes->getVec2("Game", "Offset"), pe::Vec2());
    EXPECT_TRUE(themes->getDict("", "MainMenu").isNull());
    EXPECT_TRUE(themes->getArray("", "Textures").isNull());
    themes->setCurrentTheme(1);
    themes->playSFX("BTN_TOUCH");
    themes->playBGM("Play");
    EXPECT_EQ(pe::AudioEngine::getInstance()->getPlayedEffectCount(), 0u);
    EXPECT_FALSE(pe::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(pe::SpriteFrameCache::getInstance().size(), 0u);
    // Still -1 after setCurrentTheme(1): with no theme to apply, no ID is stored.
    EXPECT_EQ(storedTheme(), -1);
}

INSTANTIATE_TEST_SUITE_P(ThemeLists, BadThemeListTest,
                         ::testing::Values(std::string(), "theme-corrupt-list", "theme-empty-list"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // "theme-corrupt-list" is named "corrupt".
                             const std::string& folder = info.param;
                             // Test names may not contain dashes, so the prefix and the last part
                             // are cut off. In "theme-corrupt-list" the last dash is at index 13,
                             // which leaves 13 - 6 = 7 characters from index 6, "corrupt".
                             return folder.empty() ? std::string("missing") : folder.substr(6, folder.rfind('-') - 6);
                         });

} // namespace
