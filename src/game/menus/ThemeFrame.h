#pragma once

#include "engine/render/TextureLoad.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ExtensionNode.h"

#include <memory>

class ShapeNode;
class ThemeSelect;

// One theme's preview in the theme select: a frame in the theme's frame
// colour with the theme's screenshot (in the current language) filling it,
// the theme's translated name above and a check button under it that
// applies the theme.
class ThemeFrame : public ExtensionNode {
public:
    static ThemeFrame* create();
    static ThemeFrame* create(const _THEME_INFO& info);

    virtual _THEME_INFO getThemeInfo() const { return m_themeInfo; }
    // The theme select told when the check button is pressed; not owned.
    virtual ThemeSelect* getThemSelector() const { return m_themeSelect; }
    virtual void setThemSelector(ThemeSelect* select) { m_themeSelect = select; }

    bool onInit() override;
    // The screenshot file for a language: "<name>_<suffix>.png" beside
    // "<name>.png" (the language's own picture); the plain name when the
    // screenshot has no ".png" ending.
    static std::string screenshotForLanguage(const std::string& screenshot, const std::string& suffix);
    // Takes the theme's name and shows its screenshot. A screenshot not yet
    // in memory is read a slice per frame and appears once read, so opening
    // the theme select does not stall on decoding every preview.
    void setThemeInfo(const _THEME_INFO& info);

    // The picture area has the design screen's shape (2:3), so that a
    // screenshot fills it; the frame is a border around it. Points.
    static constexpr float kPictureWidth = 180.0f;
    static constexpr float kPictureHeight = 270.0f;
    static constexpr float kBorder = 6.0f;
    static constexpr float kOuterWidth = kPictureWidth + 2.0f * kBorder;
    static constexpr float kOuterHeight = kPictureHeight + 2.0f * kBorder;
    // The label of the theme's name above the preview.
    static constexpr int kNameTag = 1;

    static constexpr const char* kLoadPictureKey = "LoadPicture";

private:
    ThemeFrame() = default;

    // One slice of the screenshot's reading; shows it once read.
    void loadPicture();
    void showPicture(pe::Texture* texture);

    _THEME_INFO m_themeInfo;
    ThemeSelect* m_themeSelect = nullptr;
    // A child of the outer square.
    ShapeNode* m_pictureArea = nullptr;
    std::unique_ptr<pe::TextureLoad> m_pictureLoad;
};
