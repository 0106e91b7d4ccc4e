/*
 * Shows one theme as a framed preview with its name above and a check button that applies it.
 * onInit() builds the frame, and setThemeInfo() fills in the name and starts loading the
 * screenshot. If the picture is not ready at once, a scheduled loadPicture() moves the load along
 * until it is done, and showPicture() then puts it in the frame. The schedule must not outlast
 * m_pictureLoad, which is dropped once the load has ended.
 */
#include "game/menus/ThemeFrame.h"

#include "engine/base/Factory.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "game/menus/ThemeSelect.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/ShapeNode.h"

#include <algorithm>

namespace {

const pe::Size kCheckExtraSize{0.0f, 4.0f};
constexpr float kCheckLift = 20.0f; // points above the outer square's bottom
const pe::Color4B kWhite{255, 255, 255, 255};
const pe::Color4B kGrey{127, 127, 127, 255};
const pe::Color4B kBlack{0, 0, 0, 255};
constexpr float kNameSize = 22.0f;  // points
constexpr float kNameStroke = 2.0f; // points
constexpr float kNameGap = 12.0f;   // points above the outer square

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
    ShapeNode* outer = ShapeNode::create({kOuterSide, kOuterSide});
    // The grey inner square is what shows until a picture arrives.
    m_pictureArea = ShapeNode::create({kPictureSide, kPictureSide});
    if (!outer || !m_pictureArea)
        return false;
    outer->fillColor(kWhite);
    m_pictureArea->fillColor(kGrey);
    const VisibleRect rect = outer->getNodeRect();
    m_pictureArea->setAnchorPoint({0.5f, 0.5f});
    m_pictureArea->setPosition(rect.getMidX(), rect.getMidY());
    outer->addChild(m_pictureArea);

    const std::vector<pe::Node*> faces = ButtonControl::createFlatNodes("checkmark.png", kCheckExtraSize);
    // Without two faces the frame has no check button. The theme's ID is read on the tap, so it is
    // that of the latest setThemeInfo().
    if (faces.size() >= 2) {
        if (ButtonControl* check = ButtonControl::create(faces[0], faces[1], std::string(), [this](pe::Node*) {
                if (m_themeSelect)
                    m_themeSelect->endThemeSelect(static_cast<int>(m_themeInfo.themeID));
            })) {
            check->setName("ApplyTheme");
            check->setAnchorPoint({0.5f, 1.0f});
            // The anchor is the button's top edge, so it hangs down from 20 points above the
            // square's bottom.
            check->setPosition(rect.getMidX(), rect.y + kCheckLift);
            outer->addChild(check);
        }
    }
    addChild(outer);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({kOuterSide, kOuterSide});
    outer->setPosition(kOuterSide * 0.5f, kOuterSide * 0.5f);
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
    if (pe::Label* name = StageUtils::createLabel(info.name, attribute, pe::Size{})) {
        name->setPosition(kOuterSide * 0.5f, kOuterSide + kNameGap);
        addChild(name, 1, kNameTag);
    }
    // Stops a load begun for an earlier theme. The schedule has to end with it, since
    // loadPicture() uses m_pictureLoad without testing it.
    unschedule(kLoadPictureKey);
    m_pictureLoad.reset();
    if (!m_pictureArea || info.screenshot.empty())
        return;
    std::string file = info.screenshot;
    pe::FileUtils& files = pe::FileUtils::getInstance();
    // The name is tried as it stands first, then below the current theme's folder.
    if (!files.isFileExist(file))
        file = ThemeManager::getInstance()->getThemePath() + "/" + info.screenshot;
    m_pictureLoad = std::make_unique<pe::TextureLoad>(file);
    // A picture already in memory shows at once.
    if (m_pictureLoad->advance())
        showPicture(m_pictureLoad->getTexture());
    else
        schedule([this](float) { loadPicture(); }, 0.0f, kLoadPictureKey);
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
    // The sprite is made before the load is released, because the texture comes from that load.
    // Without a texture the grey area stays.
    pe::Sprite* picture = texture ? pe::Sprite::createWithTexture(texture) : nullptr;
    m_pictureLoad.reset();
    if (!picture || picture->getContentSize().width <= 0.0f)
        return;
    // Fitted inside the picture area (a portrait screenshot would otherwise
    // run over the frame and under the check button).
    const pe::Size& size = picture->getContentSize();
    // The smaller ratio wins, so the whole picture fits: with a side of 200, a picture of 400 by
    // 800 gives 0.5 and 0.25 and shows at 100 by 200. Smaller pictures are enlarged. The width
    // cannot be zero here, as the test above has returned by then.
    picture->setScale(std::min(kPictureSide / size.width, size.height > 0.0f ? kPictureSide / size.height : 1.0f));
    const VisibleRect rect = m_pictureArea->getNodeRect();
    picture->setPosition(rect.getMidX(), rect.getMidY());
    m_pictureArea->addChild(picture);
}
