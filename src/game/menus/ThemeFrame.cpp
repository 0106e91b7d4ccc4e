#include "game/menus/ThemeFrame.h"

#include "engine/base/Factory.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "game/menus/ThemeSelect.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/ShapeNode.h"

#include <algorithm>

namespace {

const pe::Size kCheckExtraSize{0.0f, 4.0f};
constexpr float kCheckDrop = 6.0f; // points between the frame's bottom and the check button
const pe::Color4B kWhite{255, 255, 255, 255};
const pe::Color4B kBlack{0, 0, 0, 255};
constexpr const char* kPictureEnding = ".png";
constexpr float kNameSize = 22.0f;  // points
constexpr float kNameStroke = 2.0f; // points
constexpr float kNameGap = 10.0f;   // points above the frame

} // namespace

ThemeFrame* ThemeFrame::create()
{
    return pe::makeAutoreleased(new ThemeFrame(), &ThemeFrame::init);
}

ThemeFrame* ThemeFrame::create(const _THEME_INFO& info)
{
    ThemeFrame* frame = create();
    if (frame)
        frame->setThemeInfo(info);
    return frame;
}

bool ThemeFrame::onInit()
{
    ShapeNode* outer = ShapeNode::create({kOuterWidth, kOuterHeight});
    m_pictureArea = ShapeNode::create({kPictureWidth, kPictureHeight});
    if (!outer || !m_pictureArea)
        return false;
    ThemeManager* theme = ThemeManager::getInstance();
    outer->fillColor(theme->getColor("ThemeSelect", "FrameColor"));
    // Until the picture is read the area shows the frame's colour darkened
    // by the theme's dim, never a colour of its own.
    m_pictureArea->fillColor(theme->getColor("DialogBox", "DimColor"));
    const VisibleRect rect = outer->getNodeRect();
    m_pictureArea->setAnchorPoint({0.5f, 0.5f});
    m_pictureArea->setPosition(rect.getMidX(), rect.getMidY());
    outer->addChild(m_pictureArea);

    const std::vector<pe::Node*> faces = ButtonControl::createFlatNodes("checkmark.png", kCheckExtraSize);
    if (faces.size() >= 2) {
        if (ButtonControl* check = ButtonControl::create(faces[0], faces[1], std::string(), [this](pe::Node*) {
                if (m_themeSelect)
                    m_themeSelect->endThemeSelect(static_cast<int>(m_themeInfo.themeID));
            })) {
            check->setName("ApplyTheme");
            // Below the frame, so that it covers none of the picture.
            check->setAnchorPoint({0.5f, 1.0f});
            check->setPosition(rect.getMidX(), rect.y - kCheckDrop);
            outer->addChild(check);
        }
    }
    addChild(outer);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({kOuterWidth, kOuterHeight});
    outer->setPosition(kOuterWidth * 0.5f, kOuterHeight * 0.5f);
    setCascadeOpacityEnabled(true);
    return true;
}

void ThemeFrame::setThemeInfo(const _THEME_INFO& info)
{
    m_themeInfo = info;
    setName(info.name);
    // The theme's name over its preview, so that a player knows what the
    // check button applies.
    removeChildByTag(kNameTag);
    StageUtils::LabelAttribute attribute;
    attribute.setTitleProfile(kNameSize, kWhite, kNameStroke, kBlack);
    attribute.setAnchor({0.5f, 0.0f});
    // The theme's name in the player's language; the descriptor's own name
    // where the string tables have none.
    const std::string key = "THEME_NAME_" + std::to_string(info.themeID);
    const std::string shown = LocalizeManager::getInstance()->getLocalizedString(key, info.name);
    if (pe::Label* name = StageUtils::createLabel(shown, attribute, pe::Size{})) {
        name->setPosition(kOuterWidth * 0.5f, kOuterHeight + kNameGap);
        addChild(name, 1, kNameTag);
    }
    unschedule(kLoadPictureKey);
    m_pictureLoad.reset();
    if (!m_pictureArea || info.screenshot.empty())
        return;
    // The picture of the menu in the current language, else the theme's one
    // picture; each looked for by itself, then in the theme path.
    LocalizeManager* localize = LocalizeManager::getInstance();
    const std::string suffix = localize->getLangInfo(localize->getCurrentLanguge()).suffix;
    pe::FileUtils& files = pe::FileUtils::getInstance();
    const std::string themePath = ThemeManager::getInstance()->getThemePath() + "/";
    std::string file;
    for (const std::string& name : {screenshotForLanguage(info.screenshot, suffix), info.screenshot}) {
        if (files.isFileExist(name))
            file = name;
        else if (files.isFileExist(themePath + name))
            file = themePath + name;
        if (!file.empty())
            break;
    }
    if (file.empty())
        file = themePath + info.screenshot;
    m_pictureLoad = std::make_unique<pe::TextureLoad>(file);
    // A picture already in memory shows at once.
    if (m_pictureLoad->advance())
        showPicture(m_pictureLoad->getTexture());
    else
        schedule([this](float) { loadPicture(); }, 0.0f, kLoadPictureKey);
}

std::string ThemeFrame::screenshotForLanguage(const std::string& screenshot, const std::string& suffix)
{
    const std::string ending = kPictureEnding;
    if (suffix.empty() || screenshot.size() <= ending.size()
        || screenshot.compare(screenshot.size() - ending.size(), ending.size(), ending) != 0)
        return screenshot;
    return screenshot.substr(0, screenshot.size() - ending.size()) + "_" + suffix + ending;
}

void ThemeFrame::loadPicture()
{
    if (!m_pictureLoad->advance())
        return;
    unschedule(kLoadPictureKey);
    showPicture(m_pictureLoad->getTexture());
}

void ThemeFrame::showPicture(pe::Texture* texture)
{
    pe::Sprite* picture = texture ? pe::Sprite::createWithTexture(texture) : nullptr;
    m_pictureLoad.reset();
    if (!picture || picture->getContentSize().width <= 0.0f)
        return;
    // Fitted inside the picture area; a screenshot of the design screen's
    // shape fills it.
    const pe::Size& size = picture->getContentSize();
    picture->setScale(std::min(kPictureWidth / size.width, size.height > 0.0f ? kPictureHeight / size.height : 1.0f));
    const VisibleRect rect = m_pictureArea->getNodeRect();
    picture->setPosition(rect.getMidX(), rect.getMidY());
    m_pictureArea->addChild(picture);
}
