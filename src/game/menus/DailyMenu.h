#pragma once

#include "game/ui/KeyboardLayer.h"

#include <vector>

namespace pe {
class Label;
class Scene;
} // namespace pe
class ButtonControl;

// The daily screen: today's puzzle and the six days before it, each with its
// weekday, date and the stars earned (or that it is still being made), the
// current and the longest streak and the days solved, and a back button to
// the main menu. A day that is ready opens in the play scene.
class DailyMenu : public KeyboardLayer {
public:
    // A new scene (named "DailyMenu") holding one new DailyMenu; null when it
    // cannot be made.
    static pe::Scene* createScene();
    static DailyMenu* create();
    // Asks the generator for today's puzzle and then the six days before.
    static void requestWeek(long today);

    bool init() override;
    void beginning() override;
    void onKeyBackClicked() override;
    // Follows the worker: a day's line changes once its level is ready.
    void update(float dt) override;

    // Plays day `index` (0 today .. 6) when its level is ready; false (and
    // nothing happens) while it is still being made.
    bool playDay(int index);
    // The text of day `index`'s button.
    std::string dayText(int index) const;

    static constexpr int kBackButtonTag = 1;
    static constexpr int kFirstDayTag = 100;

protected:
    DailyMenu() = default;

private:
    void initBackground();
    void initTexts();
    void initDays();
    void initBack();
    void refresh();

    long m_today = 0;
    pe::Label* m_stats = nullptr;        // a child; not owned
    std::vector<pe::Label*> m_dayLabels; // children of the day buttons; not owned
    std::vector<bool> m_ready;
};
