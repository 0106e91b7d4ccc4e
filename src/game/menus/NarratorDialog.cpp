/*
 * Lays out a title, a page of text and a page counter as children of one content node, then turns
 * pages as taps arrive. setNarratorBox measures the labels, sizes the content and hands it to the
 * base class before asking for the first picture, because showPicture looks the content up there.
 * After that onTab moves m_pageIndex forward and fades the message label, swapping text, counter
 * and picture between the two fades. m_open, set by actived and cleared by deactived, decides
 * whether a tap counts.
 */
#include "game/menus/NarratorDialog.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/nodes/Label.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/TitleLook.h"

#include <algorithm>

namespace {

const pe::Color4B kWhite{255, 255, 255, 255};
const pe::Color4B kBlack{0, 0, 0, 255};
const pe::Size kMargin{10.0f, 24.0f};
constexpr float kTitleInset = 5.0f;    // points from the content's left edge
constexpr float kPictureGap = 12.0f;   // points between a picture and its text
constexpr float kPictureShare = 0.8f;  // of the content's width, at most ...
constexpr float kPictureGrowth = 1.4f; // ... times the picture's own size

} // namespace

namespace DialogBox {

NarratorDialog* NarratorDialog::create()
{
    return pe::makeAutoreleased(new NarratorDialog(), &NarratorDialog::init);
}

NarratorDialog* NarratorDialog::create(int tag, ModalLayerDelegate* delegate)
{
    return withTagAndDelegate(create(), tag, delegate);
}

void NarratorDialog::initDefault()
{
    BasicDialogBox::initDefault();
    // Labels take these attributes when setNarratorBox creates them, so a caller's own attributes
    // must be set after this and before that call.
    m_titleAttribute = StageUtils::LabelAttribute();
    const DialogBox::TitleLook look = DialogBox::TitleLook::fromTheme(DialogBox::TitleLook::kPlain);
    m_titleAttribute.setTitleProfile(20.0f, look.text, 2.0f, look.stroke);
    m_messageAttribute = StageUtils::LabelAttribute();
    m_messageAttribute.setMessageProfile(12.0f, kWhite, 1.0f, kBlack);
}

void NarratorDialog::setNarratorBox(const std::string& title, const std::vector<std::string>& pages,
                                    const pe::Size& minimumSize, const std::vector<PictureMaker>& pictures)
{
    pe::Node* content = pe::Node::create();
    // These point to children of the former content. Clearing them keeps showPicture(0) from
    // detaching a picture that belonged to it, and a message label that stays null makes the first
    // tap close the dialog.
    m_messageLabel = nullptr;
    m_pageLabel = nullptr;
    m_picture = nullptr;
    m_pictures = pictures;
    pe::Size size;
    pe::Label* titleLabel =
        StageUtils::createLabel(title.empty() ? std::string(" ") : title, m_titleAttribute, pe::Size{});
    if (titleLabel)
        size = titleLabel->getContentSize();
    if (!pages.empty()) {
        m_pages = pages;
        m_pageIndex = 0;
        m_messageLabel = StageUtils::createLabel(pages.front(), m_messageAttribute, pe::Size{});
        if (m_messageLabel) {
            size.width = std::max(size.width, m_messageLabel->getContentSize().width);
            size.height += m_messageLabel->getContentSize().height;
        }
    }
    // Heights add up while the wider label sets the width. A 100 x 24 title and a 200 x 60 text
    // give 210 x 108 with the margin, which a minimum of 300 x 300 raises to 300 x 300.
    size = {std::max(size.width + kMargin.width, minimumSize.width),
            std::max(size.height + kMargin.height, minimumSize.height)};
    content->setContentSize(size);
    const float titleHeight = titleLabel ? titleLabel->getContentSize().height : 0.0f;
    m_titleHeight = titleHeight;
    if (titleLabel) {
        titleLabel->setAnchorPoint({0.0f, 1.0f});
        titleLabel->setPosition(kTitleInset, size.height);
        content->addChild(titleLabel);
    }
    if (m_messageLabel) {
        m_messageLabel->setAnchorPoint({0.5f, 0.5f});
        m_messageLabel->setPosition(size.width * 0.5f, size.height * 0.5f - titleHeight);
        content->addChild(m_messageLabel);
    }
    if (m_messageLabel && m_pages.size() > 1) {
        m_pageLabel = StageUtils::createLabel(pageLine(0), m_messageAttribute, pe::Size{});
        if (m_pageLabel) {
            m_pageLabel->setAnchorPoint({0.0f, 0.0f});
            m_pageLabel->setPosition(kTitleInset, 0.0f);
            content->addChild(m_pageLabel);
        }
    }
    setDialogContent(content);
    showPicture(0);
}

std::string NarratorDialog::pageLine(std::size_t page) const
{
    return std::to_string(page + 1) + " / " + std::to_string(m_pages.size());
}

void NarratorDialog::showPicture(std::size_t page)
{
    if (m_picture) {
        m_picture->removeFromParent();
        m_picture = nullptr;
    }
    pe::Node* content = getDialogContent();
    // The picture list may be shorter than the page list; the pages past its end show none.
    if (page >= m_pictures.size() || !m_pictures[page] || !content || !m_messageLabel)
        return;
    m_picture = m_pictures[page]();
    if (!m_picture)
        return;
    // The picture sits above the text; the text keeps its place in the middle.
    const pe::Vec2 text = m_messageLabel->getPosition();
    const float bottom = text.y + m_messageLabel->getContentSize().height * 0.5f + kPictureGap;
    // Pictures grow to most of the content's width, and never reach up
    // into the title.
    const pe::Size size = m_picture->getContentSize();
    const pe::Size frame = content->getContentSize();
    const float room = frame.height - m_titleHeight - kPictureGap - bottom;
    // The smallest factor wins. In a 300 x 300 content with a 24-point title and a 60-point text
    // centred at 126, bottom is 168 and room is 96, so a 100 x 80 picture gets min(1.4, 2.4, 1.2)
    // = 1.2. The size checks also keep a zero side out of the divisions.
    if (size.width > 0.0f && size.height > 0.0f && room > 0.0f)
        m_picture->setScale(std::min({kPictureGrowth, frame.width * kPictureShare / size.width, room / size.height}));
    m_picture->setAnchorPoint({0.5f, 0.0f});
    m_picture->setPosition(text.x, bottom);
    content->addChild(m_picture);
}

void NarratorDialog::actived()
{
    BasicDialogBox::actived();
    m_open = true;
}

void NarratorDialog::deactived()
{
    // Cleared before the base class begins to close, so taps during the closing are ignored.
    m_open = false;
    BasicDialogBox::deactived();
}

void NarratorDialog::onTab()
{
    const std::size_t next = static_cast<std::size_t>(m_pageIndex) + 1;
    if (!m_open)
        return;
    if (!m_messageLabel || next >= m_pages.size()) {
        BasicDialogBox::onTab();
        return;
    }
    // Advances at once, so getPageIndex is ahead of the visible text until the fade-out ends.
    m_pageIndex = static_cast<int>(next);
    pe::Label* label = m_messageLabel;
    const std::string text = m_pages[next];
    // Ends a page fade still in progress, so that two sequences don't drive the label's opacity
    // together.
    label->stopAllActions();
    label->runAction(
        pe::Sequence::create({pe::FadeOut::create(kPageFade), pe::CallFunc::create([this, label, text, next] {
                                  label->setString(text);
                                  if (m_pageLabel)
                                      m_pageLabel->setString(pageLine(next));
                                  showPicture(next);
                              }),
                              pe::FadeIn::create(kPageFade)}));
}

} // namespace DialogBox
