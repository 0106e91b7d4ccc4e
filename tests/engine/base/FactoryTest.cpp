/*
 * Checks that makeAutoreleased runs an initialiser on a fresh object, hands the object out through
 * the autorelease pool on success, and deletes it and answers null on failure. Probe writes its
 * steps and its own destruction to a log, so a test compares the order of events even after the
 * object is gone. The pool is shared by the tests, so the fixture drains it after each one.
 */
#include "engine/base/Factory.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pe::test {
namespace {

// Records what its initialisers saw and whether it has died, in a log the
// test owns (the object may be gone when the test looks).
class Probe : public Ref {
public:
    // The log is held by reference and must outlive the probe, as the destructor still writes to
    // it.
    explicit Probe(std::vector<std::string>& log) : m_log(log) {}
    ~Probe() override { m_log.push_back("deleted"); }

    bool initWith(int value, bool succeed)
    {
        m_log.push_back("init " + std::to_string(value));
        return succeed;
    }
    const Probe* initAnsweringPointer(bool succeed)
    {
        m_log.push_back("pointer init");
        return succeed ? this : nullptr;
    }
    bool step(const std::string& name, bool succeed)
    {
        m_log.push_back(name);
        return succeed;
    }

private:
    std::vector<std::string>& m_log;
};

class FactoryTest : public ::testing::Test {
protected:
    // Runs while log is still alive, so a probe left in the pool can write "deleted" to it.
    void TearDown() override { AutoreleasePool::instance().drain(); }
    std::vector<std::string> log;
};

TEST_F(FactoryTest, AnInitialiserThatSucceedsHandsOutTheObjectAutoreleased)
{
    Probe* made = makeAutoreleased(new Probe(log), &Probe::initWith, 7, true);
    ASSERT_NE(made, nullptr);
    // The one reference is the pool's, so the drain below brings the count to 0 and deletes the
    // probe.
    EXPECT_EQ(made->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::instance().contains(made));
    EXPECT_EQ(log, (std::vector<std::string>{"init 7"}));

    AutoreleasePool::instance().drain();
    EXPECT_EQ(log, (std::vector<std::string>{"init 7", "deleted"}));
}

TEST_F(FactoryTest, AFailedInitialiserDeletesTheObjectAndHandsOutNull)
{
    EXPECT_EQ(makeAutoreleased(new Probe(log), &Probe::initWith, 3, false), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"init 3", "deleted"}));
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(FactoryTest, AnInitialiserAnsweringAPointerFailsOnNull)
{
    Probe* made = makeAutoreleased(new Probe(log), &Probe::initAnsweringPointer, true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(AutoreleasePool::instance().contains(made));

    // The first probe is still in the pool; its "deleted" comes with the drain in TearDown, after
    // the comparison below.
    log.clear();
    EXPECT_EQ(makeAutoreleased(new Probe(log), &Probe::initAnsweringPointer, false), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"pointer init", "deleted"}));
}

TEST_F(FactoryTest, StepsRunInOrderAndTheFirstFailureEndsTheObject)
{
    struct Case {
        bool firstSucceeds;
        bool secondSucceeds;
        std::vector<std::string> expected;
        bool made;
    };
    const std::vector<Case> cases = {
        {true, true, {"init", "setup"}, true},
        {true, false, {"init", "setup", "deleted"}, false},
        {false, true, {"init", "deleted"}, false},
    };
    for (const Case& c : cases) {
        log.clear();
        // The && stops at the first false: for {false, true} "setup" is never logged, leaving
        // "init", "deleted".
        Probe* made = makeAutoreleased(new Probe(log), [&c](Probe& probe) {
            return probe.step("init", c.firstSucceeds) && probe.step("setup", c.secondSucceeds);
        });
        EXPECT_EQ(made != nullptr, c.made);
        EXPECT_EQ(log, c.expected);
        if (made) {
            EXPECT_TRUE(AutoreleasePool::instance().contains(made));
        }
        // A made probe logs "deleted" here, after its case was compared, and the next case's clear
        // removes the entry.
        AutoreleasePool::instance().drain();
    }
}

} // namespace
} // namespace pe::test
