#pragma once

#include <cstddef>
#include <vector>

namespace pe {

class Node;

// Steps the actions of every node that has some, once per frame. The actions
// themselves live on their node; the manager only keeps the list of such
// nodes (not owned: a node leaves the list when its last action ends or when
// it dies). Nodes that are off the stage or paused are skipped.
class ActionManager {
public:
    void update(float dt);

    // Called by Node when it gains its first / loses its last action.
    void addTarget(Node* node);
    void removeTarget(Node* node);
    std::size_t getTargetCount() const;
    // Stops every action of every node.
    void stopAll();
    // True while update() runs; nodes then leave stopped slots for it to clear.
    bool isUpdating() const { return m_updating; }

private:
    void compact();

    std::vector<Node*> m_targets; // null: removed, compacted after the frame
    bool m_updating = false;
    bool m_hasHoles = false;
};

} // namespace pe
