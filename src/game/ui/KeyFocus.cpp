#include "game/ui/KeyFocus.h"

#include "engine/nodes/DrawNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl_impl.h"
#include "game/ui/KeyboardLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Above everything a layer draws, dialogs shown over it included (they are
// other layers with their own ring).
constexpr int kRingZOrder = 10000;
// A target off the line of an arrow costs this much more per point than
// one straight along it, so the natural neighbour wins over a nearer one
// diagonally off.
constexpr float kSidewaysWeight = 2.0f;
const char* const kSection = "Focus";

float themeNumber(const char* key, float fallback)
{
    const std::string text = ThemeManager::getInstance()->getString(kSection, key);
    if (text.empty())
        return fallback;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    return end == text.c_str() ? fallback : value;
}

pe::Vec2 centreOf(const pe::Rect& box)
{
    return {box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f};
}

} // namespace

KeyFocus::KeyFocus(pe::Node& layer) : m_layer(layer)
{
}

KeyFocus::~KeyFocus()
{
    if (m_ring)
        m_ring->removeFromParent();
}

pe::Rect KeyFocus::worldBox(const pe::Node* node)
{
    const pe::Size size = node->getContentSize();
    const pe::Vec2 corners[] = {node->convertToWorldSpace({0.0f, 0.0f}), node->convertToWorldSpace({size.width, 0.0f}),
                                node->convertToWorldSpace({0.0f, size.height}),
                                node->convertToWorldSpace({size.width, size.height})};
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const pe::Vec2& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    return pe::Rect(left, bottom, right - left, top - bottom);
}

bool KeyFocus::isPressable(const pe::Node* button, const pe::Node* root)
{
    if (!button->isRunning())
        return false;
    if (const auto* control = dynamic_cast<const ButtonControl*>(button); control && control->isDisabled())
        return false;
    // Shown down to the layer; the layer's own colour may be clear.
    for (const pe::Node* node = button; node && node != root; node = node->getParent()) {
        if (!node->isVisible() || node->getOpacity() == 0)
            return false;
    }
    const pe::Rect box = worldBox(button);
    return box.size.width >= 1.0f && box.size.height >= 1.0f;
}

void KeyFocus::collect(pe::Node* node, std::vector<Target>& out) const
{
    for (pe::Node* child : node->getChildren()) {
        // Another keyboard layer (a dialog over this one) has its own focus.
        if (dynamic_cast<KeyboardLayer*>(child))
            continue;
        if (auto* button = dynamic_cast<ButtonControl_impl*>(child)) {
            if (isPressable(button, &m_layer))
                out.push_back({button, [button] { button->process(); }});
            // A button's faces hold no further buttons.
            continue;
        }
        collect(child, out);
    }
}

std::vector<KeyFocus::Target> KeyFocus::targets() const
{
    std::vector<Target> all;
    collect(&m_layer, all);
    if (m_extras)
        m_extras(all);
    return all;
}

const KeyFocus::Target* KeyFocus::find(const std::vector<Target>& all, const pe::Node* node) const
{
    for (const Target& target : all)
        if (target.node == node)
            return &target;
    return nullptr;
}

pe::Node* KeyFocus::getFocused() const
{
    // A focused button that is only greyed for a moment keeps the focus; one
    // that left the layer or was hidden gives it up.
    if (!m_focused || !m_focused->isRunning())
        return nullptr;
    for (const pe::Node* node = m_focused.get(); node; node = node->getParent()) {
        if (!node->isVisible())
            return nullptr;
        if (node == &m_layer)
            return m_focused.get();
    }
    return nullptr;
}

pe::Node* KeyFocus::firstTarget(const std::vector<Target>& all) const
{
    if (m_preferred) {
        if (pe::Node* preferred = m_preferred(); preferred && find(all, preferred))
            return preferred;
    }
    // Reading order: the highest row first, then the leftmost in it.
    pe::Node* first = nullptr;
    pe::Vec2 best;
    for (const Target& target : all) {
        const pe::Vec2 c = centreOf(worldBox(target.node));
        if (!first || c.y > best.y + 1.0f || (std::fabs(c.y - best.y) <= 1.0f && c.x < best.x)) {
            first = target.node;
            best = c;
        }
    }
    return first;
}

void KeyFocus::focus(pe::Node* node)
{
    m_focused = node;
}

pe::Node* KeyFocus::nearest(const std::vector<Target>& all, const pe::Node* from, pe::KeyNavigation direction) const
{
    const pe::Vec2 axis = pe::axisOf(direction);
    if (axis.x == 0.0f && axis.y == 0.0f)
        return nullptr;
    const pe::Vec2 origin = centreOf(worldBox(from));
    pe::Node* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (const Target& target : all) {
        if (target.node == from)
            continue;
        const pe::Vec2 offset = centreOf(worldBox(target.node)) - origin;
        const float along = offset.x * axis.x + offset.y * axis.y;
        if (along <= 1.0f)
            continue;
        const float sideways = std::fabs(offset.x * axis.y - offset.y * axis.x);
        const float cost = along + kSidewaysWeight * sideways;
        if (cost < bestCost) {
            bestCost = cost;
            best = target.node;
        }
    }
    return best;
}

bool KeyFocus::move(pe::KeyNavigation direction)
{
    pe::Node* from = getFocused();
    if (!from)
        return false;
    if (m_scroll)
        m_scroll(from, direction);
    const std::vector<Target> all = targets();
    pe::Node* best = nearest(all, from, direction);
    if (!best)
        return false;
    m_focused = best;
    return true;
}

bool KeyFocus::navigate(pe::KeyNavigation navigation)
{
    if (navigation == pe::KeyNavigation::None || navigation == pe::KeyNavigation::Back)
        return false;
    pe::Node* current = getFocused();
    const std::vector<Target> all = targets();
    if (!current) {
        // The first key shows where the focus is; it presses nothing yet.
        m_focused = firstTarget(all);
        return m_focused != nullptr;
    }
    if (navigation == pe::KeyNavigation::Press) {
        // Copied: the press may replace the scene and this focus with it.
        const Target* target = find(all, current);
        const std::function<void()> press = target ? target->press : nullptr;
        if (press)
            press();
        return true;
    }
    move(navigation);
    return true;
}

void KeyFocus::hideRing()
{
    if (m_ring)
        m_ring->setVisible(false);
}

bool KeyFocus::isRingShown() const
{
    return m_ring && m_ring->isVisible();
}

void KeyFocus::updateRing()
{
    pe::Node* focused = pe::Director::getInstance()->getEventDispatcher().isKeyInputActive() ? getFocused() : nullptr;
    if (focused) {
        const std::vector<Target> all = targets();
        if (const Target* target = find(all, focused); target && target->drawsOwnFocus)
            focused = nullptr;
    }
    if (!focused) {
        hideRing();
        return;
    }
    if (!m_ring) {
        m_ring = pe::DrawNode::create();
        m_layer.addChild(m_ring.get(), kRingZOrder);
    }
    ThemeManager* theme = ThemeManager::getInstance();
    const float width = themeNumber("RingWidth", 2.0f);
    const float padding = themeNumber("RingPadding", 3.0f);
    const pe::Color4F ring(theme->getColor(kSection, "RingColor"));
    const pe::Color4F shadow(theme->getColor(kSection, "RingShadowColor"));
    const pe::Rect box = worldBox(focused);
    // Kept on the screen, whole: a button at the screen's edge still shows
    // all four sides of its ring.
    pe::Director* director = pe::Director::getInstance();
    const pe::Vec2 screenLow = director->getVisibleOrigin() + pe::Vec2(width, width);
    const pe::Size screen = director->getVisibleSize();
    const pe::Vec2 screenHigh = director->getVisibleOrigin() + pe::Vec2(screen.width - width, screen.height - width);
    const pe::Vec2 worldLow(std::max(box.origin.x - padding, screenLow.x),
                            std::max(box.origin.y - padding, screenLow.y));
    const pe::Vec2 worldHigh(std::min(box.origin.x + box.size.width + padding, screenHigh.x),
                             std::min(box.origin.y + box.size.height + padding, screenHigh.y));
    const pe::Vec2 low = m_layer.convertToNodeSpace(worldLow);
    const pe::Vec2 high = m_layer.convertToNodeSpace(worldHigh);
    m_ring->clear();
    const pe::Vec2 outer[] = {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
    const pe::Color4F clear(0.0f, 0.0f, 0.0f, 0.0f);
    // A dark edge under the light one keeps the ring visible on any colour.
    m_ring->drawPolygon(outer, 4, clear, width + 2.0f, shadow);
    m_ring->drawPolygon(outer, 4, clear, width, ring);
    m_ring->setVisible(true);
}
