/*
 * Checks that a ValueDictionary keeps insertion order and finds, replaces and erases entries alike
 * at sizes 0 to 40, then that equality compares contents and not order. Each round starts from a
 * fresh dictionary, and its later steps rely on key0 being replaced first and erased after.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <string>

namespace pe {
namespace {

// Small dictionaries are searched in order and larger ones through an index;
// every size on both sides of the switch must behave the same.
TEST(ValueDictionaryTest, LookupsReplacementsAndErasesHoldAtEverySize)
{
    for (int size = 0; size <= 40; ++size) {
        ValueDictionary dictionary;
        for (int i = 0; i < size; ++i) {
            dictionary.set("key" + std::to_string(i), Value::integer(i));
        }
        ASSERT_EQ(dictionary.size(), static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) {
            const Value* found = dictionary.find("key" + std::to_string(i));
            ASSERT_NE(found, nullptr) << size << " " << i;
            EXPECT_EQ(found->asInt(), i);
        }
        EXPECT_EQ(dictionary.find("absent"), nullptr);

        // The steps below need key0, and the key list of an empty dictionary has no front element.
        if (size == 0) {
            continue;
        }
        dictionary.set("key0", Value("replaced")); // keeps its place
        EXPECT_EQ(dictionary.keys().front(), "key0");
        EXPECT_EQ(dictionary.find("key0")->asText(), "replaced");
        EXPECT_EQ(dictionary.size(), static_cast<std::size_t>(size));

        EXPECT_TRUE(dictionary.erase("key0"));
        EXPECT_FALSE(dictionary.erase("key0"));
        EXPECT_EQ(dictionary.find("key0"), nullptr);
        for (int i = 1; i < size; ++i) {
            ASSERT_NE(dictionary.find("key" + std::to_string(i)), nullptr) << size << " " << i;
            EXPECT_EQ(dictionary.find("key" + std::to_string(i))->asInt(), i);
        }
        // Indexing with an unknown key adds it at the end. At size 1 the erase has emptied the
        // dictionary, so "new" is then its sole entry.
        dictionary["new"] = Value("appended");
        EXPECT_EQ(dictionary.keys().back(), "new");
        EXPECT_EQ(dictionary.find("new")->asText(), "appended");
    }
}

TEST(ValueDictionaryTest, EqualityIgnoresOrder)
{
    ValueDictionary forward;
    ValueDictionary backward;
    for (int i = 0; i < 30; ++i) {
        forward.set(std::to_string(i), Value::integer(i));
        backward.set(std::to_string(29 - i), Value::integer(29 - i));
    }
    EXPECT_TRUE(forward == backward);
    // Both still hold 30 keys; one value, 6 instead of 5, must be enough to make them differ.
    backward.set("5", Value::integer(6));
    EXPECT_FALSE(forward == backward);
}

} // namespace
} // namespace pe
