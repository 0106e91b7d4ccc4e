/*
 * Splits a text into letters, sets their labels in a row and animates them one by one. setText
 * fills m_letters, which the other methods walk; besides the label, an entry holds the number of
 * advances before it, so setLetterSpace can shift the row without a new layout. The animations run
 * on the letters' own labels, apart from glitter, which tints temporary copies, and the scaling in
 * scaleAndFaceIn, which runs on the group.
 */
#include "game/ui/Letters_impl.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintTo.h"
#include "engine/base/Factory.h"
#include "engine/io/Utf.h"
#include "engine/nodes/Label.h"
#include "engine/scene/Director.h"
#include "game/services/ReducedMotion.h"
#include "game/ui/LabelFactory.h"

#include <algorithm>

namespace {

constexpr float kGlitterTintTime = 0.05f;  // seconds
constexpr float kGlitterHoldTime = 0.075f; // seconds
constexpr float kOvershootUp = 1.1f;
constexpr float kOvershootDown = 0.9f;
constexpr float kSettleTime = 0.2f;   // seconds
constexpr float kQuarterTurn = 90.0f; // degrees
constexpr float kTurnShare = 0.3f;    // of the flight, per half turn back
const pe::Vec3 kTurnedAway(0.0f, -180.0f, 0.0f);

bool joinsPrevious(char16_t unit)
{
    // Thai marks written over or under a letter. U+0E32 and U+0E33 lie between the ranges and are
    // left out, so they get their own slot in the row.
    return unit == 0x0E31 || (unit >= 0x0E34 && unit <= 0x0E3A) || (unit >= 0x0E47 && unit <= 0x0E4E);
}

pe::ActionInterval* fullTurn(float duration)
{
    std::vector<pe::ActionInterval*> quarters;
    for (int i = 0; i < 4; ++i)
        quarters.push_back(pe::RotateBy::create(duration * 0.25f, pe::Vec3(0.0f, kQuarterTurn, 0.0f)));
    return pe::Sequence::create(quarters);
}

} // namespace

Letters_impl* Letters_impl::create()
{
    return pe::makeAutoreleased(new Letters_impl(), &Letters_impl::init);
}

bool Letters_impl::onInit()
{
    m_letterSpace = 0.0f;
    m_letterWidthRatio = 1.0f;
    return true;
}

std::vector<LETTER> Letters_impl::getTextToLetter(const std::string& text)
{
    std::vector<LETTER> letters;
    std::u16string units;
    if (!pe::utf8ToUtf16(text, units)) {
        // Text that cannot be read as UTF-8 is split byte by byte, and no letter joins another.
        for (char byte : text)
            letters.push_back({std::string(1, byte), false});
        return letters;
    }
    letters.reserve(units.size());
    for (char16_t unit : units)
        letters.push_back({charString(unit), joinsPrevious(unit)});
    return letters;
}

std::string Letters_impl::charString(char16_t unit)
{
    std::string text;
    if (!pe::utf16ToUtf8(std::u16string_view(&unit, 1), text))
        return {};
    return text;
}

void Letters_impl::setText(const std::string& text)
{
    const float stroke = m_textAttribute.getStorkeWidth();
    // x is the left edge of the next letter, starting one stroke width in. With stroke 1, space 2,
    // ratio 1 and letters 10 and 8 wide, the first centre is 1 + 5 = 6, x becomes 1 + 0.5 + 2 + 10
    // = 13.5, the second centre is 17.5 and the final x, which is the content width, is 24.
    float x = stroke;
    pe::Size largest;
    float slotCentre = x;
    int advances = 0;
    for (const LETTER& letter : getTextToLetter(text)) {
        if (letter.text.empty())
            continue;
        pe::Label* label = StageUtils::createLabel(letter.text, m_textAttribute, VisibleRect());
        if (!label)
            continue;
        float w = label->getContentSize().width;
        const float h = label->getContentSize().height;
        largest = pe::Size(std::max(largest.width, w), std::max(largest.height, h));
        // A space whose label has almost no width borrows a share of the widest letter so far;
        // letters further on do not count.
        if (w < 1.0f && letter.text == " ")
            w = largest.width * kSpaceShareOfWidest;
        label->setAnchorPoint(pe::Vec2(0.5f, 0.0f));
        // Letters turn about their axes; a turned letter still reads.
        label->setShowsBackFace(false);
        if (letter.joinsPrevious) {
            // A mark is written over (or under) the letter before it.
            label->setPosition(slotCentre, 0.0f);
            addChild(label);
            // A mark shares the advance count of the letter it joins, so setLetterSpace moves the
            // two together; max covers a mark at the very start, with no letter before it.
            m_letters.push_back({label, std::max(0, advances - 1)});
            continue;
        }
        slotCentre = x + w * 0.5f;
        label->setPosition(slotCentre, 0.0f);
        addChild(label);
        m_letters.push_back({label, advances});
        x += stroke * 0.5f + m_letterSpace + w * m_letterWidthRatio;
        ++advances;
    }
    setContentSize(pe::Size(x, largest.height));
    m_maxCharSize = largest;
    Letters::setText(text);
}

void Letters_impl::setLetterSpace(float space)
{
    // Must be worked out before the new space is stored at the end. A change of 2 moves the third
    // letter, with two advances before it, by 4.
    const float change = space - m_letterSpace;
    if (change != 0.0f)
        for (LaidOutLetter& letter : m_letters)
            letter.label->setPositionX(letter.label->getPositionX() + change * static_cast<float>(letter.advances));
    if (change != 0.0f && !m_letters.empty()) {
        const pe::Size size = getContentSize();
        int totalAdvances = 0;
        // The space after the last letter belongs to the width too, hence the plus one: three
        // letters and a change of 2 widen the group by 6.
        for (const LaidOutLetter& letter : m_letters)
            totalAdvances = std::max(totalAdvances, letter.advances + 1);
        setContentSize(pe::Size(size.width + change * static_cast<float>(totalAdvances), size.height));
    }
    Letters::setLetterSpace(space);
}

pe::Label* Letters_impl::cloneLabel(const pe::Label* letter) const
{
    pe::Label* copy = StageUtils::createLabel(letter->getString(), m_textAttribute, VisibleRect());
    if (!copy)
        return nullptr;
    copy->disableOutline();
    copy->disableShadow();
    copy->setAnchorPoint(pe::Vec2(0.5f, 0.5f));
    copy->setPosition(letter->getContentSize().width * 0.5f, letter->getContentSize().height * 0.5f);
    return copy;
}

void Letters_impl::glitter(float duration, const pe::Color3B& tint, float delay)
{
    // An empty m_text would make n zero, and the delay below divides by n.
    if (m_text.empty() || m_letters.empty())
        return;
    const float n = static_cast<float>(m_text.size());
    const pe::Color4B back = m_textAttribute.getTextColor();
    for (std::size_t k = 0; k < m_letters.size(); ++k) {
        pe::Label* letter = m_letters[k].label.get();
        pe::Label* copy = cloneLabel(letter);
        if (!copy)
            continue;
        letter->addChild(copy);
        // For a five-letter ASCII text, duration 1 and delay 0.5, the first letter starts at 0.2 +
        // 0.5 = 0.7 s. The copy returns to the text colour before it is removed, so it ends in the
        // colour of the letter beneath.
        copy->runAction(pe::Sequence::create({
            pe::DelayTime::create(duration / n + delay + kLetterStagger * static_cast<float>(k)),
            pe::TintTo::create(kGlitterTintTime, tint.r, tint.g, tint.b),
            pe::DelayTime::create(kGlitterHoldTime),
            pe::TintTo::create(kGlitterTintTime, back.r, back.g, back.b),
            pe::CallFunc::createWithNode([](pe::Node* node) { node->removeFromParent(); }),
        }));
    }
}

void Letters_impl::scaleAndFaceIn(float duration, float startScale)
{
    setScale(startScale);
    // The first step overshoots the target: from 0.5 up to 1.1, or from 2 down to 0.9; then both
    // settle at 1. The group needs kSettleTime longer than the letters' fade.
    runAction(pe::Sequence::create({
        pe::ScaleTo::create(duration, startScale < 1.0f ? kOvershootUp : kOvershootDown),
        pe::ScaleTo::create(kSettleTime, 1.0f),
    }));
    for (LaidOutLetter& letter : m_letters) {
        letter.label->setOpacity(0);
        letter.label->runAction(pe::FadeIn::create(duration));
    }
}

void Letters_impl::lettersAction(pe::ActionInterval* action)
{
    if (!action)
        return;
    // Only clones run, so one action object is not shared between labels.
    for (LaidOutLetter& letter : m_letters)
        letter.label->runAction(action->clone());
}

void Letters_impl::setLettersOpacity(std::uint8_t opacity)
{
    for (LaidOutLetter& letter : m_letters)
        letter.label->setOpacity(opacity);
}

void Letters_impl::flip(float duration, float)
{
    for (std::size_t k = 0; k < m_letters.size(); ++k)
        m_letters[k].label->runAction(pe::Sequence::create({
            pe::DelayTime::create(kLetterStagger * static_cast<float>(k)),
            fullTurn(duration),
        }));
}

void Letters_impl::moveBackOut(float duration, const pe::Vec2& offset, float step)
{
    moveBackOut(duration, offset, kTurnedAway, step);
}

void Letters_impl::moveBackOut(float duration, const pe::Vec2& offset, const pe::Vec3& rotation, float step)
{
    // Two of these undo the start rotation: from (0, -180, 0) each adds 90 about y, ending at 0.
    // With duration 1 each takes 0.3 s, so flight and turns last 1.6 s after the letter's delay.
    const pe::Vec3 halfBack(static_cast<float>(-0.5 * rotation.x), static_cast<float>(-0.5 * rotation.y),
                            static_cast<float>(-0.5 * rotation.z));
    const float turnTime = static_cast<float>(static_cast<double>(duration) * kTurnShare);
    const bool stayHome = pe::Director::getInstance()->isReducedMotion();
    for (std::size_t k = 0; k < m_letters.size(); ++k) {
        pe::Label* letter = m_letters[k].label.get();
        const float kf = static_cast<float>(k);
        if (stayHome) {
            // Reduced motion: no flight; each letter fades in where it
            // stands, and the whole takes as long as the flight would.
            const float fade = ReducedMotion::cap(duration);
            letter->setOpacity(0);
            // The fade and the last delay add up to duration + 2 x turnTime, as in the flight:
            // with duration 1 and a fade of 0.2, that is 0.2 + 0.8 + 0.6 = 1.6.
            letter->runAction(pe::Sequence::create({
                pe::DelayTime::create(kf * step + kLetterStagger * kf),
                pe::FadeIn::create(fade),
                pe::DelayTime::create(duration - fade + 2.0f * turnTime),
            }));
            continue;
        }
        // The current position is taken as the destination, so the letters must be at rest when
        // the flight is started.
        const pe::Vec2 home = letter->getPosition();
        letter->setPosition(home + offset);
        letter->setRotation3D(rotation);
        letter->runAction(pe::Sequence::create({
            pe::DelayTime::create(kf * step + kLetterStagger * kf),
            pe::ActionEase::createBackOut(pe::MoveTo::create(duration, home)),
            pe::RotateBy::create(turnTime, halfBack),
            pe::RotateBy::create(turnTime, halfBack),
        }));
    }
}
