#pragma once

// Helpers shared by the render tests: a private temporary folder, generated
// pictures and property-list documents.

#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pe::rendertest {

// A fresh folder under the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-render-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        if (made) {
            m_path = made;
        }
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // Full path of a file inside, creating the folders on the way.
    std::string file(const std::string& relative) const
    {
        const std::filesystem::path full = std::filesystem::path(m_path) / relative;
        std::filesystem::create_directories(full.parent_path());
        return full.string();
    }
    std::string write(const std::string& relative, const std::string& contents) const
    {
        const std::string full = file(relative);
        std::ofstream(full, std::ios::binary) << contents;
        return full;
    }

private:
    std::string m_path;
};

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

// A property-list document around the given body.
inline std::string plistDocument(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Draws a node tree the way a frame does (visit into a draw list under the
// camera of the design area, then the software renderer) and reads the
// pixels back. The frame is design size x scale pixels.
inline Image renderNode(Node* root, Size design, float scale, Color4B background)
{
    auto backend = RenderBackend::createHeadless(static_cast<int>(design.width * scale),
                                                 static_cast<int>(design.height * scale));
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

// Drains the autorelease pool, as the scene manager does at the end of a frame.
inline void endFrame()
{
    AutoreleasePool::instance().drain();
}

} // namespace pe::rendertest
