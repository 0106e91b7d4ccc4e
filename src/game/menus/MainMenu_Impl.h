#pragma once

#include "game/menus/MainMenu.h"
#include "game/services/LocalizeManager.h"
#include "game/services/SocialListener.h"
#include "game/ui/ModalLayerDelegate.h"

#include <string>

class ComponnetsNode;

// The main menu's behaviour: builds the menu node from the theme, plays the
// entrance (a white cover fades, the title letters spin, the buttons fade
// in), answers its buttons and rebuilds itself after a language change.
class MainMenu_Impl : public MainMenu, public ModalLayerDelegate, public SocialListener {
public:
    static MainMenu_Impl* create();

    bool init() override;

    // Builds the menu node from the theme's "MainMenu" description, in place
    // of the one built before; with `entrance` the controls start unseen.
    void wipeOut(bool entrance);
    void setupLabels(pe::Node* menuNode);
    void setupButtons(pe::Node* menuNode, bool entrance);
    // The entrance: the title's parts spin one after another, then menuAnimate.
    void titleAnimate();
    // The controls fade in.
    void menuAnimate();
    void askForExit();
    void testTutorial();
    void languageDlg();
    // Rebuilds the menu behind a white fade when the language has changed
    // since the language dialog opened.
    void updateLocalize();

    // The most recent menu node (tag kMenuNodeTag), or null.
    ComponnetsNode* getMenuNode() const { return m_menuNode; }

    void beginning() override;
    void endding() override;
    void onKeyBackClicked() override;

    void onModalEntering(ModalLayer* sender) override;
    void onModalDidClosed(ModalLayer* sender) override;

    void onLogin(bool success, const std::string& message) override;

    // Tags of the main menu's nodes.
    static constexpr int kMenuNodeTag = 4096;
    static constexpr int kTitleTag = 4097;
    static constexpr int kLanguageDialogTag = 4098;
    static constexpr int kLevelSelectTag = 4099;
    static constexpr int kExitQuestionTag = 4100;
    static constexpr int kOptionMenuTag = 4101;
    // The "not available in this build" answer of the social button.
    static constexpr int kSocialDialogTag = 4102;
    static constexpr int kLanguageButtonTag = 8192;
    static constexpr int kLevelButtonTag = 8193;
    static constexpr int kSocialButtonTag = 8194;
    static constexpr int kPlayButtonTag = 8195;
    static constexpr int kDailyButtonTag = 8196;
    static constexpr int kPackButtonTag = 8197;
    static constexpr int kTutorialTag = 100;
    // The tutorial that the first Play of an install opens; the level starts
    // when it closes.
    static constexpr int kFirstPlayTutorialTag = 101;
    // Set (1) once the first Play has shown the tutorial.
    static constexpr const char* kTutorialShownKey = "TUTORIAL_SHOWN";
    static constexpr int kCoverZOrder = 10;
    static constexpr int kRefreshZOrder = 1;

    // Entrance timings in seconds: from the splash, and otherwise.
    static constexpr float kCoverFadeFromSplash = 0.6f;
    static constexpr float kCoverFade = 0.3f;
    static constexpr float kTitleStepFromSplash = 0.1f;
    static constexpr float kTitleStep = 0.05f;
    static constexpr float kTitleSpinFromSplash = 0.6f;
    static constexpr float kTitleSpin = 0.2f;
    static constexpr float kMenuDelay = 2.0f;
    static constexpr float kControlsFadeIn = 0.5f;
    static constexpr float kRefreshFade = 0.3f;
    static constexpr float kTransitionTime = 0.5f;

private:
    MainMenu_Impl() = default;

    void play();
    // Starts the last played level.
    void startPlaying();
    // Opens the tutorial with `tag`.
    void openTutorial(int tag);
    void levels();
    void packs();
    // Opens the daily screen.
    void daily();
    void theme();
    // Opens the level editor (the option menu's "Editor").
    void editor();
    void language();
    void social();
    void toggleSound();
    // Shows the sound item's face for the stored setting.
    void showSoundState();
    // The "Reduced motion" switch beside the sound switch, and its face.
    void toggleMotion();
    void showMotionState();
    // The title and the corner's cells fade out while the option menu's
    // column is open, and back once it folds.
    void clearOptionColumn(bool open);
    // Puts `frame` on every face of the option menu's item of that name.
    void showSwitchState(const std::string& item, const std::string& frame);

    ComponnetsNode* m_menuNode = nullptr;
    LANG_INFO_TYPE m_langAtDialogOpen = 0;
};
