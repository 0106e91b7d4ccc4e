/*
 * Builds a language picker: a title, the current language's name and a sideways strip with one
 * icon cell per language. Initialising makes the parts, then setupLayout measures and places them
 * and attaches them as children. The table asks this node for its cells, and each cell carries its
 * language's ID in its tag. A touch reads that ID back, switches the language, fades both labels
 * to the new text and reloads the strip so that the check mark moves.
 */
#include "game/menus/LocaleNode.h"

#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/base/Factory.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/TitleLook.h"

#include <algorithm>

namespace {

const pe::Size kDefaultCellSize{70.0f, 65.0f};
// Wide enough for every shipped language, so that none is hidden behind the
// strip's edge; a longer list scrolls.
constexpr std::size_t kCellsInView = 4;
constexpr float kTableMargin = 20.0f; // points above and below the strip
constexpr float kTableLift = 10.0f;   // points from the bottom
const pe::Color4B kWhite{255, 255, 255, 255};
const pe::Color4B kBlack{0, 0, 0, 255};

StageUtils::LabelAttribute titleAttribute()
{
    StageUtils::LabelAttribute attribute;
    const DialogBox::TitleLook look = DialogBox::TitleLook::fromTheme(DialogBox::TitleLook::kPlain);
    attribute.setTitleProfile(20.0f, look.text, 2.0f, look.stroke);
    attribute.setFontName(LocalizeManager::getInstance()->getSystemFont());
    return attribute;
}

// Shared by the current language's name under the title and the name on each icon, so a change
// here alters both.
StageUtils::LabelAttribute messageAttribute()
{
    StageUtils::LabelAttribute attribute;
    attribute.setMessageProfile(12.0f, kWhite, 1.0f, kBlack);
    attribute.setFontName(LocalizeManager::getInstance()->getSystemFont());
    return attribute;
}

std::string currentLanguageName()
{
    LocalizeManager* localize = LocalizeManager::getInstance();
    return localize->getLangInfo(localize->getCurrentLanguge()).name;
}

} // namespace

LocaleNode* LocaleNode::create()
{
    return pe::makeAutoreleased(new LocaleNode(), &LocaleNode::init);
}

LocaleNode* LocaleNode::create(const pe::Size& minimumSize)
{
    // Only this overload lays the node out; after plain create() the strip and labels are not
    // children of the node until setupLayout is called.
    LocaleNode* node = create();
    if (node)
        node->setupLayout(minimumSize);
    return node;
}

bool LocaleNode::onInit()
{
    // Must come first: setupTableView passes on the m_tableSize worked out here.
    initDefault();
    setupLabels();
    setupTableView();
    return m_tableView && m_titleLabel && m_nameLabel;
}

void LocaleNode::initDefault()
{
    m_cellSize = kDefaultCellSize;
    const std::size_t languages = LocalizeManager::getInstance()->getLangInfos().size();
    // One cell per language, up to kCellsInView: three languages give a strip of 210 by 65 points,
    // six give 280 by 65 and the rest is reached by scrolling.
    m_tableSize = {static_cast<float>(std::min(languages, kCellsInView)) * m_cellSize.width, m_cellSize.height};
    m_checkmark = "checkmark.png";
}

void LocaleNode::setupLabels()
{
    m_titleLabel = StageUtils::createLabel(LocalizeManager::text("LANGUAGE"), titleAttribute(), pe::Size{});
    m_nameLabel = StageUtils::createLabel(currentLanguageName(), messageAttribute(), pe::Size{});
}

void LocaleNode::setupTableView()
{
    m_tableView = pe::TableView::create(this, m_tableSize);
    if (!m_tableView)
        return;
    m_tableView->setDelegate(this);
    m_tableView->setDirection(pe::TableView::Direction::Horizontal);
}

void LocaleNode::setupLayout(const pe::Size& minimumSize)
{
    if (!m_tableView || !m_titleLabel || !m_nameLabel)
        return;
    // The height stacks strip, margin and both labels: with labels 24 and 14 high it is 65 + 20 +
    // 24 + 14 = 123. The width is that of the widest part. minimumSize can only enlarge the
    // result, and extra height falls between the labels, which hang from the top, and the strip
    // near the bottom.
    pe::Size size{m_tableSize.width, m_tableSize.height + kTableMargin};
    for (const pe::Label* label : {m_titleLabel, m_nameLabel}) {
        size.width = std::max(size.width, label->getContentSize().width);
        size.height += label->getContentSize().height;
    }
    size.width = std::max(size.width, minimumSize.width);
    size.height = std::max(size.height, minimumSize.height);
    setContentSize(size);

    m_tableView->setAnchorPoint({0.5f, 0.0f});
    m_tableView->setPosition(size.width * 0.5f - m_tableSize.width * 0.5f, kTableLift);
    m_titleLabel->setAnchorPoint({0.5f, 1.0f});
    m_titleLabel->setPosition(size.width * 0.5f, size.height);
    m_nameLabel->setAnchorPoint({0.5f, 1.0f});
    m_nameLabel->setPosition(size.width * 0.5f, size.height - m_titleLabel->getContentSize().height);
    addChild(m_tableView);
    addChild(m_titleLabel);
    addChild(m_nameLabel);
}

void LocaleNode::beginning()
{
    ExtensionNode::beginning();
    reloadShowingCurrent();
}

void LocaleNode::reloadShowingCurrent()
{
    if (!m_tableView)
        return;
    m_tableView->reloadData();
    LocalizeManager* localize = LocalizeManager::getInstance();
    const std::vector<_Lang_Info_> languages = localize->getLangInfos();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].langID != localize->getCurrentLanguge())
            continue;
        // The right edge of the current cell. For the sixth cell it is 6 * 70 = 420; in a strip of
        // 280 the offset becomes 280 - 420 = -140, which puts that cell flush with the strip's
        // right edge. A cell that already fits, such as the second (140), needs no scrolling.
        const float cellEnd = static_cast<float>(i + 1) * m_cellSize.width;
        if (cellEnd > m_tableSize.width)
            m_tableView->setContentOffset({m_tableSize.width - cellEnd, 0.0f});
        return;
    }
}

std::size_t LocaleNode::numberOfCellsInTableView(pe::TableView*)
{
    return LocalizeManager::getInstance()->getLangInfos().size();
}

pe::Size LocaleNode::tableCellSizeForIndex(pe::TableView*, std::size_t)
{
    return m_cellSize;
}

pe::TableViewCell* LocaleNode::tableCellAtIndex(pe::TableView* table, std::size_t index)
{
    pe::TableViewCell* cell = table->dequeueCell();
    if (!cell)
        cell = pe::TableViewCell::create();
    // A reused cell still holds the icon and check mark of the language it showed before.
    cell->removeAllChildren();
    // The cell fills its slot of the strip: that is what the key focus rings.
    cell->setContentSize(m_cellSize);
    LocalizeManager* localize = LocalizeManager::getInstance();
    const _Lang_Info_ language = localize->getLangInfoFromIndex(static_cast<int>(index));
    // tableCellTouched gets only the cell, so the tag is what tells it the language.
    cell->setTag(static_cast<int>(language.langID));

    if (language.langID == localize->getCurrentLanguge() && !m_checkmark.empty()
        && pe::SpriteFrameCache::getInstance().hasSpriteFrame(m_checkmark)) {
        if (pe::Sprite* mark = pe::Sprite::createWithSpriteFrameName(m_checkmark)) {
            mark->setAnchorPoint({0.5f, 0.0f});
            mark->setPosition(m_cellSize.width * 0.5f, 0.0f);
            cell->addChild(mark, 0, kCheckmarkTag);
        }
    }
    if (pe::Sprite* icon = pe::Sprite::createWithSpriteFrameName(iconFor(language))) {
        icon->setAnchorPoint({0.5f, 1.0f});
        icon->setPosition(m_cellSize.width * 0.5f, m_cellSize.height);
        StageUtils::LabelAttribute attribute = messageAttribute();
        attribute.setAnchor({0.5f, 1.0f});
        attribute.setAnchorPos({0.5f, 0.0f});
        if (pe::Label* name = StageUtils::createLabel(language.name, attribute, icon->getBoundingBox().size))
            icon->addChild(name);
        cell->addChild(icon);
    }
    return cell;
}

void LocaleNode::tableCellTouched(pe::TableView*, pe::TableViewCell* cell)
{
    LocalizeManager* localize = LocalizeManager::getInstance();
    if (!cell || static_cast<LANG_INFO_TYPE>(cell->getTag()) == localize->getCurrentLanguge())
        return;
    ThemeManager::getInstance()->playSFX("BTN_TOUCH");
    // The switch comes first, since the texts and the check mark set below are read from the
    // current language.
    localize->setCurrentLanguge(static_cast<LANG_INFO_TYPE>(cell->getTag()));
    localize->prepareFonts();
    StageUtils::labelUpdateString(m_titleLabel, LocalizeManager::text("LANGUAGE"), pe::FadeOut::create(kTextFade),
                                  pe::FadeIn::create(kTextFade));
    StageUtils::labelUpdateString(m_nameLabel, currentLanguageName(), pe::FadeOut::create(kTextFade),
                                  pe::FadeIn::create(kTextFade));
    reloadShowingCurrent();
}

std::string LocaleNode::iconFor(const _Lang_Info_& language)
{
    const std::string prefix = ThemeManager::getInstance()->getString("MainMenu:LanguageButton", "IconPrefix");
    // A prefix of "flag_" and a suffix of "de" look for "flag_de.png". With an empty prefix the
    // themed name is not used, even if such a frame exists.
    const std::string themed = prefix + language.suffix + ".png";
    if (!prefix.empty() && pe::SpriteFrameCache::getInstance().hasSpriteFrame(themed))
        return themed;
    return language.iconFileName;
}
