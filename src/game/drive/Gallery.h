#pragma once

#include "engine/base/Value.h"
#include "game/ui/KeyboardLayer.h"

#include <string>

namespace pe {
class Label;
class Scene;
} // namespace pe

// The toolkit's gallery: every component the toolkit builds, shown page by
// page from the "Gallery" section of the current theme, in the current
// language. Theme authors look at their components here, and the toolkit's
// golden pictures are taken of it. The page buttons move between pages; the
// back key leaves for the main menu, as on every screen.
class Gallery : public KeyboardLayer {
public:
    // The page's component tree; the page buttons and the page number.
    static constexpr int kPageTag = 1;
    static constexpr int kPageButtonsZOrder = 10;
    // The question and the corner menu, so that neither opens twice.
    static constexpr int kQuestionTag = 4200;
    static constexpr int kCornerTag = 4201;
    // Seconds between two rounds of the letter animations, and before the first.
    static constexpr float kLettersPeriod = 4.0f;
    static constexpr float kLettersFirstDelay = 1.0f;
    // Seconds of the turn to the main menu.
    static constexpr float kLeaveSeconds = 0.5f;

    // Null, with one log line, when the theme has no gallery pages.
    static Gallery* create(int page = 0);
    // A scene holding a new gallery at that page (0 = the first).
    static pe::Scene* createScene(int page = 0);

    int getPageIndex() const { return m_pageIndex; }
    int getPageCount() const;
    // Shows page `index` (wrapping around both ends).
    void showPage(int index);

    // To the main menu.
    void onKeyBackClicked() override;

    // What the question page says after an answer (0 yes, 1 no), and the
    // corner page after choice k (from 1). The dialogs call them; so does
    // the audit, to reach the texts a player sees only after a tap.
    void showAnswer(int index);
    void showChoice(int choice);

protected:
    Gallery() = default;

private:
    bool setup(int page);
    void addPageButtons();
    void addProfileLabels(pe::Node* page, const pe::Value& profiles);
    void animateLetters(pe::Node* page);
    void ask();
    void openCorner();
    // The page's node of that name, at any depth; null when there is none.
    pe::Node* pageNode(const std::string& name) const;
    void setPageText(const std::string& labelName, const std::string& key);

    pe::Value m_section;
    int m_pageIndex = 0;
    bool m_leaving = false;
    pe::Label* m_pageNumber = nullptr;
};
