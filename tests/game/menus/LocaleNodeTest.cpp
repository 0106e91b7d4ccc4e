// The language strip of the language dialog, with the four shipped
// languages: all four show at once.
#include "game/menus/LocaleNode.h"

#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"
#include "engine/scene/Scene.h"
#include "support/ShippedStageTest.h"

namespace {

constexpr LANG_INFO_TYPE kSpanish = 2;
constexpr LANG_INFO_TYPE kJapanese = 3;

class LocaleNodeTest : public pe::test::ShippedStageTest {
protected:
    pe::TableView* openStrip()
    {
        LocaleNode* node = LocaleNode::create({200.0f, 100.0f});
        pe::Scene* scene = pe::Scene::create();
        if (!node || !scene)
            return nullptr;
        scene->addChild(node);
        director->runWithScene(scene);
        step(0.5f);
        for (pe::Node* child : node->getChildren())
            if (auto* table = dynamic_cast<pe::TableView*>(child))
                return table;
        return nullptr;
    }

    // Whether the cell of that language lies wholly inside the strip's view.
    static bool shows(pe::TableView* table, LANG_INFO_TYPE language)
    {
        for (std::size_t i = 0; i < table->getNumberOfCells(); ++i) {
            pe::TableViewCell* cell = table->cellAtIndex(i);
            if (!cell || cell->getTag() != static_cast<int>(language))
                continue;
            const float left = cell->getPosition().x + table->getContentOffset().x;
            return left >= -0.5f && left + cell->getContentSize().width <= table->getViewSize().width + 0.5f;
        }
        return false;
    }
};

TEST_F(LocaleNodeTest, TheStripOpensOnTheCurrentLanguageAndKeepsItInViewAfterAChoice)
{
    ASSERT_EQ(LocalizeManager::getInstance()->getLangInfos().size(), 4u);
    LocalizeManager::getInstance()->setCurrentLanguge(kJapanese);
    pe::TableView* table = openStrip();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(shows(table, kJapanese)) << "the fourth language, scrolled to";

    // Choosing a language reloads the strip, which starts over at the first
    // cell unless it is scrolled to the choice again.
    pe::TableViewCell* spanish = nullptr;
    for (std::size_t i = 0; i < table->getNumberOfCells(); ++i)
        if (pe::TableViewCell* cell = table->cellAtIndex(i); cell && cell->getTag() == static_cast<int>(kSpanish))
            spanish = cell;
    ASSERT_NE(spanish, nullptr);
    ASSERT_NE(table->getDelegate(), nullptr);
    table->getDelegate()->tableCellTouched(table, spanish);
    EXPECT_EQ(LocalizeManager::getInstance()->getCurrentLanguge(), kSpanish);
    EXPECT_TRUE(shows(table, kSpanish));
    // Scrolled by the player to the last one and chosen: it stays in view.
    table->setContentOffset({table->getMinOffset(), 0.0f});
    pe::TableViewCell* japanese = table->cellAtIndex(3);
    ASSERT_NE(japanese, nullptr);
    table->getDelegate()->tableCellTouched(table, japanese);
    EXPECT_EQ(LocalizeManager::getInstance()->getCurrentLanguge(), kJapanese);
    EXPECT_TRUE(shows(table, kJapanese));
}

TEST_F(LocaleNodeTest, EveryShippedLanguageIsInViewWhicheverIsCurrent)
{
    const std::vector<_Lang_Info_> languages = LocalizeManager::getInstance()->getLangInfos();
    ASSERT_EQ(languages.size(), 4u);
    for (const _Lang_Info_& current : languages) {
        LocalizeManager::getInstance()->setCurrentLanguge(current.langID);
        pe::TableView* table = openStrip();
        ASSERT_NE(table, nullptr);
        for (const _Lang_Info_& language : languages)
            EXPECT_TRUE(shows(table, language.langID)) << language.name << " with " << current.name << " chosen";
    }
}

} // namespace
