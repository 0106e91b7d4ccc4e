#pragma once

// Helpers shared by the render tests: generated pictures and drawing a node
// tree.

#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>

namespace pe::rendertest {

// A picture split into four solid quadrants (top-left, top-right,
// bottom-left, bottom-right), so orientation mistakes show.
inline Image quadrantImage(int width, int height, Color4B tl, Color4B tr, Color4B bl, Color4B br)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            const bool top = y < height / 2;
            image.setPixel(x, y, top ? (left ? tl : tr) : (left ? bl : br));
        }
    }
    return image;
}

// Draws a node tree the way a frame does (visit into a draw list under the
// camera of the design area, then the software renderer) and reads the
// pixels back. The frame is design size x scale pixels.
inline Image renderNode(Node* root, Size design, float scale, Color4B background)
{
    auto backend =
        RenderBackend::createHeadless(static_cast<int>(design.width * scale), static_cast<int>(design.height * scale));
    if (!backend) {
        ADD_FAILURE() << "no headless renderer";
        return {};
    }
    backend->setViewTransform(scale, Vec2());
    DrawList list;
    list.setCamera(Camera(design));
    root->visit(list, Mat4::identity(), true);
    backend->clear(background);
    backend->draw(list);
    return backend->readPixels();
}

// The director's visible area as the frame shows it (its origin included),
// drawn `shrink` times smaller than the frame, for pictures of the window
// shapes that stay small.
inline Image renderVisibleArea(Node* root, float shrink, Color4B background)
{
    const Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const float scale = director->getViewScale() / shrink;
    auto backend = RenderBackend::createHeadless(static_cast<int>(visible.width * scale + 0.5f),
                                                 static_cast<int>(visible.height * scale + 0.5f));
    if (!backend) {
        ADD_FAILURE() << "no headless renderer";
        return {};
    }
    backend->setViewTransform(scale, director->getVisibleOrigin());
    DrawList list;
    Camera camera;
    camera.setViewport(Rect(director->getVisibleOrigin(), visible));
    list.setCamera(camera);
    root->visit(list, Mat4::identity(), true);
    backend->clear(background);
    backend->draw(list);
    return backend->readPixels();
}

// Drains the autorelease pool, as the scene manager does at the end of a frame.
inline void endFrame()
{
    AutoreleasePool::instance().drain();
}

} // namespace pe::rendertest
