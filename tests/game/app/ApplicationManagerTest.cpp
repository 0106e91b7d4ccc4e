/*
 * Checks how the application manager weighs the description shipped with the program against the
 * one an earlier start stored in app.plist. The loading tests prepare or remove that file, call
 * loadAppInfoFile, and then look at the log, the progress keys and the file. The outcome is a
 * first install, an update, the stored description kept, or a replacement that leaves the progress
 * alone. Saves go through the shared SaveWriter, so the helpers flush it before they touch the
 * file. The remaining tests cover the version arithmetic, the version text and the initialised
 * flag.
 */
#include "game/control/ControlTestFixture.h"

#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "engine/io/SaveWriter.h"
#include "game/app/ApplicationManager_impl.h"
#include "support/TempDirectory.h"

#include <filesystem>
#include <fstream>

using pe::test::ControlTest;

namespace {

// The real manager's behaviour on a directly made instance, without the
// services that getInstance starts.
class VersionCheckedApp : public ApplicationManager_impl {
public:
    using ApplicationManager_impl::m_versionNo;
};

// The numbers go in as strings, the form getVersionNo reads; a case that needs integers or plain
// text overwrites VersionNo afterwards. An empty vector gives an empty list, not a missing key.
pe::Value info(const std::vector<std::string>& numbers, const std::string& description = "shipped",
               const std::string& shortName = "Pelmora")
{
    pe::Value::Array list;
    for (const std::string& n : numbers)
        list.push_back(pe::Value(n));
    pe::ValueDictionary dict;
    dict.set("ShortName", pe::Value(shortName));
    dict.set("VersionNo", pe::Value(std::move(list)));
    dict.set("Description", pe::Value(description));
    return pe::Value(std::move(dict));
}

class ApplicationManagerTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        m_app = new VersionCheckedApp();
    }
    void TearDown() override
    {
        // The test owns the reference that new gave it. It is released before the base fixture is
        // torn down, the reverse of the order in SetUp.
        m_app->release();
        ControlTest::TearDown();
    }

    std::string storedPath() const { return m_dir.file("app.plist"); }
    // The stored description once the saves on their way have landed.
    pe::Value storedDescription() const
    {
        pe::SaveWriter::getInstance().flush();
        return pe::PlistReader::readFile(storedPath());
    }
    void store(const pe::Value& stored)
    {
        // A save still queued from an earlier round could otherwise land after this write and
        // replace the file prepared here.
        pe::SaveWriter::getInstance().flush();
        // A failed ASSERT_TRUE leaves only this helper; the calling test carries on.
        ASSERT_TRUE(pe::PlistWriter::writeFile(stored, storedPath()));
    }
    std::string storedText() const
    {
        pe::SaveWriter::getInstance().flush();
        return pe::test::TempDirectory::read(storedPath());
    }

    VersionCheckedApp* m_app = nullptr;
};

TEST_F(ApplicationManagerTest, FirstStartRunsTheFirstInstallAndStoresTheDescription)
{
    const pe::Value shipped = info({"1", "0", "0", "300"});
    m_app->loadAppInfoFile(shipped);

    EXPECT_TRUE(logged("onNewerVersionInstalled"));
    EXPECT_TRUE(logged("Controller::First Install"));
    // A first install leaves 3 hints and level 1. Other tests start from different values, so that
    // an unwanted first install shows in these keys.
    EXPECT_EQ(stored(Progress::kMaxHintKey), 3);
    EXPECT_EQ(stored(Progress::kLastPlayedLevelKey), 1);
    EXPECT_EQ(storedDescription(), shipped);
    EXPECT_EQ(m_app->getAppInfo(), shipped);
    EXPECT_EQ(m_app->getVersionNo(), (std::vector<std::int32_t>{1, 0, 0, 300}));
    EXPECT_EQ(m_app->getAppInfoPath(), storedPath());
}

TEST_F(ApplicationManagerTest, SameOrOlderVersionAdoptsTheStoredDescription)
{
    // The stored total is 300 in both rounds and the shipped one is 300, then 250, so neither
    // shipped description is newer.
    for (const std::string build : {"300", "250"}) {
        const pe::Value previous = info({"1", "0", "0", "300"}, "stored");
        store(previous);
        const std::string before = storedText();
        pe::KeyValueStore::getInstance().setIntegerForKey(Progress::kMaxHintKey, 1);
        m_log.clear();

        m_app->loadAppInfoFile(info({"1", "0", "0", build}));
        EXPECT_EQ(m_app->getAppInfo(), previous) << build;
        // Compared as text, so a rewrite that changed only the layout would show as well.
        EXPECT_EQ(storedText(), before) << build;
        // Adopting the stored description does not fill in the manager's own version numbers.
        EXPECT_TRUE(m_app->getVersionNo().empty()) << build;
        EXPECT_FALSE(logged("onNewerVersionInstalled")) << build;
        EXPECT_EQ(stored(Progress::kMaxHintKey), 1) << build;
    }
}

TEST_F(ApplicationManagerTest, UpdateFromBuild298ResetsTheHintsAnd299KeepsThem)
{
    // The shipped total is 300, newer than all three stored builds. Builds 298 and 12 put the
    // hints back to 3, while 299 leaves the 0 set in the loop, so the boundary lies between 298
    // and 299.
    const std::pair<const char*, int> cases[] = {{"298", 3}, {"299", 0}, {"12", 3}};
    for (const auto& [previousBuild, hints] : cases) {
        store(info({"1", "0", "0", previousBuild}, "stored"));
        pe::KeyValueStore::getInstance().setIntegerForKey(Progress::kMaxHintKey, 0);
        const pe::Value shipped = info({"1", "1", "0", "300"});

        m_app->loadAppInfoFile(shipped);
        EXPECT_EQ(stored(Progress::kMaxHintKey), hints) << previousBuild;
        EXPECT_FALSE(logged("onNewerVersionInstalled")) << previousBuild;
        EXPECT_EQ(storedDescription(), shipped) << previousBuild;
        EXPECT_EQ(m_app->getAppInfo(), shipped);
        EXPECT_EQ(m_app->getVersionNo(), (std::vector<std::int32_t>{1, 1, 0, 300}));
    }
}

// It is the count of three numbers that decides here, not a low total: stored build 12 in the
// update test has a smaller total than 144 and still runs no first install.
TEST_F(ApplicationManagerTest, AStoredDescriptionWithThreeNumbersCountsAsAFirstInstall)
{
    store(info({"1", "0", "9"}, "stored")); // total 9 << 4 = 144 < 300
    m_app->loadAppInfoFile(info({"1", "0", "0", "300"}));
    EXPECT_TRUE(logged("onNewerVersionInstalled"));
    EXPECT_TRUE(logged("Controller::First Install"));
    EXPECT_EQ(stored(Progress::kMaxHintKey), 3);
}

TEST_F(ApplicationManagerTest, AnUnreadableStoredDescriptionIsReplacedWithoutHooks)
{
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the manager reads it.
    std::ofstream(storedPath()) << "<plist><dict><key>VersionNo";
    const pe::Value shipped = info({"1", "0", "0", "300"});
    m_app->loadAppInfoFile(shipped);
    EXPECT_FALSE(logged("onNewerVersionInstalled"));
    // Not the 3 of a first install: the hint key was left as it was.
    EXPECT_EQ(stored(Progress::kMaxHintKey), -1);
    EXPECT_EQ(storedDescription(), shipped);
    EXPECT_EQ(m_app->getAppInfo(), shipped);
}

// Of the wrong shape, a stored description says nothing about the install
// before: like an unreadable one it is replaced and the progress stays.
TEST_F(ApplicationManagerTest, AStoredDescriptionWithoutVersionNumbersIsReplacedWithoutHooks)
{
    pe::Value notAnArray = info({"1", "0", "0", "300"});
    notAnArray.dictionaryRef().set("VersionNo", pe::Value("1.0.0.300"));
    // getVersionNo would read "one" as 0 and give a total of 300, equal to the shipped one. The
    // load is stricter and rejects the list, otherwise this description would be kept.
    pe::Value text = info({"one", "0", "0", "300"});
    pe::Value empty = info({});
    pe::Value numbersAsIntegers = info({});
    numbersAsIntegers.dictionaryRef().set("VersionNo", pe::Value(pe::Value::Array{pe::Value::integer(1)}));
    const std::pair<const char*, pe::Value> cases[] = {
        {"not an array", notAnArray},
        {"text", text},
        {"empty", empty},
        {"integers", numbersAsIntegers},
        {"no VersionNo", pe::Value(pe::ValueDictionary{})},
    };
    const pe::Value shipped = info({"1", "0", "0", "300"});
    for (const auto& [name, description] : cases) {
        store(description);
        // The values 1 and 42 differ from the 3 and 1 that a first install writes, so either key
        // would give it away.
        pe::KeyValueStore::getInstance().setIntegerForKey(Progress::kMaxHintKey, 1);
        pe::KeyValueStore::getInstance().setIntegerForKey(Progress::kLastPlayedLevelKey, 42);
        m_log.clear();
        m_app->loadAppInfoFile(shipped);
        EXPECT_TRUE(m_log.contains({storedPath(), "has no \"VersionNo\" list of numbers; replacing it"})) << name;
        EXPECT_FALSE(logged("onNewerVersionInstalled")) << name;
        EXPECT_EQ(stored(Progress::kMaxHintKey), 1) << name;
        EXPECT_EQ(stored(Progress::kLastPlayedLevelKey), 42) << name;
        EXPECT_EQ(storedDescription(), shipped) << name;
        EXPECT_EQ(m_app->getAppInfo(), shipped) << name;
    }
}

TEST_F(ApplicationManagerTest, AMissingDescriptionBesideStoredProgressIsNoFirstInstall)
{
    const pe::Value shipped = info({"1", "0", "0", "300"});
    // One key is set in each round, which shows that either of them alone is enough to count as
    // progress.
    for (const char* key : {Progress::kMaxHintKey, Progress::kLastPlayedLevelKey}) {
        // Pending saves must land before the files are removed, or they would bring them back. The
        // reload then makes the store forget what it held in memory.
        pe::SaveWriter::getInstance().flush();
        std::filesystem::remove(storedPath());
        std::filesystem::remove(m_dir.file("settings.plist"));
        pe::KeyValueStore::getInstance().reload();
        // Zero is a stored value too: the check is whether the key is there, not whether the
        // progress is above nothing.
        pe::KeyValueStore::getInstance().setIntegerForKey(key, 0);
        m_log.clear();
        m_app->loadAppInfoFile(shipped);
        EXPECT_TRUE(m_log.contains({storedPath(), "is missing but progress is stored"})) << key;
        EXPECT_FALSE(logged("Controller::First Install")) << key;
        EXPECT_EQ(stored(key), 0) << key;
        EXPECT_EQ(storedDescription(), shipped) << key;
    }
}

TEST_F(ApplicationManagerTest, StoringLeavesNoTemporaryFileBehind)
{
    m_app->loadAppInfoFile(info({"1", "0", "0", "300"}));
    // Without the flush the listing could catch a save halfway and report a file that is about to
    // disappear.
    pe::SaveWriter::getInstance().flush();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
        names.push_back(entry.path().filename().string());
    for (const std::string& name : names)
        EXPECT_TRUE(name == "app.plist" || name == "settings.plist" || name == "levels.movegame.db") << name;
}

// The last number is shifted left by four bits for each number short of four: {7} gives 7 << 12 =
// 28672 and {1, 2} gives 2 << 8 = 512. Earlier numbers add nothing, a fifth is ignored and an
// empty list totals 0.
TEST(VersionTotalTest, OnlyTheLastOfAtMostFourNumbersCounts)
{
    struct Case {
        std::vector<std::int32_t> numbers;
        std::int64_t total;
    };
    const Case cases[] = {
        {{}, 0},           {{7}, 7 << 12},    {{1, 2}, 2 << 8},      {{1, 2, 3}, 3 << 4},
        {{1, 0, 0, 5}, 5}, {{2, 0, 0, 4}, 4}, {{1, 2, 3, 4, 99}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getTotalVersionNo(c.numbers), c.total) << c.numbers.size() << " numbers";
    // So 1.0.0-5 is newer than 2.0.0-4.
    EXPECT_GT(getTotalVersionNo(info({"1", "0", "0", "5"})), getTotalVersionNo(info({"2", "0", "0", "4"})));
}

TEST(VersionTotalTest, VersionNumbersSkipNonStringsAndReadNonNumbersAsZero)
{
    // The integer 9 is dropped, not read as zero, so later entries move up: "12" ends as the third
    // number, where its total is 12 << 4 = 192 instead of 12.
    pe::Value::Array list{pe::Value("3"), pe::Value::integer(9), pe::Value("x"), pe::Value("12")};
    pe::ValueDictionary dict;
    dict.set("VersionNo", pe::Value(std::move(list)));
    EXPECT_EQ(getVersionNo(pe::Value(dict)), (std::vector<std::int32_t>{3, 0, 12}));

    dict.set("VersionNo", pe::Value("1.0.0.1"));
    EXPECT_TRUE(getVersionNo(pe::Value(dict)).empty());
    EXPECT_TRUE(getVersionNo(pe::Value()).empty());
}

TEST_F(ApplicationManagerTest, VersionTextShowsMissingNumbersAsZero)
{
    m_app->setAppInfo(info({"1", "2", "3", "40"}, "beta", "Abc"));
    EXPECT_EQ(m_app->getVersionInfoText(), "Abc. v1.2.3-40 (beta)");
    m_app->setAppInfo(info({"1", "2"}, "beta", "Abc"));
    EXPECT_EQ(m_app->getVersionInfoText(), "Abc. v1.2.0-0 (beta)");
    // A null description still gives the full pattern, with empty texts and four zeros.
    m_app->setAppInfo(pe::Value());
    EXPECT_EQ(m_app->getVersionInfoText(), ". v0.0.0-0 ()");
}

TEST_F(ApplicationManagerTest, InitialisedFlagToggles)
{
    // The toggle returns the new state, not the one before: from false it gives true, then false
    // again.
    m_app->setInitailzed(false);
    EXPECT_TRUE(m_app->toggleInitailzed());
    EXPECT_TRUE(m_app->isInitailzed());
    EXPECT_FALSE(m_app->toggleInitailzed());
}

} // namespace
