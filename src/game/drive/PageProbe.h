#pragma once

#include <string>

namespace pe {

class Node;

// Where a node of the running scene shows on the page, for tests that drive
// the browser build through the browser's own input. A path is a list of
// steps separated by '/': a name ("PlayButton") or a tag ("#5"), each looked
// for anywhere below the node the step before found (depth first, in child
// order), the first step below the running scene.
class PageProbe {
public:
    // The node the path leads to, or null.
    static Node* find(Node* root, const std::string& path);

    // {"x":..,"y":..,"width":..,"height":..} of the node's bounding box in
    // the canvas's CSS pixels (origin at its top left), or "null" when the
    // path leads nowhere. cssScale is design points to CSS pixels.
    static std::string boxOnPage(const std::string& path, float cssScale);
};

} // namespace pe
