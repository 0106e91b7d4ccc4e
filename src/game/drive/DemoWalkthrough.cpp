/*
 * Plays a fixed script over the game's screens, tapping controls through the event dispatcher and
 * asking for numbered pictures along the way. start() builds the list of steps and schedules
 * tick(), which runs at most one step per frame once its wait has passed and its condition, if it
 * has one, holds or has timed out. Each step relies on the screen the earlier ones left behind, so
 * their order matters. A step that returns false is recorded and marks the run as failed, but the
 * walk goes on to the next.
 */
#include "game/drive/DemoWalkthrough.h"

#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardMove.h"
#include "game/drive/BoardAutoplay.h"
#include "game/drive/GameAutoplay.h"
#include "game/game/GameWinDialog_impl.h"
#include "game/game/Game_Base.h"
#include "game/game/OptionDialog.h"
#include "game/menus/Carousel_impl.h"
#include "game/menus/GridNode.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/PackMenu.h"
#include "game/menus/PackMenu_Impl.h"
#include "game/menus/ThemeFrame.h"
#include "game/menus/ThemeSelect_impl.h"
#include "game/services/LocalizeManager.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/FoldingMenu.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// One finger is enough for the whole walk.
constexpr int kTouchId = 1;
// The moves are all sent within one call of drag(), not spread over frames.
constexpr int kDragSteps = 12;
// How long the screens are left to settle, in seconds.
constexpr float kEntrance = 3.6f;
constexpr float kDialogOpen = 1.2f;
constexpr float kShort = 0.8f;
constexpr float kSceneChange = 1.5f;
constexpr float kThemeChange = 4.5f;
// The play scene's title flies in before the board is ready.
constexpr float kLevelStart = 5.0f;
// A short wait for the step that then watches for the result dialog through its condition.
constexpr float kPollStep = 0.5f;
constexpr int kAutoplayTag = 0x0DE0;
// The "High contrast" theme and the Thai language, by their list positions.
constexpr unsigned kContrastThemeID = 2;
constexpr const char* kThaiSuffix = "th";

// Looks only at the scene's first child, so that child must be the screen's main layer. The cast
// doubles as a test of which screen is showing: on another one it gives null, and the steps that
// rely on it are skipped.
template <typename T>
T* runningLayer()
{
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0)
        return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front());
}

MainMenu_Impl* menu()
{
    return runningLayer<MainMenu_Impl>();
}

// Gives null when the menu, its control node or the tag is missing; tapNode() turns that into a
// skipped step.
pe::Node* menuControl(int tag)
{
    MainMenu_Impl* main = menu();
    return main && main->getMenuNode() ? main->getMenuNode()->getChildByTag(tag) : nullptr;
}

FoldingMenu* optionMenu()
{
    return dynamic_cast<FoldingMenu*>(menuControl(MainMenu_Impl::kOptionMenuTag));
}

Game_Base* game()
{
    return runningLayer<Game_Base>();
}

pe::Node* gameChild(int tag)
{
    Game_Base* layer = game();
    return layer ? layer->getChildByTag(tag) : nullptr;
}

// Serves as a step's condition and is asked again inside the step, because a condition that times
// out lets the step run anyway.
bool boardReady()
{
    Game_Base* layer = game();
    auto* board = layer ? dynamic_cast<BoardMove*>(layer->getBoard()) : nullptr;
    return board && board->isReady();
}

// Dialogs hang from the main layer itself, while the buttons found by menuControl() hang from its
// menu node.
pe::Node* menuDialog(int tag)
{
    MainMenu_Impl* main = menu();
    return main ? main->getChildByTag(tag) : nullptr;
}

// The middle of a node on the screen.
pe::Vec2 middleOf(const pe::Node* node)
{
    // Converts from the node's own space, so its anchor, scale and parents are accounted for. A
    // node of 100 x 40 gives the local point (50, 20).
    const pe::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

} // namespace

DemoWalkthrough::DemoWalkthrough(std::string folder) : m_folder(std::move(folder))
{
    // picture() adds its own slash, so "shots/" is kept as "shots". The empty test comes first
    // because back() needs at least one character.
    if (!m_folder.empty() && m_folder.back() == '/')
        m_folder.pop_back();
}

DemoWalkthrough::~DemoWalkthrough()
{
    // The scheduled callback holds this object's address, so it must be gone before the object is.
    // A walk that was never started has nothing to remove.
    if (m_started)
        pe::Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

void DemoWalkthrough::start()
{
    if (!m_folder.empty()) {
        // With an error code the call reports a failure instead of throwing; it is logged and the
        // walk still runs.
        std::error_code error;
        std::filesystem::create_directories(m_folder, error);
        if (error)
            pe::log("Error: cannot create the picture folder %s: %s", m_folder.c_str(), error.message().c_str());
    }
    buildSteps();
    // Registered under `this`, the same key the destructor uses to remove it.
    pe::Director::getInstance()->getScheduler().scheduleUpdate([this](float dt) { tick(dt); }, this, 0, false);
    m_started = true;
}

void DemoWalkthrough::tick(float elapsed)
{
    if (m_next >= m_steps.size())
        return;
    // Time since the last step ran, not since the start of the walk.
    m_waited += elapsed;
    const Step& next = m_steps[m_next];
    // The small allowance absorbs rounding in the summed frame times: a total of 0.79999 counts as
    // 0.8 rather than costing another frame.
    if (m_waited + 1e-4f < next.wait)
        return;
    // Holds the step back until its condition is met, but for no longer than kLongestWait past its
    // own wait. After that it runs regardless, and its own checks decide whether it counts as
    // skipped.
    if (next.until && !next.until() && m_waited < next.wait + kLongestWait)
        return;
    // Any surplus is dropped, so the next wait counts in full from this frame.
    m_waited = 0.0f;
    // Moves on before running, so a step that fails is not tried again.
    const Step& step = m_steps[m_next++];
    if (step.run())
        return;
    // A walk with a step left out did not show what it was asked to: said
    // to the person running it, and the run's status is a failure.
    m_skipped.push_back(step.what);
    pe::notice("demo: skipped \"%s\": what it needs is not on the screen", step.what);
    if (pe::Application* application = pe::Application::getInstance())
        application->markFailed();
}

bool DemoWalkthrough::picture(const std::string& name)
{
    pe::Application* application = pe::Application::getInstance();
    // Walking without pictures is allowed, so this is no failure; steps written as `check &&
    // picture(...)` then depend on the check alone.
    if (m_folder.empty() || !application)
        return true;
    char number[16];
    // Numbered by request order, padded to two digits: the third picture, "LevelSelect" in
    // "shots", becomes shots/03-LevelSelect.png.
    std::snprintf(number, sizeof number, "%02zu", m_pictures.size() + 1);
    const std::string path = m_folder + "/" + number + "-" + name + ".png";
    m_pictures.push_back(path);
    // The path is captured by value because the answer may come after this function has returned.
    // Only pictures really written are printed.
    application->requestScreenshot(path, [path](bool written) {
        if (!written)
            return;
        std::printf("%s\n", path.c_str());
        // Flushed at once so that a program reading the output through a pipe sees each path as it
        // appears.
        std::fflush(stdout);
    });
    return true;
}

// Press and release go out in the same frame. The result is true whether or not anything was hit;
// a tap that missed shows up only when a later step fails to find its screen.
bool DemoWalkthrough::tapAt(pe::Vec2 location)
{
    pe::EventDispatcher& events = pe::Director::getInstance()->getEventDispatcher();
    events.dispatchTouchBegan(kTouchId, location);
    events.dispatchTouchEnded(kTouchId, location);
    return true;
}

bool DemoWalkthrough::tapNode(const pe::Node* node)
{
    return node && tapAt(middleOf(node));
}

// Moves sideways only, in equal parts: a dx of -60 gives twelve moves of 5 to the left, the last
// one at the release point.
bool DemoWalkthrough::drag(pe::Vec2 from, float dx)
{
    pe::EventDispatcher& events = pe::Director::getInstance()->getEventDispatcher();
    events.dispatchTouchBegan(kTouchId, from);
    for (int i = 1; i <= kDragSteps; ++i)
        events.dispatchTouchMoved(kTouchId, from + pe::Vec2{dx * static_cast<float>(i) / kDragSteps, 0.0f});
    events.dispatchTouchEnded(kTouchId, from + pe::Vec2{dx, 0.0f});
    return true;
}

bool DemoWalkthrough::pressBack()
{
    pe::EventDispatcher& events = pe::Director::getInstance()->getEventDispatcher();
    events.dispatchKeyPressed(pe::KeyCode::Back);
    events.dispatchKeyReleased(pe::KeyCode::Back);
    return true;
}

void DemoWalkthrough::buildSteps()
{
    // The steps run long after this function has returned, so they capture this helper by value; a
    // reference would dangle.
    const auto tapOption = [this](const char* item) {
        FoldingMenu* options = optionMenu();
        return options && tapNode(options->getMenuItemByName(item));
    };
    // Each entry gives the wait, the action, the name used when it is skipped and, for some, a
    // condition to wait for. A tap and the picture of its result are separate steps, so the screen
    // has time to change in between. Even a wait of 0 takes a new frame, since tick() runs one
    // step at a time.
    m_steps = {
        {0.1f, [this] { return picture("Splash"); }, "the splash"},
        // The splash hands over after 0.2 s; the entrance takes about 3 s.
        {kEntrance, [this] { return menu() && picture("MainMenu"); }, "the main menu"},

        {0.0f, [this] { return tapNode(menuControl(MainMenu_Impl::kLevelButtonTag)); }, "the levels button"},
        {kDialogOpen, [this] { return menuDialog(MainMenu_Impl::kLevelSelectTag) && picture("LevelSelect"); },
         "the level select"},
        {0.0f,
         [this] {
             auto* dialog = dynamic_cast<DialogBox::BasicDialogBox*>(menuDialog(MainMenu_Impl::kLevelSelectTag));
             if (!dialog || !dialog->getDialog())
                 return false;
             // The next page button sits at the frame's lower right.
             ButtonControl* next = nullptr;
             // The button is recognised by its anchor alone, and the last match wins. Without a
             // match `next` stays null and the step is skipped.
             for (pe::Node* child : dialog->getDialog()->getChildren()) {
                 auto* button = dynamic_cast<ButtonControl*>(child);
                 if (button && button->getAnchorPoint() == pe::Vec2{1.0f, 0.0f})
                     next = button;
             }
             return tapNode(next);
         },
         "the next page button"},
        {kShort, [this] { return picture("LevelSelect-Page2"); }, "the second page"},
        {0.0f, [this] { return pressBack(); }, "closing the level select"},

        // Level 1 from the play button, solved with the hint guide.
        {kSceneChange, [this] { return tapNode(menuControl(MainMenu_Impl::kPlayButtonTag)); }, "the play button"},
        {kShort, [this] { return boardReady() && picture("Game"); }, "the play scene", &boardReady},
        {0.0f, [this] { return tapNode(gameChild(Game_Base::kHintButtonTag)); }, "the hint button"},
        {kDialogOpen, [this] { return gameChild(Game_Base::kUseHintQuestionTag) && picture("HintQuestion"); },
         "the hint question"},
        {0.0f,
         [this] {
             auto* question = dynamic_cast<DialogBox::BasicDialogBox*>(gameChild(Game_Base::kUseHintQuestionTag));
             pe::Node* content = question ? question->getDialogContent() : nullptr;
             // The first tag of the menu items is the answer that accepts the hint.
             return content && tapNode(content->getChildByTag(DialogBox::BasicDialogBox::kMenuItemTagBase));
         },
         "using a hint"},
        {kLevelStart, [this] { return boardReady() && picture("Game-HintGuide"); }, "the hint guide", &boardReady},
        {0.0f,
         [] {
             // The stored steps, dragged through the touch path.
             pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
             GameAutoplay* autoplay =
                 scene ? GameAutoplay::create(BoardAutoplay::Mode::Hints, BoardAutoplay::kDefaultSteps) : nullptr;
             // The tag lets the next step find this node again and take it off.
             if (autoplay)
                 scene->addChild(autoplay, 0, kAutoplayTag);
             return autoplay != nullptr;
         },
         "playing the hint's moves"},
        {kPollStep,
         [] {
             // The walk answers the result dialog itself.
             pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
             pe::Node* autoplay = scene ? scene->getChildByTag(kAutoplayTag) : nullptr;
             // Removed as soon as the result dialog is up, or autoplay could go on acting while
             // the walk taps the dialog.
             if (autoplay)
                 autoplay->removeFromParent();
             return autoplay != nullptr;
         },
         "the result dialog", [] { return gameChild(Game_Base::kResultDialogTag) != nullptr; }},
        {kDialogOpen, [this] { return picture("ResultDialog"); }, "the result dialog",
         [] {
             // Waits for both the panel and its texts to stop moving. The picture step does not
             // ask again, so after a timeout it is taken as it is.
             auto* result = dynamic_cast<GameWinDialog_impl*>(gameChild(Game_Base::kResultDialogTag));
             return result && result->isSettled() && result->areTextsAtRest();
         }},
        {0.0f,
         [this] {
             auto* result = dynamic_cast<GameWinDialog_impl*>(gameChild(Game_Base::kResultDialogTag));
             return result && tapNode(result->getPanel()->getChildByName("NextButton"));
         },
         "the next level"},
        {kShort, [this] { return boardReady() && picture("Game-Level2"); }, "the next level", &boardReady},
        {0.0f, [this] { return tapNode(gameChild(Game_Base::kOptionButtonTag)); }, "the option fan"},
        {kShort, [this] { return gameChild(Game_Base::kOptionDialogTag) && picture("OptionFan"); }, "the option fan"},
        {0.0f,
         [this] {
             pe::Node* fan = gameChild(Game_Base::kOptionDialogTag);
             pe::Node* curve = fan ? fan->getChildByTag(OptionDialog::kCurveTag) : nullptr;
             // The fan's items sit one level deeper, under its curve node, so both have to be
             // found first.
             return curve && tapNode(curve->getChildByTag(Game_Base::kOptionMainMenuItem));
         },
         "back to the main menu"},

        {kEntrance, [this] { return tapNode(optionMenu() ? optionMenu()->getFoldingButton() : nullptr); },
         "the option button"},
        {kShort, [this] { return optionMenu() && picture("OptionMenu"); }, "the option menu"},
        {0.0f, [tapOption] { return tapOption("Theme"); }, "the theme item"},
        {kSceneChange, [this] { return runningLayer<ThemeSelect_impl>() && picture("ThemeSelect"); },
         "the theme select"},
        {0.0f,
         [this] {
             ThemeSelect_impl* select = runningLayer<ThemeSelect_impl>();
             return select && tapNode(select->getNextButton());
         },
         "the next theme"},
        {kShort,
         [this] {
             ThemeSelect_impl* select = runningLayer<ThemeSelect_impl>();
             auto* frame = select ? dynamic_cast<ThemeFrame*>(select->getChildByTag(kContrastThemeID)) : nullptr;
             // A frame can exist without showing; the check makes sure the previous tap really
             // brought this theme into view.
             if (!frame || !frame->isVisible())
                 return false;
             // Taken before the tap, which applies the theme and leads away from this screen.
             picture("ThemeSelect-Contrast");
             // The check button hangs from the frame's lower edge.
             const pe::Vec2 bottom = frame->convertToWorldSpace({ThemeFrame::kOuterSide * 0.5f, 8.0f});
             return tapAt(bottom);
         },
         "applying the high-contrast theme"},
        {kThemeChange, [this] { return menu() && picture("MainMenu-Contrast"); }, "the main menu in high contrast"},

        {0.0f, [this] { return tapNode(menuControl(MainMenu_Impl::kLanguageButtonTag)); }, "the language button"},
        {kDialogOpen, [this] { return menuDialog(MainMenu_Impl::kLanguageDialogTag) && picture("LanguageDialog"); },
         "the language dialog"},
        {0.0f,
         [this] {
             auto* dialog = dynamic_cast<DialogBox::BasicDialogBox*>(menuDialog(MainMenu_Impl::kLanguageDialogTag));
             pe::Node* list = dialog ? dialog->getDialogContent() : nullptr;
             if (!list)
                 return false;
             // The strip shows three cells from the first; Thai is the one
             // whose position in the list the language manager gives.
             const std::vector<_Lang_Info_> languages = LocalizeManager::getInstance()->getLangInfos();
             std::size_t thai = languages.size();
             for (std::size_t i = 0; i < languages.size(); ++i)
                 if (languages[i].suffix == kThaiSuffix)
                     thai = i;
             // Only the first three cells show without scrolling, so a position further along has
             // no point to tap.
             if (thai >= 3)
                 return false;
             const std::size_t shown = std::min<std::size_t>(languages.size(), 3);
             const float cell = 70.0f;
             // Left edge of a row centred in the list. With a width of 300 and three cells it is
             // 150 - 105 = 45; position 1 is then tapped at 45 + 1.5 * 70 = 150, the middle of its
             // cell.
             const float left = list->getContentSize().width * 0.5f - static_cast<float>(shown) * cell * 0.5f;
             return tapAt(list->convertToWorldSpace({left + (static_cast<float>(thai) + 0.5f) * cell, 40.0f}));
         },
         "choosing Thai"},
        {kShort, [this] { return picture("LanguageDialog-Thai"); }, "the language dialog in Thai"},
        {0.0f, [this] { return pressBack(); }, "closing the language dialog"},
        {kSceneChange, [this] { return menu() && picture("MainMenu-Thai"); }, "the main menu in Thai"},
        {kSceneChange, [this] { return tapNode(optionMenu() ? optionMenu()->getFoldingButton() : nullptr); },
         "the option button"},
        {kShort, [tapOption] { return tapOption("Tutorial"); }, "the tutorial item"},
        {kDialogOpen, [this] { return menuDialog(MainMenu_Impl::kTutorialTag) && picture("Tutorial"); },
         "the tutorial"},
        {0.0f,
         [this] {
             return tapAt({160.0f, 240.0f});
         },
         "turning the tutorial's page"},
        {kShort, [this] { return picture("Tutorial-Page2"); }, "the tutorial's second page"},
        {0.0f, [this] { return pressBack(); }, "closing the tutorial"},

        {kSceneChange, [this] { return tapNode(menuControl(MainMenu_Impl::kSocialButtonTag)); }, "the sign-in button"},
        {kDialogOpen, [this] { return menuDialog(MainMenu_Impl::kSocialDialogTag) && picture("SignIn"); },
         "the sign-in answer"},
        {0.0f,
         [this] {
             return tapAt({160.0f, 240.0f});
         },
         "closing the sign-in answer"},

        {kSceneChange,
         [] {
             // Opened directly instead of through a tap. A null scene must not reach
             // replaceScene(), so it makes the step fail.
             pe::Scene* packs = PackMenu::createScene(true);
             if (packs)
                 pe::Director::getInstance()->replaceScene(packs);
             return packs != nullptr;
         },
         "the pack menu"},
        {kSceneChange, [this] { return runningLayer<PackMenu_Impl>() && picture("PackMenu"); }, "the pack menu"},
        {0.0f,
         [this] {
             PackMenu_Impl* packs = runningLayer<PackMenu_Impl>();
             auto* carousel = packs ? dynamic_cast<Carousel_impl*>(packs->getCarousel()) : nullptr;
             // Starts on the current item, wherever the carousel has placed it, and pulls 60 to
             // the left.
             return carousel && drag(middleOf(carousel->getItems()[carousel->getCurrentIndex()].get()), -60.0f);
         },
         "turning the carousel"},
        {kSceneChange, [this] { return picture("PackMenu-Turned"); }, "the turned carousel"},
        {0.0f, [this] { return pressBack(); }, "back to the main menu"},

        {kEntrance, [this] { return pressBack(); }, "the exit question"},
        {kDialogOpen, [this] { return menuDialog(MainMenu_Impl::kExitQuestionTag) && picture("ExitQuestion"); },
         "the exit question"},
        {0.0f,
         [this] {
             auto* question = dynamic_cast<DialogBox::BasicDialogBox*>(menuDialog(MainMenu_Impl::kExitQuestionTag));
             pe::Node* content = question ? question->getDialogContent() : nullptr;
             // As with the hint question, the item with the first tag is the one that says yes.
             return content && tapNode(content->getChildByTag(DialogBox::BasicDialogBox::kMenuItemTagBase));
         },
         "answering yes"},
        // The exit path ends the main loop; should a step above have been
        // skipped, the walk still ends here.
        {kEntrance,
         [] {
             if (pe::Application* application = pe::Application::getInstance())
                 application->quit();
             // Reported as done even without an application, so the closing step does not add to
             // the skipped ones.
             return true;
         },
         "the end"},
    };
}
