/*
 * Shows one theme preview at a time and leaves for the main menu, either unchanged or with the
 * chosen theme applied. init builds the arrows, the close button and one hidden-or-shown frame per
 * theme, tagged with the theme's ID; onEnter then picks the starting index, and showTheme fades
 * the frames to match it. Choosing a theme goes through endThemeSelect, which starts the prefetch
 * and a white cover, and waitForTheme, polled until both are done. The two ways out share
 * m_applying, so whichever comes first shuts out the other.
 */
#include "game/menus/ThemeSelect_impl.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/input/KeyCode.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionCrossFade.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/menus/MainMenu.h"
#include "game/menus/ThemeFrame.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ThemeManager_impl.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/ExtensionNode.h"
#include "game/ui/VisibleRect.h"

#include <cstdlib>

namespace {

const pe::Size kArrowExtraSize{0.0f, 5.0f};
constexpr float kArrowInset = 10.0f; // points from the screen's corners
// The frame's middle sits this far below the screen's, leaving room for the
// title and the theme's name above it (points).
constexpr float kFrameDrop = 12.0f;

// Flips every sprite of a face (a flat face holds its pictures as children).
void flipSprites(pe::Node* face)
{
    if (auto* sprite = dynamic_cast<pe::Sprite*>(face))
        sprite->setFlippedX(true);
    for (pe::Node* child : face->getChildren())
        flipSprites(child);
}

} // namespace

ThemeSelect_impl* ThemeSelect_impl::create()
{
    return pe::makeAutoreleased(new ThemeSelect_impl(), &ThemeSelect_impl::init);
}

ThemeSelect_impl::ThemeSelect_impl() : m_keyFocus(std::make_unique<KeyFocus>(*this))
{
}

ThemeSelect_impl::~ThemeSelect_impl() = default;

bool ThemeSelect_impl::init()
{
    if (!pe::LayerColor::init())
        return false;
    // The layer's own colour stays clear: the backdrop and the title are the
    // theme's.
    setOpacity(0);
    setKeyboardEnabled(true);
    const VisibleRect screen = VisibleRect::screen();
    ThemeManager* theme = ThemeManager::getInstance();
    // A null backdrop is tolerated. Its z order of -1 keeps it behind the arrows at 0 and the
    // frames, which start at 1.
    if (ComponnetsNode* backdrop = ComponnetsNode::create(theme->getDict("", "ThemeSelect")))
        addChild(backdrop, kBackdropZOrder);

    ExtensionNode* arrows = ExtensionNode::create();
    if (!arrows)
        return false;
    // Each button needs its own set of faces, because the right-hand set is mirrored in place
    // below.
    const std::vector<pe::Node*> leftFaces = ButtonControl::createFlatNodes("btn_back.png", kArrowExtraSize);
    std::vector<pe::Node*> rightFaces = ButtonControl::createFlatNodes("btn_back.png", kArrowExtraSize);
    // Faces 0 and 1 are both indexed, so fewer than two leaves the arrows null; the screen still
    // opens, and enableArrows skips null buttons.
    if (leftFaces.size() >= 2 && rightFaces.size() >= 2) {
        m_previousButton =
            ButtonControl::create(leftFaces[0], leftFaces[1], std::string(), [this](pe::Node*) { previous(); });
        for (pe::Node* face : rightFaces)
            flipSprites(face);
        m_nextButton =
            ButtonControl::create(rightFaces[0], rightFaces[1], std::string(), [this](pe::Node*) { next(); });
    }
    if (m_previousButton && m_nextButton) {
        // Named for tools that find them on the page.
        m_previousButton->setName("PreviousTheme");
        m_nextButton->setName("NextTheme");
        m_previousButton->setAnchorPoint({0.0f, 0.0f});
        m_previousButton->setPosition(screen.x + kArrowInset, screen.y + kArrowInset);
        // Anchoring each arrow at its own outer corner makes the inset hold whatever the width of
        // the button's picture.
        m_nextButton->setAnchorPoint({1.0f, 0.0f});
        m_nextButton->setPosition(screen.getMaxX() - kArrowInset, screen.y + kArrowInset);
        arrows->addChild(m_previousButton);
        arrows->addChild(m_nextButton);
    }
    // The dialogs' close button, top right: a way out that applies nothing.
    m_closeButton = StageUtils::createButtonFromDict(theme->getDict("DialogBox", "NoButton"));
    if (m_closeButton) {
        m_closeButton->setName("CloseThemes");
        m_closeButton->setCallback([this](pe::Node*) { leave(); });
        m_closeButton->setAnchorPoint({1.0f, 1.0f});
        m_closeButton->setPosition(screen.getMaxX() - kArrowInset, screen.getMaxY() - kArrowInset);
        arrows->addChild(m_closeButton);
    }
    addChild(arrows, 0, kArrowMenuTag);

    const std::vector<_THEME_INFO> themes = ThemeManager::getInstance()->getThemesInfo();
    for (std::size_t i = 0; i < themes.size(); ++i) {
        ThemeFrame* frame = ThemeFrame::create(themes[i]);
        if (!frame)
            continue;
        frame->setPosition(screen.getMidX(), screen.getMidY() - kFrameDrop);
        frame->setThemSelector(this);
        // The z orders count down, so three themes get 3, 2 and 1: earlier themes lie over later
        // ones, and every frame lies over the arrow menu at 0. The tag is how showTheme finds the
        // frame again.
        addChild(frame, static_cast<int>(themes.size() - i), static_cast<int>(themes[i].themeID));
    }
    m_themes = themes;
    return true;
}

void ThemeSelect_impl::onEnter()
{
    ThemeSelect::onEnter();
    // The stored choice; a run whose theme was picked for it alone (nothing
    // stored) opens on the theme it shows.
    constexpr int kNotStored = -1;
    m_themeAtEntering =
        pe::KeyValueStore::getInstance().getIntegerForKey(ThemeManager_impl::kCurrentThemeKey, kNotStored);
    // Text without a leading number makes atoi return 0, which matches no theme because their IDs
    // start at 1.
    if (m_themeAtEntering == kNotStored)
        m_themeAtEntering = std::atoi(ThemeManager::getInstance()->getValue("", "ID").c_str());
    // The theme count stands for "none shown" and stays if no ID matches. The arrows recover from
    // it: with three themes, index 3 steps forward to 0 and back to 2.
    m_index = m_themes.size();
    for (std::size_t i = 0; i < m_themes.size(); ++i) {
        if (static_cast<int>(m_themes[i].themeID) == m_themeAtEntering) {
            m_index = i;
            break;
        }
    }
    AnalyticsManager::getInstance()->logScreen("Theme Select");
    schedule([this](float) { m_keyFocus->updateRing(); }, 0.0f, kKeyFocusRingKey);
    showTheme();
}

void ThemeSelect_impl::onKeyPressed(pe::KeyCode code)
{
    // navigate can press the focused button, whose callback may leave this scene, so the ring is
    // updated only if the layer is still running.
    if (m_keyFocus->navigate(pe::navigationOf(code)) && isRunning())
        m_keyFocus->updateRing();
}

void ThemeSelect_impl::onExit()
{
    unschedule(kKeyFocusRingKey);
    unschedule(kWaitForThemeKey);
    // A theme looked at and not chosen is not kept in memory.
    ThemeManager::getInstance()->dropPrefetch();
    ThemeSelect::onExit();
}

void ThemeSelect_impl::enableArrows(bool enabled)
{
    for (ButtonControl* arrow : {m_previousButton, m_nextButton}) {
        if (arrow)
            arrow->setDisabled(!enabled);
    }
}

void ThemeSelect_impl::showTheme()
{
    // The arrows stay off until a fade ends. All the fades last kFadeTime, so it does not matter
    // which frame's callback turns them on again; with no frames at all they stay off.
    enableArrows(false);
    std::size_t shown = 0;
    for (const _THEME_INFO& info : m_themes) {
        auto* frame = dynamic_cast<ThemeFrame*>(getChildByTag(static_cast<int>(info.themeID)));
        if (!frame)
            continue;
        // A fade-out still under way would end by hiding its frame, even if that frame is the one
        // now to be shown.
        frame->stopAllActions();
        if (shown == m_index) {
            // Its sheets are read while the player looks, so that choosing
            // it swaps them at once.
            ThemeManager::getInstance()->prefetchTheme(static_cast<int>(info.themeID));
            // An earlier fade-out may have left the frame invisible, and a fade-in changes only
            // its opacity.
            frame->setVisible(true);
            frame->runAction(pe::Sequence::create(
                {pe::FadeIn::create(kFadeTime), pe::CallFunc::create([this] { enableArrows(true); })}));
        } else {
            frame->runAction(pe::Sequence::create(
                {pe::FadeOut::create(kFadeTime), pe::CallFunc::createWithNode([this](pe::Node* node) {
                     // The callback receives the node that ran the action, so it hides its own
                     // frame without capturing a pointer to it.
                     node->setVisible(false);
                     enableArrows(true);
                 })}));
        }
        ++shown;
    }
}

void ThemeSelect_impl::previous()
{
    ThemeManager::getInstance()->playSFX("BTN_TOUCH");
    // The index is unsigned, so 0 is swapped for the theme count before the subtraction: with
    // three themes, 0 goes to 2 and 2 goes to 1.
    m_index = (m_index == 0 ? m_themes.size() : m_index) - 1;
    showTheme();
}

void ThemeSelect_impl::next()
{
    ThemeManager::getInstance()->playSFX("BTN_TOUCH");
    // Comparing with >= wraps both the last theme and the "none shown" index to the first.
    m_index = m_index + 1 >= m_themes.size() ? 0 : m_index + 1;
    showTheme();
}

void ThemeSelect_impl::leave()
{
    // Also covers a back key released while a chosen theme is being applied, which must not
    // replace the scene a second time.
    if (m_applying)
        return;
    m_applying = true;
    enableArrows(false);
    ThemeManager::getInstance()->playSFX("BTN_TOUCH");
    if (pe::Scene* menu = MainMenu::createScene(false))
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, menu));
}

void ThemeSelect_impl::onKeyReleased(pe::KeyCode code)
{
    if (code == pe::KeyCode::Back)
        leave();
}

void ThemeSelect_impl::endThemeSelect(int themeID)
{
    // A second tap would add another white cover and restart the wait.
    if (m_applying)
        return;
    m_applying = true;
    enableArrows(false);
    ThemeManager* theme = ThemeManager::getInstance();
    theme->playSFX("BTN_TOUCH");
    // Choosing the theme already in use leaves m_pendingTheme at 0, so waitForTheme goes straight
    // to the menu once the cover is up.
    if (themeID != m_themeAtEntering) {
        m_pendingTheme = themeID;
        theme->prefetchTheme(themeID);
    }
    const VisibleRect screen = VisibleRect::screen();
    auto* white = pe::LayerColor::create({255, 255, 255, 255}, screen.width, screen.height);
    white->setPosition(screen.x, screen.y);
    // The layer is created opaque, so it is cleared here for the fade-in to start from nothing.
    white->setOpacity(0);
    addChild(white, kWhiteZOrder);
    white->runAction(
        pe::Sequence::create({pe::FadeIn::create(kWhiteFadeTime), pe::CallFunc::create([this] { m_covered = true; })}));
    // Polling runs alongside the fade, so reading the theme and covering the screen overlap
    // instead of adding up.
    schedule([this](float) { waitForTheme(); }, 0.0f, kWaitForThemeKey);
}

void ThemeSelect_impl::waitForTheme()
{
    // Nothing changes until the cover is fully opaque, which hides the switch of theme from the
    // player.
    if (!m_covered)
        return;
    ThemeManager* theme = ThemeManager::getInstance();
    if (m_pendingTheme != 0) {
        if (!theme->isThemeReady(m_pendingTheme)) {
            // Asked again each frame: a prefetch dropped meanwhile starts over
            // instead of being waited for forever (the call does nothing while
            // this theme's prefetch runs).
            theme->prefetchTheme(m_pendingTheme);
            return;
        }
        // Applying and building the menu take a frame each, so that neither
        // frame carries both.
        theme->setCurrentTheme(m_pendingTheme);
        // Zero marks the theme as applied: this frame ends here, and the next call falls through
        // to building the menu.
        m_pendingTheme = 0;
        return;
    }
    // Stopped before the scene is replaced, since another call during the transition would build a
    // second menu.
    unschedule(kWaitForThemeKey);
    if (pe::Scene* menu = MainMenu::createScene(true))
        pe::Director::getInstance()->replaceScene(pe::TransitionCrossFade::create(kTransitionTime, menu));
}
