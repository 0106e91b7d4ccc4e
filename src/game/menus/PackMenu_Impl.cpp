/*
 * Shows the packs on a carousel, describes the front one on a banner and opens the level select
 * from it. init() makes the backdrop, the back button, the banner and then the carousel, last
 * because its items come from the packs that initPackInfo() loads. From then on the carousel
 * drives the screen through its delegate calls: the start of a turn sends the banner up, a new
 * index refills it and brings it home, and a selection opens the levels. The carousel's indexes
 * are used directly on m_packs. Modal layers pause the carousel while they are open.
 */
#include "game/menus/PackMenu_Impl.h"

#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Factory.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/StageUtils.h"
#include "game/menus/Carousel_impl.h"
#include "game/menus/LevelSelectDialog.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PackList.h"
#include "game/menus/PuzzleItem.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/CustomDirector.h"
#include "game/ui/ExtensionNode.h"
#include "game/ui/KeyFocus.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/NodePlacement.h"
#include "game/ui/VisibleRect.h"

#include <string>
#include <utility>
#include <vector>

namespace {

const pe::Color4B kWhite{255, 255, 255, 255};
const pe::Color4B kBlack{0, 0, 0, 255};
constexpr float kBackInset = 10.0f;   // points
constexpr float kTitleDrop = 2.0f;    // points below the banner's top
constexpr float kDetailsDrop = 27.0f; // points below the title's top
// The back caption's centre sits in the pill right of its arrow: this far
// from the button's centre, in points, so that tall scripts stay on screen.
const pe::Vec2 kBackLabelPosition{8.0f, 2.0f};
const pe::Vec2 kBackLabelAnchor{0.5f, 0.5f};

// A translated text with its placeholders replaced; the text is data, so it
// is never handed to printf.
std::string fill(std::string text, const std::vector<std::pair<std::string, std::string>>& values)
{
    // The pairs are applied in order, and each search resumes behind the inserted value, so a
    // value that contains its own placeholder cannot loop. "{solved}/{count}" with 3 and 20
    // becomes "3/20".
    for (const auto& [placeholder, value] : values) {
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

// The anchor is the top centre, so a banner label's position is the middle of its top edge, and
// setPackBanerInfo() counts its drops down from there. The back caption shares the style but
// passes an anchor of its own to nodeAddLabel().
StageUtils::LabelAttribute bannerAttribute(const std::string& font, float size, float stroke)
{
    StageUtils::LabelAttribute attribute;
    attribute.setFontName(font);
    attribute.setFontSize(size);
    attribute.setTextColor(kWhite);
    attribute.setStorkeWidth(stroke);
    attribute.setStorkeColor(kBlack);
    attribute.setHAlignment(pe::TextHAlignment::CENTER);
    attribute.setAnchor({0.5f, 1.0f});
    return attribute;
}

} // namespace

PackMenu_Impl* PackMenu_Impl::create()
{
    return pe::makeAutoreleased(new PackMenu_Impl(), &PackMenu_Impl::init);
}

bool PackMenu_Impl::init()
{
    if (!PackMenu::init())
        return false;
    initBg();
    initMenu();
    initPackInfo();
    initCarousel();
    // Without packs, or when the carousel cannot be made, m_carousel is still null and init()
    // fails. A missing backdrop, back button or banner does not stop the menu.
    return m_carousel != nullptr;
}

void PackMenu_Impl::initBg()
{
    // The backdrop is the theme's, like every other screen's.
    if (ComponnetsNode* backdrop = ComponnetsNode::create(ThemeManager::getInstance()->getDict("", "PackMenu")))
        addChild(backdrop, kBackdropZOrder);
}

void PackMenu_Impl::initMenu()
{
    // The button needs both faces. If either picture is missing, the menu goes on without a back
    // button and leaving is up to onKeyBackClicked().
    pe::Sprite* normal = pe::Sprite::createWithSpriteFrameName("btn_option_back.png");
    pe::Sprite* selected = pe::Sprite::createWithSpriteFrameName("btn_option_back_selected.png");
    ButtonControl* back = normal && selected ? ButtonControl::create(
                              normal, selected, std::string(), [this](pe::Node* sender) { onButtonDidPressed(sender); })
                                             : nullptr;
    ExtensionNode* menu = ExtensionNode::create();
    if (!back || !menu)
        return;
    // onButtonDidPressed() recognises the button by this tag.
    back->setTag(kBackItemTag);
    back->setAnchorPoint({0.0f, 0.0f});
    back->setPosition(kBackInset, kBackInset);
    StageUtils::LabelAttribute attribute =
        bannerAttribute(LocalizeManager::getInstance()->getMessageFont(), 12.0f, 1.0f);
    pe::Label* label = StageUtils::createLabel(LocalizeManager::text("BACK"), attribute, pe::Size{});
    StageUtils::nodeAddLabel(back, label, kBackLabelPosition, kBackLabelAnchor, kBackLabelTag);
    // Drawn over the button's faces, as a button's own title is.
    if (label)
        label->setLocalZOrder(ButtonControl::kTitleZOrder);
    menu->addChild(back);
    // Lifts the button by the lower edge of the visible area: with that edge at y = 20, the
    // button's corner lands at 20 + 10 = 30.
    menu->setPosition(0.0f, VisibleRect::screen().y);
    addChild(menu, 0, kBackMenuTag);
}

void PackMenu_Impl::initPackInfo()
{
    // Read once per menu, so the lock states and star counts shown stay as they were when the menu
    // was made.
    m_packs = PackList::read();
    pe::Sprite* banner = pe::Sprite::createWithSpriteFrameName("coin_table.png");
    if (!banner)
        return;
    banner->setFlippedY(true);
    banner->setAnchorPoint({0.5f, 1.0f});
    const VisibleRect screen = VisibleRect::screen();
    // Its top edge a little inside the screen, so that its rim shows whole.
    m_bannerHome = {screen.getMidX(), screen.getMaxY() - kBannerInset};
    // Starts one banner height above its home, where carouselMoveBegan() also sends it, and waits
    // there for setPackInfo(). The anchor is the top edge: a home at y = 474 and a height of 100
    // put that edge at 574.
    banner->setPosition(m_bannerHome.x, m_bannerHome.y + banner->getContentSize().height);
    addChild(banner, 0, kBannerTag);
}

void PackMenu_Impl::initCarousel()
{
    // The carousel needs one item at least; without packs the scene is not made.
    if (m_packs.empty())
        return;
    // The menu is the carousel's delegate, and the delegate calls use m_packs and the banner, so
    // both have to be in place before this.
    m_carousel = Carousel::create(createPackItems(), this);
    if (!m_carousel)
        return;
    const VisibleRect screen = VisibleRect::screen();
    m_carousel->setPosition(screen.getMidX(), screen.getMidY() + kCarouselLift);
    addChild(m_carousel);
    // Keys: the front pack takes the focus and Enter opens it as a tap does;
    // left and right turn the carousel, and the focus follows the new front.
    auto* carousel = dynamic_cast<Carousel_impl*>(m_carousel);
    // The keyboard handling needs the concrete class; with another kind of carousel the menu still
    // opens, just without it.
    if (!carousel)
        return;
    // Looked up anew on each call, so that it follows the turning carousel; null when the index
    // lies outside the items. This and the handlers below hold a plain pointer and must not
    // outlive the carousel.
    auto front = [carousel]() -> pe::Node* {
        const auto& items = carousel->getItems();
        return carousel->getCurrentIndex() < items.size() ? items[carousel->getCurrentIndex()].get() : nullptr;
    };
    getKeyFocus().setExtraTargets([carousel, front](std::vector<KeyFocus::Target>& targets) {
        if (pe::Node* item = front())
            targets.push_back({item, [carousel] { carousel->selectFront(); }});
    });
    getKeyFocus().setPreferredTarget(front);
    getKeyFocus().setScrollHandler([carousel, front](pe::Node* focused, pe::KeyNavigation direction) {
        // Left and right are taken only while the front pack has the focus: right turns by 1, left
        // by -1.
        if (focused != front() || (direction != pe::KeyNavigation::Left && direction != pe::KeyNavigation::Right))
            return false;
        return carousel->turnBy(direction == pe::KeyNavigation::Right ? 1 : -1);
    });
}

std::vector<pe::Node*> PackMenu_Impl::createPackItems()
{
    std::vector<pe::Node*> items;
    for (const _Pack_Info_& pack : m_packs) {
        if (pe::Node* item = createPackItem(pack))
            items.push_back(item);
    }
    return items;
}

pe::Node* PackMenu_Impl::createPackItem(const _Pack_Info_& pack)
{
    pe::Sprite* item = pe::Sprite::createWithSpriteFrameName("pyramid_unlock.png");
    // An open pack keeps the plain picture; the rest is for locked ones.
    if (!item || pack.unlocked)
        return item;
    // A locked pack looks like a locked level of the level select: the
    // theme's locked tint and its padlock.
    const pe::Value look = ThemeManager::getInstance()->getDict("", "PuzzleItem");
    const std::string tint = look["LockedTint"].asText();
    // The tint is six hex digits; "FF" adds the alpha for the parser, and setColor() then takes
    // just the three colour channels. "808080" gives 128, 128, 128. Without a tint the picture
    // keeps its own colours.
    if (!tint.empty()) {
        const pe::Color4B colour = StageUtils::Color4BFromHexString(tint + "FF");
        item->setColor({colour.r, colour.g, colour.b});
    }
    if (pe::Sprite* lock = pe::Sprite::createWithSpriteFrameName(look["Lock"].asText())) {
        const pe::Size& size = item->getContentSize();
        lock->setScale(kLockScale);
        // Centred across and 35% up from the item's bottom: on an item 200 points high the lock
        // sits at y = 70.
        lock->setPosition(size.width * 0.5f, size.height * kLockHeight);
        item->addChild(lock, 1, kLockTag);
    }
    return item;
}

void PackMenu_Impl::beginning()
{
    PackMenu::beginning();
    AnalyticsManager::getInstance()->logScreen("Pack Menu");
}

void PackMenu_Impl::carouselMoveBegan(Carousel*)
{
    // Stopping a slide that is still running keeps two moves from pulling at the banner at once.
    if (pe::Node* banner = getChildByTag(kBannerTag)) {
        banner->stopAllActions();
        banner->runAction(
            pe::MoveTo::create(kBannerSlide, {m_bannerHome.x, m_bannerHome.y + banner->getContentSize().height}));
    }
}

void PackMenu_Impl::carouselIndexChanged(Carousel*, unsigned index)
{
    setPackInfo(index);
}

// The dialog gets freshly built items for the whole level set, not just for this pack; the pack's
// first level tells it where to start.
void PackMenu_Impl::carouselSelected(Carousel*, unsigned index)
{
    // A tap on a locked pack, or an index past the list, is ignored without a sound.
    if (index >= m_packs.size() || !m_packs[index].unlocked)
        return;
    // An open pack: its levels, starting on the pack's first page.
    ThemeManager::getInstance()->playSFX("BTN_TOUCH");
    // Its pack title leads back here.
    DialogBox::LevelSelectDialog(kLevelSelectTag, this, this, getLevelItems(),
                                 static_cast<int>(m_packs[index].firstLevel), [this] {
                                     // The dialog is looked up by its tag when the callback runs,
                                     // since no pointer to it is kept; if it has gone by then,
                                     // nothing happens.
                                     if (auto* dialog = dynamic_cast<ModalLayer*>(getChildByTag(kLevelSelectTag)))
                                         dialog->menuCloseCallback(nullptr);
                                 });
}

void PackMenu_Impl::setPackInfo(unsigned index)
{
    pe::Node* banner = getChildByTag(kBannerTag);
    if (!banner || index >= m_packs.size())
        return;
    // The text is exchanged before the slide home begins, so the banner comes back with the new
    // pack on it. Stopping the actions cancels a slide away that has not finished.
    setPackBanerInfo(banner, m_packs[index]);
    banner->stopAllActions();
    banner->runAction(pe::MoveTo::create(kBannerSlide, m_bannerHome));
}

// Writes a title and a details label. The level range ends at first + count - 1, so a pack of 20
// levels from 21 reads "21-40". PackList skips entries without levels, so the end is never below
// the start.
void PackMenu_Impl::setPackBanerInfo(pe::Node* banner, const _Pack_Info_& pack)
{
    // Drops the labels of the pack shown before; otherwise the texts would pile up on one another.
    banner->removeAllChildren();
    LocalizeManager* localize = LocalizeManager::getInstance();
    const pe::Size& size = banner->getContentSize();
    pe::Label* title = StageUtils::createLabel(LocalizeManager::text(pack.name),
                                               bannerAttribute(localize->getTitleFont(), 20.0f, 2.0f), pe::Size{});
    if (title) {
        // On a banner 90 points high the title's top is at 88 and the details' top at 90 - 2 - 27
        // = 61.
        title->setPosition(size.width * 0.5f, size.height - kTitleDrop);
        banner->addChild(title);
    }
    // The pack's levels, then its progress (solved levels and stars) or,
    // while it is locked, what opens it.
    std::string details = LocalizeManager::text("LEVEL") + " " + std::to_string(pack.firstLevel) + "-"
                          + std::to_string(pack.firstLevel + pack.levelCount - 1) + "\n";
    // Two lines fit the banner: the progress on one, or what opens the pack.
    if (pack.unlocked) {
        details += fill(LocalizeManager::text("PACK_SOLVED"), {{"{solved}", std::to_string(pack.solvedLevels)},
                                                               {"{count}", std::to_string(pack.levelCount)}});
        // The total counts three stars a level, so 20 levels make 60.
        details += "   "
                   + fill(LocalizeManager::text("PACK_STARS"),
                          {{"{stars}", std::to_string(pack.stars)}, {"{count}", std::to_string(pack.levelCount * 3)}});
    } else {
        details += LocalizeManager::text("PACK_LOCKED_LINE");
    }
    pe::Label* info =
        StageUtils::createLabel(details, bannerAttribute(localize->getMessageFont(), 12.0f, 1.0f), pe::Size{});
    if (info) {
        info->setPosition(size.width * 0.5f, size.height - kTitleDrop - kDetailsDrop);
        banner->addChild(info);
    }
}

void PackMenu_Impl::onButtonDidPressed(pe::Node* sender)
{
    // The button plays the touch sound and then leaves by the same route as the back key, which
    // itself is silent.
    if (sender && sender->getTag() == kBackItemTag) {
        ThemeManager::getInstance()->playSFX("BTN_TOUCH");
        onKeyBackClicked();
    }
}

void PackMenu_Impl::onKeyBackClicked()
{
    // Popping needs the scene that pushed this one still underneath, so a menu that replaced its
    // predecessor has to have the flag set.
    if (m_backToMainMenu)
        swithToMain();
    else
        CustomDirector::getInstance()->popSceneWithTransition(kTransitionTime);
}

void PackMenu_Impl::swithToMain()
{
    // If the main menu cannot be made, the pack menu stays on screen.
    if (pe::Scene* menu = MainMenu::createScene(false))
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, menu));
}

void PackMenu_Impl::onModalEntering(ModalLayer*)
{
    // Holds the carousel still under a modal layer; onModalDidClosed() has to follow, or it stays
    // paused.
    if (m_carousel)
        m_carousel->pause();
}

void PackMenu_Impl::onModalDidClosed(ModalLayer*)
{
    if (m_carousel)
        m_carousel->resume();
}
