/*
 * Builds a dialog from a content node and a frame, and takes it through opening, waiting for an
 * answer and closing. setDialogContent sizes and attaches the frame, beginning runs the opening
 * action on it, and actived then lets the user answer. A chosen button, the back key, a tap or the
 * close button leads to deactived, which runs the closing action, then the call-back, then
 * menuCloseCallback. The flags m_opened and m_closing, shared by these steps, decide which input
 * counts. Look and margin must be set before the content, because the frame is built from them at
 * that moment.
 */
#include "game/ui/BasicDialogBox.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/services/ReducedMotion.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/NodePlacement.h"
#include "game/ui/ShapeNode.h"
#include "game/ui/VisibleRect.h"

#include <algorithm>
#include <cstdlib>

namespace DialogBox {

namespace {

constexpr float kQuarterTurn = 90.0f; // degrees
constexpr float kSlideEaseRate = 0.1f;
// One pulse lasts 0.375 seconds: 0.25 down to the low opacity and 0.125 back to full.
constexpr float kBlinkOutTime = 0.25f; // seconds
constexpr float kBlinkInTime = 0.125f; // seconds
constexpr std::uint8_t kBlinkLowOpacity = 128;
// The theme's look of the tap-to-continue line: "TextColor", "TextStrokeColor".
constexpr const char* kContinueLook = "DialogBox:ContinueText";
constexpr float kContinueFontSize = 13.0f; // points
constexpr float kContinueStroke = 1.0f;    // points
constexpr float kCloseButtonInset = 5.0f;  // points from the frame's top-right corner
// The width is shared by both sides, 5 points each, but nodeTextBox stacks its labels from the top
// edge, so the whole 24 points of height end up below the text.
const pe::Size kTextBoxMargin(10.0f, 24.0f);
// Points between a question's title and its message: the Japanese and Thai
// fonts' lines are barely taller than their letters, so stacked boxes alone
// set the message against the title.
constexpr float kTitleMessageGap = 6.0f;
constexpr float kButtonRowBottom = 10.0f;
constexpr float kButtonRowExtraHeight = 5.0f;
const pe::Color4B kOpaqueWhite(255, 255, 255, 255);
const pe::Color4B kOpaqueBlack(0, 0, 0, 255);

} // namespace

BasicDialogBox* BasicDialogBox::create()
{
    return pe::makeAutoreleased(new BasicDialogBox(), &BasicDialogBox::init);
}

BasicDialogBox* BasicDialogBox::create(int tag, ModalLayerDelegate* delegate)
{
    return withTagAndDelegate(create(), tag, delegate);
}

BasicDialogBox* BasicDialogBox::create(int tag, ModalLayerDelegate* delegate, const std::string& spriteFrameName)
{
    // initDefault clears the frame name, so the name is given to the finished dialog. It must
    // still come before setDialogContent, which builds the frame from it.
    BasicDialogBox* dialog = create(tag, delegate);
    if (dialog)
        dialog->setDialogSpriteFrameName(spriteFrameName);
    return dialog;
}

BasicDialogBox::~BasicDialogBox() = default;

void BasicDialogBox::initDefault()
{
    // The base class goes first, since the dim colour read further down is the one it leaves
    // behind.
    ModalLayer::initDefault();
    const VisibleRect screen = VisibleRect::screen();
    m_pitchSize = pe::Size(20.0f, 20.0f);
    m_dialogSpriteFrameName.clear();
    m_spriteCapInsets = pe::Rect();
    m_backgroundColorStart = pe::Color4B(0, 0, 0, 200);
    m_backgroundColorEnd = pe::Color4B(95, 95, 95, 200);
    m_gradientDirection = pe::Vec2(0.0f, -1.0f);
    m_dialogAnchor = pe::Vec2(0.5f, 0.5f);
    m_dialogPosition = pe::Vec2(screen.getMidX(), screen.getMidY());
    m_dialogBeginPosition = pe::Vec2(screen.x, screen.getMidY());
    m_selectedItemIndex = 0;
    m_defaultSelectedItemIndex = 0;
    // Only the alpha is changed: the red, green and blue of the dim colour stay as they were.
    pe::Color4B dim = getDimOpacity();
    dim.a = 0;
    setDimOpacity(dim);
}

pe::ActionInterval* BasicDialogBox::getActiveAction() const
{
    return m_activeAction.get();
}

// Null brings back the default: beginning falls back to defaultActiveAction when no action is
// held, and deactived does the same for the closing one.
void BasicDialogBox::setActiveAction(pe::ActionInterval* action)
{
    m_activeAction = action;
}

pe::ActionInterval* BasicDialogBox::getDeactiveAction() const
{
    return m_deactiveAction.get();
}

void BasicDialogBox::setDeactiveAction(pe::ActionInterval* action)
{
    m_deactiveAction = action;
}

// Gives null once the frame has been taken out of its dialog, and then the follow-up of an action
// does nothing.
BasicDialogBox* BasicDialogBox::dialogOf(pe::Node* frame)
{
    return frame ? dynamic_cast<BasicDialogBox*>(frame->getParent()) : nullptr;
}

void BasicDialogBox::beginning()
{
    ModalLayer::beginning();
    // chooseItem tests m_closing but not m_opened, so disabling the buttons is what holds back a
    // choice while the frame is still coming in.
    enableItems(false);
    // Both flags are reset here, so that a dialog closed before can be opened again.
    m_opened = false;
    m_closing = false;
    // Without a frame there is no node to run an action on, so the dialog counts as open at once.
    if (!m_dialog) {
        actived();
        return;
    }
    // defaultActiveAction moves and turns the frame as soon as it is called, so it must be called
    // only when its action is going to run.
    pe::ActionInterval* action = getActiveAction() ? getActiveAction() : defaultActiveAction();
    StageUtils::runActionAndCall(m_dialog, action, pe::CallFunc::createWithNode([](pe::Node* frame) {
                                     if (BasicDialogBox* dialog = dialogOf(frame))
                                         dialog->actived();
                                 }));
}

pe::ActionInterval* BasicDialogBox::defaultActiveAction()
{
    if (m_dialog) {
        m_dialog->setPosition(m_dialogBeginPosition);
        pe::Vec3 rotation = m_dialog->getRotation3D();
        // The quarter turn is added to the present angle and RotateBy takes the same amount off
        // again, so a frame at 0 goes to 90 and returns to 0, and one set at 10 returns to 10.
        rotation.y += kQuarterTurn;
        m_dialog->setRotation3D(rotation);
    }
    return pe::Spawn::create({
        ReducedMotion::flight(kSlideTime,
                              [this](float seconds) {
                                  return pe::ActionEase::createIn(pe::MoveTo::create(seconds, m_dialogPosition),
                                                                  kSlideEaseRate);
                              }),
        pe::RotateBy::create(kSlideTime, pe::Vec3(0.0f, -kQuarterTurn, 0.0f)),
    });
}

// Unlike the opening, this leaves the frame untouched until the action runs: the move starts from
// wherever the frame stands, and the turn is relative to its present angle.
pe::ActionInterval* BasicDialogBox::defaultDeactiveAction()
{
    return pe::Spawn::create({
        ReducedMotion::flight(kSlideTime,
                              [this](float seconds) {
                                  return pe::ActionEase::createOut(pe::MoveTo::create(seconds, m_dialogBeginPosition),
                                                                   kSlideEaseRate);
                              }),
        pe::RotateBy::create(kSlideTime, pe::Vec3(0.0f, kQuarterTurn, 0.0f)),
    });
}

void BasicDialogBox::actived()
{
    // From here on the back key and the tap are obeyed; both are ignored while this flag is false.
    m_opened = true;
    if (m_tabContinueLabel) {
        // It pulses between full and half strength: never faded out of reach.
        // A theme may hold it lower or keep it steady (high contrast: a
        // half-strength line would be a colour of no palette).
        const std::string low = ThemeManager::getInstance()->getValue("DialogBox", "TabContinueLowOpacity");
        // The value is clamped before the cast, because 300 cast straight to eight bits would wrap
        // to 44. Clamped, it becomes 255 and the line stays steady. Text that is not a number
        // reads as 0, and a missing value gives 128.
        const auto lowest =
            low.empty() ? kBlinkLowOpacity : static_cast<std::uint8_t>(std::clamp(std::atoi(low.c_str()), 0, 255));
        // It comes in from nothing either way.
        if (lowest < 255)
            m_tabContinueLabel->runAction(pe::RepeatForever::create(pe::Sequence::create(
                {pe::FadeTo::create(kBlinkOutTime, lowest), pe::FadeTo::create(kBlinkInTime, 255)})));
        else
            m_tabContinueLabel->runAction(pe::FadeTo::create(kBlinkInTime, 255));
    }
    enableItems(true);
}

void BasicDialogBox::deactived()
{
    // A second request during the closing action is dropped, so the call-back runs once for each
    // opening.
    if (m_closing)
        return;
    m_closing = true;
    enableItems(false);
    auto finish = [](BasicDialogBox* dialog) {
        // The call-back or menuCloseCallback may drop the last other reference to the dialog; this
        // one keeps it alive until both have returned.
        pe::RefPtr<BasicDialogBox> keepAlive(dialog);
        // The call-back is copied into a local first, so a call-back that calls setCallback on the
        // dialog does not replace the function that is running.
        if (SenderCallback callback = dialog->getCallback())
            callback(dialog);
        dialog->menuCloseCallback(dialog);
    };
    // With no frame the call-back runs before deactived returns, so a caller must not count on the
    // dialog still being open afterwards.
    if (!m_dialog) {
        finish(this);
        return;
    }
    pe::ActionInterval* action = getDeactiveAction() ? getDeactiveAction() : defaultDeactiveAction();
    StageUtils::runActionAndCall(m_dialog, action, pe::CallFunc::createWithNode([finish](pe::Node* frame) {
                                     if (BasicDialogBox* dialog = dialogOf(frame))
                                         finish(dialog);
                                 }));
}

// Counts actions on the frame alone; the blinking label and the buttons' own animations do not
// hold up the back key.
bool BasicDialogBox::isFrameAnimating() const
{
    return m_dialog && m_dialog->getNumberOfRunningActions() > 0;
}

void BasicDialogBox::onKeyBackClicked()
{
    if (m_closing || !m_opened)
        return;
    // This way out leaves the selected index as it is, because a tap-to-continue dialog asks for
    // no choice.
    if (m_tabContinueLabel) {
        deactived();
        return;
    }
    if (isFrameAnimating())
        return;
    // The index is stored before closing, because the call-back reads it afterwards. With a
    // default of 1, the back key gives the same answer as the second button.
    m_selectedItemIndex = m_defaultSelectedItemIndex;
    deactived();
}

// Returns true even when onTab ignores the press, as it does during the opening, so the key still
// counts as used. In a dialog without the tap-to-continue line the key is left to others.
bool BasicDialogBox::handleKeyPressed(pe::KeyCode code)
{
    if (!m_tabContinueLabel || pe::navigationOf(code) != pe::KeyNavigation::Press || !takesKeyFocus())
        return false;
    onTab();
    return true;
}

void BasicDialogBox::onTab()
{
    if (m_tabContinueLabel && m_opened && !m_closing)
        deactived();
}

void BasicDialogBox::createDialogFrame()
{
    if (!m_dialogContent)
        return;
    const pe::Size contentSize = m_dialogContent->getContentSize();
    // Content is refused only when both sides are zero; a size of 0 by 40 still gets a frame.
    // After a refusal m_dialog stays null, and the dialog opens and closes without animation.
    if (contentSize.width == 0.0f && contentSize.height == 0.0f)
        return;
    const pe::Size visible = VisibleRect::screen().toRect().size;
    // Content of 300 by 100 with a margin of 20 by 20 on a visible area of 310 by 480 gives a
    // frame of 310 by 120. Only the frame is limited: the content keeps its size and, being
    // centred, sticks out evenly if it is larger.
    const pe::Size size(std::min(contentSize.width + m_pitchSize.width, visible.width),
                        std::min(contentSize.height + m_pitchSize.height, visible.height));

    pe::Node* frame = nullptr;
    pe::SpriteFrameCache& frames = pe::SpriteFrameCache::getInstance();
    if (!m_dialogSpriteFrameName.empty() && frames.hasSpriteFrame(m_dialogSpriteFrameName)) {
        pe::SpriteFrame* spriteFrame = frames.getSpriteFrameByName(m_dialogSpriteFrameName);
        const pe::Size frameSize = spriteFrame->getOriginalSize();
        // A frame with an empty side cannot be cut into nine parts. It falls through to the
        // gradient below, as does a failed slice, and neither writes a log line.
        if (frameSize.width > 0.0f && frameSize.height > 0.0f) {
            pe::Rect insets = m_spriteCapInsets;
            // With no insets set, a sprite frame of 90 by 60 gets the middle rectangle at (30, 20)
            // with size 30 by 20, so the outer thirds form the borders.
            if (insets.size.width == 0.0f && insets.size.height == 0.0f)
                insets = pe::Rect(frameSize.width / 3.0f, frameSize.height / 3.0f, frameSize.width / 3.0f,
                                  frameSize.height / 3.0f);
            // The insets used are stored back, so getSpriteCapInsets reports the computed thirds
            // as well.
            m_spriteCapInsets = insets;
            if (pe::Scale9Sprite* sliced = pe::Scale9Sprite::createWithSpriteFrame(spriteFrame, insets)) {
                sliced->setPreferredSize(size);
                frame = sliced;
            }
        }
    } else if (!m_dialogSpriteFrameName.empty()) {
        pe::log("Error: dialog frame \"%s\" is not loaded; a gradient frame stands in",
                m_dialogSpriteFrameName.c_str());
    }
    if (!frame) {
        ShapeNode* shape = ShapeNode::create(size);
        if (!shape)
            return;
        shape->fillGradient(m_backgroundColorStart, m_backgroundColorEnd, m_gradientDirection);
        frame = shape;
    }
    // This pointer does not own the frame. setDialogContent adds the frame as a child right after,
    // and dialogOf relies on that parent link.
    m_dialog = frame;
    m_dialogContent->setAnchorPoint(pe::Vec2(0.5f, 0.5f));
    m_dialogContent->setPosition(size.width * 0.5f, size.height * 0.5f);
    frame->addChild(m_dialogContent.get(), kContentZOrder, kContentTag);
}

void BasicDialogBox::setDialogContent(pe::Node* content)
{
    if (m_dialogContent && m_dialogContent->getParent())
        m_dialogContent->removeFromParent();
    m_dialogContent = content;
    // The frame is built once, from the margin, sprite name, insets and colours set so far;
    // changing those later does not alter it. If the first content was empty there is still no
    // frame, and the next content tries again.
    if (!m_dialog) {
        createDialogFrame();
        if (m_dialog) {
            m_dialog->setAnchorPoint(m_dialogAnchor);
            m_dialog->setPosition(m_dialogPosition);
            addChild(m_dialog);
        }
    }
    placeCloseButton();
}

// Called from both setDialogContent and setCloseButton, so the two may come in either order:
// nothing happens until button and frame both exist, and a button that already has a parent is not
// added twice.
void BasicDialogBox::placeCloseButton()
{
    if (!m_closeButton || !m_dialog || m_closeButton->getParent())
        return;
    const pe::Size size = m_dialog->getContentSize();
    m_closeButton->setAnchorPoint(pe::Vec2(1.0f, 1.0f));
    // The anchor is the button's own top-right corner, so in a frame of 200 by 100 that corner
    // lies at (195, 95).
    m_closeButton->setPosition(size.width - kCloseButtonInset, size.height - kCloseButtonInset);
    m_dialog->addChild(m_closeButton.get());
}

void BasicDialogBox::setCloseButton(ButtonControl* button)
{
    if (m_closeButton && m_closeButton->getParent())
        m_closeButton->removeFromParent();
    // The reference keeps the button alive while there is no frame to hold it. Passing null just
    // takes the old button away.
    m_closeButton = button;
    if (!button)
        return;
    // The button lives inside the dialog box, so it may point back to it.
    button->setCallback([this](pe::Node*) { deactived(); });
    placeCloseButton();
}

void BasicDialogBox::setDialogPositionWithAnchor(const pe::Vec2& anchor, const pe::Vec2& offset)
{
    const VisibleRect screen = VisibleRect::screen();
    // Without a frame the size is zero and the begin position below is worked out without it, so
    // call this after the content is set.
    const pe::Size frame = m_dialog ? m_dialog->getContentSize() : pe::Size();
    m_dialogPosition =
        pe::Vec2(anchor.x * screen.width + screen.x + offset.x, anchor.y * screen.height + screen.y + offset.y);
    // The begin position starts as a copy of the resting one and just one axis is changed below,
    // so the slide runs straight along that axis. A value from setDialogBeginPosition is
    // overwritten.
    m_dialogBeginPosition = m_dialogPosition;
    m_dialogAnchor = anchor;
    if (m_dialog) {
        m_dialog->setAnchorPoint(anchor);
        m_dialog->setPosition(m_dialogPosition);
    }
    // The vertical anchor decides first, and the horizontal one counts only when y is exactly 0.5.
    // On a screen 320 high from 0, anchor y 1 and a frame 100 high give 420, which puts the
    // frame's bottom edge at 320, just above the screen. A centred frame 200 wide starts at x
    // -100, its right edge on the screen's left edge.
    if (anchor.y < 0.5f)
        m_dialogBeginPosition.y = screen.y - frame.height * anchor.y;
    else if (anchor.y > 0.5f)
        m_dialogBeginPosition.y = screen.y + screen.height + frame.height * anchor.y;
    else if (anchor.x > 0.5f)
        m_dialogBeginPosition.x = screen.x + screen.width + frame.width * anchor.x;
    else
        m_dialogBeginPosition.x = screen.x - frame.width * anchor.x;
}

void BasicDialogBox::setTabContinue(const std::string& text)
{
    if (!m_dialogContent) {
        pe::log("Error: a tap-to-continue text needs the dialog's content first");
        return;
    }
    // The theme's colours with an outline, so that the line reads on the
    // theme's frame; white on its own where a theme gives none.
    const ThemeManager* themes = ThemeManager::getInstance();
    // The text colour alone decides: a theme that gives only a stroke colour still gets plain
    // white without an outline.
    const bool themed = !themes->getValue(kContinueLook, "TextColor").empty();
    const pe::Color4B colour = themed ? themes->getColor(kContinueLook, "TextColor") : kOpaqueWhite;
    const pe::Color4B stroke = themed ? themes->getColor(kContinueLook, "TextStrokeColor") : kOpaqueBlack;
    StageUtils::LabelAttribute attribute;
    attribute.setTabContinueProfile(kContinueFontSize, colour, themed ? kContinueStroke : 0.0f, stroke);
    pe::Label* label = StageUtils::createLabel(text, attribute, m_dialogContent->getBoundingBox().size);
    if (!label)
        return;
    // The line is invisible until actived fades it in, so nobody is invited to tap while taps are
    // still ignored.
    label->setOpacity(0);
    m_dialogContent->addChild(label);
    // Having this label changes how the dialog answers: the back key closes without choosing, and
    // onTab and handleKeyPressed start to work.
    m_tabContinueLabel = label;
}

void BasicDialogBox::setMenuBoxContent(const std::vector<ButtonControl*>& buttons, const pe::Size& spacing,
                                       const std::string& title, const std::string& message,
                                       const pe::Size& minimumSize)
{
    // Checked here so that no text box is built for nothing; null entries in the list are dropped
    // by the overload below.
    if (buttons.empty())
        return;
    setMenuBoxContent(buttons, spacing, nodeTextBox(title, message, minimumSize));
}

void BasicDialogBox::setMenuBoxContent(const std::vector<ButtonControl*>& buttons, const pe::Size& spacing,
                                       pe::Node* textNode)
{
    // Null buttons are dropped before numbering, so indices follow the buttons really shown: of
    // {A, null, B}, B becomes item 1 with tag 257. enableItems needs this unbroken run of tags.
    std::vector<ButtonControl*> present;
    for (ButtonControl* button : buttons)
        if (button)
            present.push_back(button);
    if (!textNode || present.empty())
        return;
    pe::Node* content = pe::Node::create();
    textNode->setAnchorPoint(pe::Vec2(0.5f, 1.0f));
    content->addChild(textNode);

    const pe::Size button = present.front()->getContentSize();
    const float n = static_cast<float>(present.size());
    // For a row, spacing.height is 0: two buttons of 80 by 30 with a spacing of 10 need 170 by 35.
    // Under a text of 200 by 60 the content becomes 200 by 95, and the buttons start at x 15 and
    // 105.
    const pe::Size area = spacing.height > 0.0f ? button
                                                : pe::Size(n * button.width + (n - 1.0f) * spacing.width,
                                                           button.height + kButtonRowExtraHeight);
    const pe::Size text = textNode->getContentSize();
    const pe::Size size(std::max(text.width, area.width), text.height + area.height);
    content->setContentSize(size);
    textNode->setPosition(size.width * 0.5f, size.height);

    m_selectedItemIndex = 0;
    float x = (size.width - area.width) * 0.5f;
    for (std::size_t i = 0; i < present.size(); ++i) {
        ButtonControl* item = present[i];
        item->setAnchorPoint(pe::Vec2(0.0f, 0.0f));
        item->setPosition(x, kButtonRowBottom);
        // The step uses each button's own width, while the row's total was taken from the first
        // one, so the row is centred when the buttons are equally wide.
        x += item->getContentSize().width + spacing.width;
        const int index = static_cast<int>(i);
        // The button lives inside the dialog box, so it may point back to it.
        item->setCallback([this, index](pe::Node*) { chooseItem(index); });
        content->addChild(item, kMenuItemZOrder, kMenuItemTagBase + index);
    }
    setDialogContent(content);
}

void BasicDialogBox::chooseItem(int index)
{
    // A second press during the closing must not change the index that the call-back is about to
    // read.
    if (m_closing)
        return;
    m_selectedItemIndex = index;
    deactived();
}

void BasicDialogBox::enableItems(bool enable)
{
    if (!m_dialogContent)
        return;
    // Walks up from the first tag and stops at the first one that holds no button, so a gap in the
    // tags would leave the buttons after it unchanged.
    for (int tag = kMenuItemTagBase;; ++tag) {
        auto* button = dynamic_cast<ButtonControl*>(m_dialogContent->getChildByTag(tag));
        if (!button)
            break;
        button->setDisabled(!enable);
    }
}

pe::Node* BasicDialogBox::nodeTextBox(const std::string& title, const std::string& message, const pe::Size& minimumSize)
{
    StageUtils::LabelAttribute titleAttribute;
    titleAttribute.setTitleProfile(StageUtils::LabelAttribute::kTitleFontSize, kOpaqueWhite,
                                   StageUtils::LabelAttribute::kTitleStorkeWidth, kOpaqueBlack);
    StageUtils::LabelAttribute messageAttribute;
    messageAttribute.setMessageProfile(StageUtils::LabelAttribute::kMessageFontSize, kOpaqueWhite,
                                       StageUtils::LabelAttribute::kMessageStorkeWidth, kOpaqueBlack);
    return nodeTextBox(title, message, titleAttribute, messageAttribute, minimumSize);
}

pe::Node* BasicDialogBox::nodeTextBox(const std::string& title, const std::string& message,
                                      const StageUtils::LabelAttribute& titleAttribute,
                                      const StageUtils::LabelAttribute& messageAttribute, const pe::Size& minimumSize)
{
    pe::Size size;
    pe::Label* titleLabel = title.empty() ? nullptr : StageUtils::createLabel(title, titleAttribute, VisibleRect());
    if (titleLabel)
        size = titleLabel->getContentSize();
    pe::Label* messageLabel =
        message.empty() ? nullptr : StageUtils::createLabel(message, messageAttribute, VisibleRect());
    if (messageLabel) {
        size.width = std::max(size.width, messageLabel->getContentSize().width);
        // The gap counts only between two labels. A title of 120 by 24 over a message of 200 by 30
        // gives 200 by 60, and 210 by 84 with the margin.
        size.height += messageLabel->getContentSize().height + (titleLabel ? kTitleMessageGap : 0.0f);
    }
    size = pe::Size(std::max(size.width + kTextBoxMargin.width, minimumSize.width),
                    std::max(size.height + kTextBoxMargin.height, minimumSize.height));
    pe::Node* box = pe::Node::create();
    box->setContentSize(size);
    // Labels hang from this height by their top edges. In a box 84 high, a title 24 high starts at
    // 84 and the message at 84 - 24 - 6 = 54; without a title the message starts at 84.
    float top = size.height;
    if (titleLabel) {
        titleLabel->setAnchorPoint(pe::Vec2(0.5f, 1.0f));
        titleLabel->setPosition(size.width * 0.5f, top);
        box->addChild(titleLabel);
        top -= titleLabel->getContentSize().height + kTitleMessageGap;
    }
    if (messageLabel) {
        messageLabel->setAnchorPoint(pe::Vec2(0.5f, 1.0f));
        messageLabel->setPosition(size.width * 0.5f, top);
        box->addChild(messageLabel);
    }
    return box;
}

} // namespace DialogBox
