#pragma once

#include "game/menus/ThemeSelect.h"
#include "game/services/ThemeManager.h"
#include "game/ui/KeyFocus.h"

#include <memory>

#include <vector>

class ButtonControl;

// The theme select's behaviour. Each theme's frame is a child tagged with
// the theme's ID, next to the arrow menu's tag 0, so theme IDs start at 1.
class ThemeSelect_impl : public ThemeSelect {
public:
    static ThemeSelect_impl* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void endThemeSelect(int themeID) override;
    // Arrows move the key focus between the arrows and the check button;
    // Enter / Space / pad A presses it.
    void onKeyPressed(pe::KeyCode code) override;
    KeyFocus& getKeyFocus() { return *m_keyFocus; }

    // Shows the frame at the current index and fades the others out.
    void showTheme();
    void previous();
    void next();
    // Back to the main menu without applying anything (the close button and
    // the back key).
    void leave();
    void onKeyReleased(pe::KeyCode code) override;

    // The position of the theme shown; the theme count when none is.
    std::size_t getIndex() const { return m_index; }
    int getThemeAtEntering() const { return m_themeAtEntering; }
    ButtonControl* getPreviousButton() const { return m_previousButton; }
    ButtonControl* getNextButton() const { return m_nextButton; }
    ButtonControl* getCloseButton() const { return m_closeButton; }

    static constexpr int kArrowMenuTag = 0;
    static constexpr float kFadeTime = 0.3f;       // seconds
    static constexpr float kWhiteFadeTime = 0.5f;  // seconds
    static constexpr float kTransitionTime = 0.5f; // seconds
    static constexpr int kWhiteZOrder = 10;
    static constexpr int kBackdropZOrder = -1;
    static constexpr const char* kWaitForThemeKey = "WaitForThemeLoaded";
    static constexpr const char* kKeyFocusRingKey = "KeyFocusRing";

private:
    ThemeSelect_impl();
    ~ThemeSelect_impl() override;

    void enableArrows(bool enabled);
    // Called every frame once the check is tapped: when the white cover is
    // up and the chosen theme's sheets are read, applies the theme; a frame
    // later, builds the main menu in it.
    void waitForTheme();

    std::vector<_THEME_INFO> m_themes;
    int m_themeAtEntering = 0;
    std::size_t m_index = 0;
    // Children of the arrow menu.
    ButtonControl* m_previousButton = nullptr;
    ButtonControl* m_nextButton = nullptr;
    ButtonControl* m_closeButton = nullptr;
    // Set once a theme is being applied or the scene is left: the check
    // and close buttons work once.
    bool m_applying = false;
    // The theme the check chose, still to be applied (0: nothing to apply).
    int m_pendingTheme = 0;
    bool m_covered = false;
    std::unique_ptr<KeyFocus> m_keyFocus;
};
