#pragma once

#include "engine/render/TextureLoad.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ExtensionNode.h"

#include <memory>

class ShapeNode;
class ThemeSelect;

// One theme's preview in the theme select: a white square with the theme's
// screenshot inside and a check button under it that applies the theme.
class ThemeFrame : public ExtensionNode {
public:
    static ThemeFrame* create();
    static ThemeFrame* create(const _THEME_INFO& info);

    virtual _THEME_INFO getThemeInfo() const { return m_themeInfo; }
    // The theme select told when the check button is pressed; not owned.
    virtual ThemeSelect* getThemSelector() const { return m_themeSelect; }
    virtual void setThemSelector(ThemeSelect* select) { m_themeSelect = select; }

    bool onInit() override;
    // Takes the theme's name and shows its screenshot. A screenshot not yet
    // in memory is read a slice per frame and appears once read, so opening
    // the theme select does not stall on decoding every preview.
    void setThemeInfo(const _THEME_INFO& info);

    static constexpr float kOuterSide = 240.0f;   // points
    static constexpr float kPictureSide = 220.0f; // points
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
