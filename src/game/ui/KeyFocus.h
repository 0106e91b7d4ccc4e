#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/KeyCode.h"

#include <functional>
#include <vector>

namespace pe {
class DrawNode;
class Node;
} // namespace pe

// Where the keys point on one layer. The targets are the layer's buttons
// that a tap could press now (not those of another keyboard layer inside
// it, such as a dialog shown over it) plus any the layer adds; an arrow
// moves the focus to the nearest target that way, Enter / Space / pad A
// presses it as a tap would. A ring from the theme ("Focus") is drawn round
// the focus only while keys are in use: a touch hides it.
class KeyFocus {
public:
    // Something that can take the focus: its node (on the layer's stage,
    // not owned) and what pressing it does.
    struct Target {
        pe::Node* node = nullptr;
        std::function<void()> press;
        // The target shows its own focus (the board's cursor): no ring.
        bool drawsOwnFocus = false;
    };

    explicit KeyFocus(pe::Node& layer);
    ~KeyFocus();
    KeyFocus(const KeyFocus&) = delete;
    KeyFocus& operator=(const KeyFocus&) = delete;

    // Targets the layer adds to its buttons (a board, a strip of cells).
    void setExtraTargets(std::function<void(std::vector<Target>&)> extras) { m_extras = std::move(extras); }
    // Asked before an arrow moves the focus from `focused`: a strip that
    // scrolls brings its next cell into view beside it. True when it did.
    void setScrollHandler(std::function<bool(pe::Node* focused, pe::KeyNavigation)> scroll)
    {
        m_scroll = std::move(scroll);
    }
    // Which target takes the focus when there is none yet; without it, the
    // top-left one.
    void setPreferredTarget(std::function<pe::Node*()> preferred) { m_preferred = std::move(preferred); }

    // Up, Down, Left, Right move the focus (the first arrow only shows it);
    // Press presses it. True when the key was used.
    bool navigate(pe::KeyNavigation navigation);
    // The focus moves that way; false when no target lies that way.
    bool move(pe::KeyNavigation direction);
    void focus(pe::Node* node);

    // The focused node while it is still a target, else null.
    pe::Node* getFocused() const;
    std::vector<Target> targets() const;
    // Redraws the ring round the focus (or hides it); once per frame.
    void updateRing();
    void hideRing();
    bool isRingShown() const;

    // A button a tap could press now: on the stage, shown down to `root`,
    // not disabled, of a size on screen.
    static bool isPressable(const pe::Node* button, const pe::Node* root);
    // The node's box in world coordinates.
    static pe::Rect worldBox(const pe::Node* node);

private:
    void collect(pe::Node* node, std::vector<Target>& out) const;
    pe::Node* nearest(const std::vector<Target>& all, const pe::Node* from, pe::KeyNavigation direction) const;
    const Target* find(const std::vector<Target>& all, const pe::Node* node) const;
    pe::Node* firstTarget(const std::vector<Target>& all) const;

    pe::Node& m_layer;
    pe::RefPtr<pe::Node> m_focused;
    pe::RefPtr<pe::DrawNode> m_ring;
    std::function<void(std::vector<Target>&)> m_extras;
    std::function<pe::Node*()> m_preferred;
    std::function<bool(pe::Node*, pe::KeyNavigation)> m_scroll;
};
