/*
 * Puts the theme's menu tree on screen, wires its controls and leads the player on to other scenes
 * and dialogs. wipeOut builds the tree into m_menuNode, first from init with transparent controls,
 * later after a language change with visible ones. On stage a white cover fades, the title letters
 * spin, and menuAnimate fades the controls in, finding them by the tags set in setupButtons.
 * Dialogs get this menu as parent and delegate, and the tag of a closing one decides in
 * onModalDidClosed whether to rebuild the menu or start play.
 */
#include "game/menus/MainMenu_Impl.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Factory.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/platform/BrowserPage.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/control/DailyProgress.h"
#include "game/control/GameController.h"
#include "game/data/StageUtils.h"
#include "game/menus/ApplicationShell.h"
#include "game/menus/DailyMenu.h"
#include "game/menus/FindNode.h"
#include "game/menus/LanguageDialog.h"
#include "game/menus/LevelSelectDialog.h"
#include "game/menus/LocaleNode.h"
#include "game/menus/NarratorDialog.h"
#include "game/menus/PackMenu.h"
#include "game/menus/PuzzleItem.h"
#include "game/menus/SoundSwitch.h"
#include "game/menus/ThemeSelectScene.h"
#include "game/menus/TutorialDialog.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/BackgroundMusic.h"
#include "game/services/FacebookManager.h"
#include "game/services/LocalizeManager.h"
#include "game/services/OfflineSocialPlugin.h"
#include "game/services/ReducedMotion.h"
#include "game/services/ServicePlugins.h"
#include "game/services/SocialPlugin.h"
#include "game/services/ThemeManager.h"
#include "game/ui/Asking.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/FoldingMenu.h"
#include "game/ui/GroupNode.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/TitleLook.h"
#include "game/ui/VisibleRect.h"

#include <vector>

namespace {

// The idle pulse of the play button and the press of the language button.
constexpr float kPulseStep = 0.2f;
// The press scales in three steps of this length, 0.3 seconds in all. The fades running beside it
// take 0.15 + 0.075 = 0.225 seconds, so the opacity is back before the size is.
constexpr float kPressStep = 0.1f;
constexpr float kPressFadeOut = 0.15f;
constexpr float kPressFadeIn = 0.075f;
constexpr std::uint8_t kPressOpacity = 143;
// The option button turns by this much (degrees) as it opens, in kOptionTurnTime seconds.
constexpr float kOptionTurn = 45.0f;
constexpr float kOptionTurnTime = 0.3f;
// The open option menu's column reaches up past the title's left letters
// and runs over the corner's cells (the theme's node of this name): both
// fade out of its way in this many seconds, and back.
constexpr const char* kCornerCellsName = "CornerCells";
constexpr float kColumnFadeTime = 0.2f;
constexpr int kColumnFadeActionTag = 4110; // an action tag, on the faded nodes
// The title group shrinks on screens at least this wide (points).
constexpr float kTitleScaleWidth = 320.0f;
constexpr float kTitleScale = 0.8f;
// The language button's pressed picture.
const pe::Color3B kPressedTint{127, 127, 127};
// Parts of the title that keep still during the entrance.
constexpr const char* kStillTitlePart = "The";
constexpr const char* kCopyrightKey = "MENU_COPYRIGHT";

// Squeezes the button, stretches it, then returns it to full size. The scales are absolute and end
// at 1, so a repeated pulse does not drift, but a button with another resting scale would end up
// at 1 too. With kPulseStep one round takes 3 * 0.2 = 0.6 seconds.
pe::ActionInterval* pressScaling(float step)
{
    return pe::Sequence::create({pe::ScaleTo::create(step, 0.95f, 0.97f), pe::ScaleTo::create(step, 1.05f, 1.03f),
                                 pe::ScaleTo::create(step, 1.0f, 1.0f)});
}

} // namespace

MainMenu_Impl* MainMenu_Impl::create()
{
    return pe::makeAutoreleased(new MainMenu_Impl(), &MainMenu_Impl::init);
}

bool MainMenu_Impl::init()
{
    if (!MainMenu::init())
        return false;
    // Init succeeds even when the theme's tree cannot be made. m_menuNode is null then, which is
    // why later methods test it before use.
    wipeOut(true);
    return true;
}

void MainMenu_Impl::wipeOut(bool entrance)
{
    // A rebuilt menu replaces the old one rather than stacking over it.
    if (m_menuNode) {
        m_menuNode->removeFromParent();
        // Cleared before the new tree is made, so that a failure below leaves null rather than a
        // pointer to the removed node.
        m_menuNode = nullptr;
    }
    ComponnetsNode* menuNode = ComponnetsNode::create(ThemeManager::getInstance()->getDict("", "MainMenu"));
    if (!menuNode)
        return;
    addChild(menuNode, 0, kMenuNodeTag);
    // Must be set before setupButtons, which shows the sound and motion states by looking up the
    // option menu through m_menuNode.
    m_menuNode = menuNode;
    setupLabels(menuNode);
    setupButtons(menuNode, entrance);
}

void MainMenu_Impl::setupLabels(pe::Node* menuNode)
{
    if (auto* copyright = MenuNodes::findNamed<pe::Label>(menuNode, "COPYRIGHT")) {
        copyright->setString(LocalizeManager::text(kCopyrightKey));
        copyright->setVisible(false);
    }
    if (auto* build = MenuNodes::findNamed<pe::Label>(menuNode, "BUILDNO")) {
        if (const ApplicationShell* shell = ApplicationShell::current())
            build->setString(shell->getVersionInfoText());
        build->setVisible(false);
    }
    if (auto* title = MenuNodes::findNamed<GroupNode>(menuNode, "PmaTitle")) {
        // titleAnimate spins the letters only if it finds this tag, and clearOptionColumn finds
        // the title by it.
        title->setTag(kTitleTag);
        if (VisibleRect::screen().width >= kTitleScaleWidth)
            title->setScale(kTitleScale);
    }
}

void MainMenu_Impl::setupButtons(pe::Node* menuNode, bool entrance)
{
    // The controls that start transparent when the menu makes its entrance. menuAnimate brings
    // them back by its own list of tags, so a control added here also needs its tag in that list,
    // or it stays invisible after the entrance. Each control is optional: one the theme leaves out
    // is simply not wired.
    std::vector<pe::Node*> controls;
    if (auto* playButton = MenuNodes::findNamed<ButtonControl>(menuNode, "PlayButton")) {
        playButton->setCallback([this](pe::Node*) { play(); });
        playButton->setIdleAction(pressScaling(kPulseStep));
        playButton->setTag(kPlayButtonTag);
        controls.push_back(playButton);
    }
    if (auto* packButton = MenuNodes::findNamed<ButtonControl>(menuNode, "PackButton")) {
        packButton->setCallback([this](pe::Node*) { packs(); });
        packButton->setTag(kPackButtonTag);
        controls.push_back(packButton);
    }
    if (auto* levelButton = MenuNodes::findNamed<ButtonControl>(menuNode, "LevelButton")) {
        levelButton->setCallback([this](pe::Node*) { levels(); });
        levelButton->setTag(kLevelButtonTag);
        controls.push_back(levelButton);
    }
    if (auto* dailyButton = MenuNodes::findNamed<ButtonControl>(menuNode, "DailyButton")) {
        dailyButton->setCallback([this](pe::Node*) { daily(); });
        dailyButton->setTag(kDailyButtonTag);
        controls.push_back(dailyButton);
    }
    // The week's daily puzzles are made while the player looks at the menu,
    // today's first, so that the daily screen finds them ready.
    DailyMenu::requestWeek(DailyProgress::today());
    if (auto* options = MenuNodes::findNamed<FoldingMenu>(menuNode, "OptionButton")) {
        // Turns a plain action into a button callback that plays the touch sound first. The
        // methods wired through it therefore play no sound themselves, unlike play(), packs(),
        // levels() and daily(), which are connected directly.
        const auto withSound = [](std::function<void()> action) {
            return [action](pe::Node*) {
                ThemeManager::getInstance()->playSFX("BTN_TOUCH");
                action();
            };
        };
        if (ButtonControl* item = options->getMenuItemByName("ExitApp"))
            item->setCallback(withSound([this] { askForExit(); }));
        if (ButtonControl* item = options->getMenuItemByName("Tutorial"))
            item->setCallback(withSound([this] { testTutorial(); }));
        if (ButtonControl* item = options->getMenuItemByName("Theme"))
            item->setCallback(withSound([this] { theme(); }));
        if (ButtonControl* item = options->getMenuItemByName("Sound"))
            item->setCallback(withSound([this] { toggleSound(); }));
        if (ButtonControl* item = options->getMenuItemByName("Motion"))
            item->setCallback(withSound([this] { toggleMotion(); }));
        if (ButtonControl* item = options->getMenuItemByName("Editor"))
            item->setCallback(withSound([this] { editor(); }));
        options->setCallback([this](pe::Node* sender) {
            ThemeManager::getInstance()->playSFX("BTN_TOUCH");
            // An unfolded menu passes true, which fades the title and corner cells out; a folded
            // one passes false and brings them back.
            if (const auto* menu = dynamic_cast<const FoldingMenu*>(sender))
                clearOptionColumn(!menu->isFolded());
        });
        auto* turn = pe::RotateBy::create(kOptionTurnTime, kOptionTurn);
        options->setUnFoldAction(turn);
        // The reverse turns by -45 degrees, so the button ends at the angle it started from.
        options->setFoldingAction(turn->reverse());
        // Needed before the two show calls below, since showSwitchState finds the option menu by
        // this tag.
        options->setTag(kOptionMenuTag);
        // Fades with the other controls whatever its description says.
        options->setCascadeOpacityEnabled(true);
        controls.push_back(options);
        showSoundState();
        showMotionState();
    }

    // The language button: the current language's icon, and the same icon
    // greyed while pressed.
    LocalizeManager* localize = LocalizeManager::getInstance();
    // Read at each build, so the rebuild after a language change also brings the new language's
    // icon.
    const std::string icon = LocaleNode::iconFor(localize->getLangInfo(localize->getCurrentLanguge()));
    pe::Sprite* normal = pe::Sprite::createWithSpriteFrameName(icon);
    pe::Sprite* selected = pe::Sprite::createWithSpriteFrameName(icon);
    // The button needs both pictures; when the icon's frame is missing, the menu goes without a
    // language button.
    if (normal && selected) {
        selected->setColor(kPressedTint);
        ButtonControl* languageButton =
            ButtonControl::create(normal, selected, std::string(), [this](pe::Node*) { language(); });
        if (languageButton) {
            languageButton->setActiveAction(pe::Spawn::create(
                {pressScaling(kPressStep), pe::Sequence::create({pe::FadeTo::create(kPressFadeOut, kPressOpacity),
                                                                 pe::FadeIn::create(kPressFadeIn)})}));
            ThemeManager* theme = ThemeManager::getInstance();
            const pe::Value place = theme->getDict("MainMenu", "LanguageButton");
            const pe::Vec2 anchor = StageUtils::anchorFromString(place["Anchor"].asText());
            const pe::Vec2 offset = StageUtils::vec2FromString(place["Offset"].asText());
            // In the menu node, which covers the visible area: its own area.
            const VisibleRect screen = VisibleRect::screen();
            languageButton->setAnchorPoint(anchor);
            // The anchor picks both the point of the screen and the point of the button that meet
            // there, and the offset shifts them apart. With anchor (1, 0), offset (-10, 10) and a
            // screen of 320 by 480 the button's bottom right corner lies at (310, 10), ten points
            // in from the screen's own corner.
            languageButton->setPosition(anchor.x * screen.width + offset.x, anchor.y * screen.height + offset.y);
            menuNode->addChild(languageButton, 1, kLanguageButtonTag);
            controls.push_back(languageButton);
        }
    }

    auto* socialButton = MenuNodes::findNamed<ButtonControl>(menuNode, "FBButton");
    if (socialButton && !ServicePlugins::social().isAvailable()) {
        // A build without a social network: a button that could only say
        // so is not shown.
        socialButton->removeFromParent();
        socialButton = nullptr;
    }
    if (socialButton) {
        socialButton->setCallback([this](pe::Node*) { social(); });
        // A player who is already logged in has nothing to press here; onLogin sets the same state
        // when a later login ends.
        socialButton->setDisabled(ServicePlugins::social().isLoggedIn());
        socialButton->setTag(kSocialButtonTag);
        controls.push_back(socialButton);
    }

    // A rebuild after a language change passes false and leaves the controls visible, because
    // menuAnimate does not run again to fade them in.
    if (entrance) {
        for (pe::Node* control : controls)
            control->setOpacity(0);
    }
}

void MainMenu_Impl::beginning()
{
    MainMenu::beginning();
    const VisibleRect screen = VisibleRect::screen();
    // Covers the whole menu in white, so the controls' transparent start is not seen as a gap. The
    // entrance hangs on this cover: titleAnimate is called only from the end of its fade.
    auto* cover = pe::LayerColor::create({255, 255, 255, 255}, screen.width, screen.height);
    cover->setPosition(screen.x, screen.y);
    addChild(cover, kCoverZOrder);
    cover->runAction(pe::Sequence::create({pe::FadeOut::create(getIsFromSplash() ? kCoverFadeFromSplash : kCoverFade),
                                           pe::CallFunc::createWithNode([this](pe::Node* node) {
                                               node->removeFromParent();
                                               titleAnimate();
                                           })}));
    ServicePlugins::social().setListener(this);
    BackgroundMusic::play("Menu");
    AnalyticsManager::getInstance()->logScreen("Main Menu");
}

// Withdraws this menu only if it is still the listener. If another object has registered in the
// meantime, such as a new main menu, its registration is left alone.
void MainMenu_Impl::endding()
{
    // The plugin must not call a menu that has left the stage.
    if (ServicePlugins::social().getListener() == this)
        ServicePlugins::social().setListener(nullptr);
    MainMenu::endding();
}

// Spins the title's letters one after another and then calls menuAnimate. Without a tagged title
// it goes straight to menuAnimate, since the controls would otherwise stay transparent.
void MainMenu_Impl::titleAnimate()
{
    pe::Node* title = MenuNodes::findNamed<GroupNode>(m_menuNode, "PmaTitle");
    if (!title || title->getTag() != kTitleTag) {
        menuAnimate();
        return;
    }
    const float step = getIsFromSplash() ? kTitleStepFromSplash : kTitleStep;
    const float spin = getIsFromSplash() ? kTitleSpinFromSplash : kTitleSpin;
    int turning = 0;
    // Reduced motion: the title stands still; the menu comes in as before.
    const bool still = pe::Director::getInstance()->isReducedMotion();
    for (pe::Node* part : title->getChildren()) {
        if (still || part->getName() == kStillTitlePart)
            continue;
        // The title's letters are pictures of text: mid-turn they show
        // their front, never their mirrored back.
        part->setShowsBackFace(false);
        // A full turn about the vertical axis, which leaves the letter as it was. The wait grows
        // with the letters already turning: with a step of 0.1 seconds the first starts at 0, the
        // second at 0.1 and the third at 0.2. Skipped parts are not counted, so they leave no
        // pause in the row.
        part->runAction(pe::Sequence::create({pe::DelayTime::create(static_cast<float>(turning) * step),
                                              pe::RotateBy::create(spin, pe::Vec3{0.0f, 360.0f, 0.0f})}));
        ++turning;
    }
    // The delay starts together with the letters and not after the last one, so kMenuDelay alone
    // sets when the controls appear, however many letters the title has.
    title->runAction(
        pe::Sequence::create({pe::DelayTime::create(kMenuDelay), pe::CallFunc::create([this] { menuAnimate(); })}));
}

void MainMenu_Impl::menuAnimate()
{
    if (!m_menuNode)
        return;
    // The option menu fades in with the others so that it is seen whatever
    // its theme description says about cascading opacity.
    for (int tag : {kLanguageButtonTag, kLevelButtonTag, kSocialButtonTag, kPlayButtonTag, kPackButtonTag,
                    kOptionMenuTag, kDailyButtonTag}) {
        // The tags are looked up among the menu node's direct children, and a control the theme or
        // build lacks is passed over.
        if (pe::Node* control = m_menuNode->getChildByTag(tag)) {
            control->setOpacity(0);
            control->runAction(pe::FadeIn::create(kControlsFadeIn));
        }
    }
}

void MainMenu_Impl::play()
{
    ThemeManager::getInstance()->playSFX("TITLE_PLAY");
    pe::KeyValueStore& settings = pe::KeyValueStore::getInstance();
    if (settings.getIntegerForKey(kTutorialShownKey, 0) == 0) {
        // A new player learns the rules before the first board; stored at
        // once, so that it opens only this time (the option menu still
        // offers it).
        settings.setIntegerForKey(kTutorialShownKey, 1);
        openTutorial(kFirstPlayTutorialTag);
        // With the tutorial open, play starts when it closes: onModalDidClosed recognises this tag
        // and calls startPlaying. If the dialog could not be opened there is no such child, and
        // the game starts right away instead of the press being lost.
        if (getChildByTag(kFirstPlayTutorialTag))
            return;
    }
    startPlaying();
}

// Reached from the play button and from the end of the first tutorial. Without a shell, or when no
// scene can be made, the menu stays on screen.
void MainMenu_Impl::startPlaying()
{
    // Index 0 asks for the last played level.
    GameController::getInstance()->setLevelIndex(0);
    AnalyticsManager::getInstance()->logEvent("Puzzle", "Play", "Last Play", 0);
    ApplicationShell* shell = ApplicationShell::current();
    if (pe::Scene* game = shell ? shell->createPlayScene() : nullptr)
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, game));
}

void MainMenu_Impl::daily()
{
    ThemeManager::getInstance()->playSFX("BTN_TOUCH");
    AnalyticsManager::getInstance()->logEvent("Button", "Callback", "Daily", 0);
    if (pe::Scene* scene = DailyMenu::createScene())
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, scene));
}

void MainMenu_Impl::levels()
{
    ThemeManager::getInstance()->playSFX("BTN_TOUCH");
    AnalyticsManager::getInstance()->logEvent("Button", "Callback", "Levels", 0);
    // Uses the same tag as MainMenu::createScene does for a level select opened with the scene,
    // and the default arguments: the shipped levels, at the last played one's page.
    DialogBox::LevelSelectDialog(kLevelSelectTag, this, this, getLevelItems());
}

void MainMenu_Impl::askForExit()
{
    // A web page cannot close itself: there the back key on the main menu
    // does nothing, rather than offer an exit that would freeze the page.
    if (!pe::BrowserPage::canEndItself())
        return;
    DialogBox::Asking(
        kExitQuestionTag, this, this,
        [](pe::Node* sender) {
            auto* dialog = dynamic_cast<DialogBox::BasicDialogBox*>(sender);
            // Only the answer with index 0 ends the program; any other index just lets the dialog
            // close. The shell does the ending when there is one, the director otherwise.
            if (dialog && dialog->getSelectedItemIndex() == 0) {
                if (ApplicationShell* shell = ApplicationShell::current())
                    shell->exit();
                else
                    pe::Director::getInstance()->end();
            }
        },
        LocalizeManager::text("EXIT_TITLE"), LocalizeManager::text("EXIT_APP"), {0.5f, 0.0f}, {0.0f, 160.0f},
        DialogBox::TitleLook::kWarning);
}

void MainMenu_Impl::packs()
{
    ThemeManager::getInstance()->playSFX("BTN_TOUCH");
    AnalyticsManager::getInstance()->logEvent("Button", "Callback", "Packs", 0);
    if (pe::Scene* scene = PackMenu::createScene(true))
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, scene));
}

void MainMenu_Impl::testTutorial()
{
    // A different tag from the first-play tutorial, so closing this one returns to the menu and
    // does not start a game.
    openTutorial(kTutorialTag);
}

void MainMenu_Impl::openTutorial(int tag)
{
    // The tutorial's title and pages come from the theme, so that the
    // pictures follow the look and the texts the language.
    ThemeManager* theme = ThemeManager::getInstance();
    const pe::Value tutorial = theme->getDict("", "Tutorial");
    std::vector<TutorialPage> pages;
    for (const pe::Value& page : tutorial["Pages"].asArray()) {
        // Entries that are not dictionaries are left out. The text is translated now, in the
        // current language, while the entry itself goes along as the page's description.
        if (page.isDictionary())
            pages.push_back({LocalizeManager::text(page["Text"].asText()), page});
    }
    DialogBox::TutorialDialog(tag, this, this, LocalizeManager::text(tutorial["Title"].asText()), pages);
}

void MainMenu_Impl::theme()
{
    if (pe::Scene* scene = ThemeSelectScene::create())
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, scene));
}

void MainMenu_Impl::editor()
{
    ApplicationShell* shell = ApplicationShell::current();
    if (pe::Scene* scene = shell ? shell->createEditorScene() : nullptr)
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, scene));
}

void MainMenu_Impl::language()
{
    ThemeManager::getInstance()->playSFX("BTN_TOUCH");
    AnalyticsManager::getInstance()->logEvent("Button", "Callback", "Language", 0);
    languageDlg();
}

void MainMenu_Impl::languageDlg()
{
    // Kept so that updateLocalize can compare when the dialog closes. The language dialog switches
    // at once on each touch, so a player who goes from one language to another and back ends where
    // they began, and the menu is not rebuilt.
    m_langAtDialogOpen = LocalizeManager::getInstance()->getCurrentLanguge();
    DialogBox::LanguageDialog(kLanguageDialogTag, this, this, {0.5f, 1.0f}, {0.0f, -50.0f});
}

void MainMenu_Impl::social()
{
    ThemeManager::getInstance()->playSFX("BTN_TOUCH");
    SocialPlugin& plugin = ServicePlugins::social();
    // The outcome comes back through onLogin; beginning() registers this menu as the listener for
    // it.
    if (!plugin.isLoggedIn())
        plugin.login();
}

void MainMenu_Impl::toggleSound()
{
    SoundSwitch::setOn(!SoundSwitch::isOn());
    showSoundState();
}

void MainMenu_Impl::showSoundState()
{
    // The theme names one sprite frame for each state, under "On" and "Off", so the picture
    // follows the theme as well as the switch.
    showSwitchState("Sound",
                    ThemeManager::getInstance()->getString("MainMenu:SoundButton", SoundSwitch::isOn() ? "On" : "Off"));
}

void MainMenu_Impl::clearOptionColumn(bool open)
{
    if (!m_menuNode)
        return;
    for (pe::Node* node :
         {m_menuNode->getChildByTag(kTitleTag), MenuNodes::findNamed<pe::Node>(m_menuNode, kCornerCellsName)}) {
        if (!node)
            continue;
        // The title and the cells are groups: without cascading, their children would keep their
        // own opacity and stay visible.
        node->setCascadeOpacityEnabled(true);
        // Opening and closing quickly would otherwise leave two fades pulling the opacity to 0 and
        // to 255 at once. Stopping the earlier one lets the new fade go on from the opacity
        // reached so far.
        node->stopActionByTag(kColumnFadeActionTag);
        pe::Action* fade = pe::FadeTo::create(kColumnFadeTime, open ? 0 : 255);
        fade->setTag(kColumnFadeActionTag);
        node->runAction(fade);
    }
}

void MainMenu_Impl::toggleMotion()
{
    ReducedMotion::setOn(!ReducedMotion::isOn());
    showMotionState();
}

void MainMenu_Impl::showMotionState()
{
    showSwitchState("Motion", ThemeManager::getInstance()->getString("MainMenu:MotionButton",
                                                                     ReducedMotion::isOn() ? "Reduced" : "Full"));
}

// Puts the given sprite frame on an option item's normal, selected and disabled faces, so the
// picture stays right in whichever state the button is drawn. It does nothing when the theme has
// no option menu or no item of that name.
void MainMenu_Impl::showSwitchState(const std::string& item, const std::string& frame)
{
    auto* options = dynamic_cast<FoldingMenu*>(m_menuNode ? m_menuNode->getChildByTag(kOptionMenuTag) : nullptr);
    ButtonControl* button = options ? options->getMenuItemByName(item) : nullptr;
    if (!button)
        return;
    // Bubble and flat faces hold the picture as their first sprite.
    for (pe::Node* face : {button->getNormalNode(), button->getSelectedNode(), button->getDisabledNode()}) {
        if (!face)
            continue;
        // A face may be the sprite itself; otherwise its direct children are searched in order and
        // the first sprite is taken. A face with neither is left as it is.
        auto* picture = dynamic_cast<pe::Sprite*>(face);
        for (std::size_t i = 0; !picture && i < face->getChildrenCount(); ++i)
            picture = dynamic_cast<pe::Sprite*>(face->getChildren()[i]);
        if (picture)
            picture->setSpriteFrame(frame);
    }
}

void MainMenu_Impl::updateLocalize()
{
    if (LocalizeManager::getInstance()->getCurrentLanguge() == m_langAtDialogOpen)
        return;
    const VisibleRect screen = VisibleRect::screen();
    auto* white = pe::LayerColor::create({255, 255, 255, 255}, screen.width, screen.height);
    white->setPosition(screen.x, screen.y);
    // Starts transparent and fades to full white, and the tree is swapped only then, so the player
    // does not see the old menu vanish. The white fades out over the finished new menu and removes
    // itself last.
    white->setOpacity(0);
    addChild(white, kRefreshZOrder);
    white->runAction(
        pe::Sequence::create({pe::FadeIn::create(kRefreshFade), pe::CallFunc::create([this] { wipeOut(false); }),
                              pe::FadeOut::create(kRefreshFade),
                              pe::CallFunc::createWithNode([](pe::Node* node) { node->removeFromParent(); })}));
}

void MainMenu_Impl::onKeyBackClicked()
{
    askForExit();
}

void MainMenu_Impl::onModalEntering(ModalLayer*)
{
    // Holds the play button's idle pulse while a dialog is over the menu; onModalDidClosed sets it
    // going again.
    if (pe::Node* playButton = m_menuNode ? m_menuNode->getChildByTag(kPlayButtonTag) : nullptr)
        playButton->pause();
}

void MainMenu_Impl::onModalDidClosed(ModalLayer* sender)
{
    if (pe::Node* playButton = m_menuNode ? m_menuNode->getChildByTag(kPlayButtonTag) : nullptr)
        playButton->resume();
    if (sender && sender->getTag() == kLanguageDialogTag)
        updateLocalize();
    // Play resumes here after the rules were shown on the first press of the play button,
    // whichever way that dialog was closed.
    if (sender && sender->getTag() == kFirstPlayTutorialTag)
        startPlaying();
}

// The answer to the login begun in social(). Success disables the button, as setupButtons does for
// a player already logged in, and failure enables it so that the player can try again. Only the
// message of the offline plugin opens a dialog; other failures show none here.
void MainMenu_Impl::onLogin(bool success, const std::string& message)
{
    FacebookManager::getInstance()->GetMyInfo();
    if (auto* socialButton =
            dynamic_cast<ButtonControl*>(m_menuNode ? m_menuNode->getChildByTag(kSocialButtonTag) : nullptr))
        socialButton->setDisabled(success);
    // The stand-in plugin of a build without a social network: say so
    // rather than doing nothing.
    if (!success && message == OfflineSocialPlugin::kUnavailableMessage)
        DialogBox::MessageDialog(kSocialDialogTag, this, this, LocalizeManager::text("SOCIAL_UNAVAILABLE_TITLE"),
                                 LocalizeManager::text("SOCIAL_UNAVAILABLE_MSG"));
}
