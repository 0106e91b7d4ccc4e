/*
 * Resolves a slash-separated path to a node by repeated depth-first searches, then turns the
 * node's corners into a page rectangle written as JSON. The browser entry point at the end wraps
 * this for calls from script.
 */
#include "game/drive/PageProbe.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pe {

namespace {

bool matches(const Node* node, const std::string& step)
{
    if (!step.empty() && step[0] == '#') {
        char* end = nullptr;
        const long tag = std::strtol(step.c_str() + 1, &end, 10);
        // The whole rest of the step must be a number: "#5" matches tag 5, while "#" and "#5a"
        // match nothing.
        return end && *end == '\0' && end != step.c_str() + 1 && node->getTag() == tag;
    }
    return node->getName() == step;
}

Node* below(Node* node, const std::string& step)
{
    for (Node* child : node->getChildren()) {
        if (matches(child, step))
            return child;
        if (Node* found = below(child, step))
            return found;
    }
    return nullptr;
}

} // namespace

Node* PageProbe::find(Node* root, const std::string& path)
{
    // For "A/#5" the first pass takes "A" and sets start to 2; the second finds no slash, takes
    // "#5" and sets start to 5, past the size of 4, which ends the loop.
    Node* node = root;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string step = path.substr(start, slash - start);
        // An empty path, a doubled slash or a trailing slash yields an empty step, and the whole
        // path then fails.
        if (step.empty())
            return nullptr;
        node = below(node, step);
        start = slash + 1;
    }
    return node;
}

std::string PageProbe::boxOnPage(const std::string& path, float cssScale)
{
    Director* director = Director::getInstance();
    // Without a running scene, find gets a null root and returns it, so the answer is "null".
    Node* node = find(director->getRunningScene(), path);
    if (!node)
        return "null";
    const Size size = node->getContentSize();
    // The four corners in world (design) points; the box holds them all,
    // whatever the node's turn and scale.
    const Vec2 corners[] = {node->convertToWorldSpace({0, 0}), node->convertToWorldSpace({size.width, 0}),
                            node->convertToWorldSpace({0, size.height}),
                            node->convertToWorldSpace({size.width, size.height})};
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const Vec2& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    // World y grows upwards and page y downwards, so y is measured down from the visible top: with
    // that at 960, a box top at 900 and a scale of 0.5, y is 30.
    const float visibleTop = director->getVisibleOrigin().y + director->getVisibleSize().height;
    char out[160];
    std::snprintf(out, sizeof out, "{\"x\":%.2f,\"y\":%.2f,\"width\":%.2f,\"height\":%.2f}", left * cssScale,
                  (visibleTop - top) * cssScale, (right - left) * cssScale, (top - bottom) * cssScale);
    return out;
}

} // namespace pe

#ifdef __EMSCRIPTEN__
// Called by the page: Module.ccall('pelmora_node_box', 'string', ['string', 'number'], [path, cssScale]).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pelmora_node_box(const char* path, float cssScale)
{
    // Static, so that the returned pointer outlives the call; the next call overwrites the text.
    static std::string answer;
    answer = pe::PageProbe::boxOnPage(path ? path : "", cssScale);
    return answer.c_str();
}
#endif
