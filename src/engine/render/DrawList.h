#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/render/Camera.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pe {

class Texture;

// One corner of a projected triangle.
struct DrawVertex {
    Vec2 position; // design points, y up
    Color4B color;
    Vec2 uv; // texture coordinates 0..1, v down; ignored without a texture
};

// The part of a texture a quad shows. `rotated`: the region holds the image
// turned 90 degrees clockwise (as sprite sheets pack some frames).
struct UvRect {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
    bool rotated = false;
};

// Corner colours of a quad, for gradients.
struct QuadColors {
    Color4B bottomLeft;
    Color4B bottomRight;
    Color4B topLeft;
    Color4B topRight;

    bool operator==(const QuadColors&) const = default;
};

// A run of consecutive triangles that share one texture (null: untextured)
// and one destination (`target` null: the frame; otherwise a render-target
// texture). A batch that `clearsTarget` first clears its target to
// `clearColor`; it may hold no triangles at all.
struct DrawBatch {
    Texture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Texture* target = nullptr;
    bool clearsTarget = false;
    Color4B clearColor;
};

// The triangles of one frame, already projected to design points, in drawing
// order. Nodes add to it while the scene is visited; the render backend turns
// each batch into one geometry call. clear() keeps every buffer's capacity, so
// a warm list allocates nothing per frame.
//
// Plain-colour quads drawn right after quads of a texture that has a white
// region (a sprite sheet's white frame) draw from that region instead of
// from no texture, so a screen of mixed cells and sprites stays one batch.
class DrawList {
public:
    // A quad with depth is cut into a grid of cells, each mapped affinely;
    // cells per side follow its on-screen size and how much its depth
    // changes across it, so that no point of the texture lands more than
    // kMaxAffineError design points from where perspective puts it.
    static constexpr float kMaxAffineError = 0.5f;
    static constexpr int kMaxDepthSubdivisions = 24;
    // Cells per side that an edge or diagonal from a to b (world points),
    // seen through camera, needs: 1 for a flat or small one, up to
    // kMaxDepthSubdivisions.
    static int depthSubdivisions(const Camera& camera, Vec3 a, Vec3 b);
    // A quad turned only about the vertical (its sides stay upright on
    // screen: a dialog or a scene turning in) is cut into upright strips
    // instead, each an axis-aligned rectangle on whole pixel columns with
    // its own part of the texture, which SDL's software renderer copies
    // rather than rasterises. A strip's top and bottom are level at its
    // middle, at most kMaxAffineError design points from the sloping edge,
    // and no point of the texture inside it is further from its place.

    void setCamera(const Camera& camera) { m_camera = camera; }
    const Camera& getCamera() const { return m_camera; }
    // The size in pixels of the frame the list will be drawn into, when the
    // one who draws it knows (the scene manager does); zero otherwise.
    // Kept across clear().
    void setFramePixels(Size pixels) { m_framePixels = pixels; }
    Size getFramePixels() const { return m_framePixels; }

    // Empties the list, the clip stack and the opacity stack, and renews
    // the frame's allowance of work ahead.
    void clear();

    // Work a node does ahead of need while it is visited (a faded-out label
    // making its picture before it shows) is limited to kAheadWorkPerFrame
    // items per frame, so that none of it piles onto one frame. True, and
    // one item spent, while this frame's allowance lasts.
    static constexpr unsigned kAheadWorkPerFrame = 2;
    bool spendAheadWork();

    // Triangles whose positions are already in design points.
    void addTriangles(Texture* texture, const DrawVertex* vertices, std::size_t vertexCount,
                      const std::uint32_t* indices, std::size_t indexCount);
    // Triangles in a node's local space (z = 0), projected through `world`.
    void addTriangles(Texture* texture, const Mat4& world, const DrawVertex* localVertices, std::size_t vertexCount,
                      const std::uint32_t* indices, std::size_t indexCount);
    void addQuad(Texture* texture, const Mat4& world, const Rect& localRect, const UvRect& uv, Color4B color);
    void addQuad(Texture* texture, const Mat4& world, const Rect& localRect, const UvRect& uv,
                 const QuadColors& colors);

    // A local point (z = 0) through `world` and the camera, in design points.
    Vec2 project(const Mat4& world, Vec2 local) const;

    // Restricts what follows to the intersection of this convex polygon (design
    // points, either winding) with the clips already pushed. Until the matching
    // popClip, triangles are cut on the CPU; an empty intersection drops them.
    void pushClip(const Vec2* polygon, std::size_t count);
    void popClip();
    std::size_t getClipDepth() const { return m_clips.size(); }

    // Multiplies the alpha of everything added until the matching pop (0..1);
    // nested factors multiply. Scene transitions fade whole scenes with it.
    void pushOpacity(float factor);
    void popOpacity();
    // The factor in force (1 at the start of the frame and of a target pass).
    float getOpacity() const { return m_opacity; }

    // Until the matching endTarget, what is added draws into `target` (a
    // render-target texture the size of the frame, drawn with the frame's
    // view transform), which is first cleared to clearColor; opacity starts
    // again from 1 inside. Clips in force still apply. Scene transitions draw
    // each scene into a texture this way and then draw that texture.
    void beginTarget(Texture* target, Color4B clearColor);
    void endTarget();
    Texture* getTarget() const { return m_target; }

    const std::vector<DrawVertex>& getVertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& getIndices() const { return m_indices; }
    const std::vector<DrawBatch>& getBatches() const { return m_batches; }
    std::size_t getTriangleCount() const { return m_indices.size() / 3; }

private:
    struct ClipRange {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    void addFlatQuad(Texture* texture, const Mat4& world, const Rect& localRect, const UvRect& uv,
                     const QuadColors& colors);
    // The upright strips of a quad with these world corners; false (nothing
    // added) when the quad is not upright on screen or its strips would not
    // be plain copies (mirrored, a gradient, a frame turned in its sheet).
    // plain: one colour, drawn from a white region (or no texture).
    bool addUprightStrips(Texture* texture, bool plain, Vec3 bl, Vec3 br, Vec3 tl, Vec3 tr, const UvRect& uv,
                          const QuadColors& colors);
    // The quad's corners as bottom-left, bottom-right, top-left, top-right,
    // split as the software renderer recognises a rectangle.
    void addCornerQuad(Texture* texture, const DrawVertex& bl, const DrawVertex& br, const DrawVertex& tl,
                       const DrawVertex& tr, bool otherDiagonal);
    void addTriangle(Texture* texture, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    void addClippedTriangle(Texture* texture, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    void extendBatch(Texture* texture, std::size_t indexCount);
    // The texture a plain-colour quad joins (with its white region's
    // coordinates in uv), or null to stay untextured.
    Texture* whiteTextureFor(UvRect& uv) const;
    Color4B modulate(Color4B color) const;
    bool insideClip(Vec2 p) const;

    Camera m_camera;
    Size m_framePixels;
    unsigned m_aheadWorkSpent = 0;
    std::vector<DrawVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<DrawBatch> m_batches;
    // Each pushed clip stores the whole intersection so far (counter-clockwise).
    std::vector<Vec2> m_clipPoints;
    std::vector<ClipRange> m_clips;
    std::vector<float> m_opacityStack;
    float m_opacity = 1.0f;
    struct TargetScope {
        Texture* previousTarget = nullptr;
        float previousOpacity = 1.0f;
    };
    std::vector<TargetScope> m_targetStack;
    Texture* m_target = nullptr;
    // Scratch buffers reused by clipping and subdivision.
    std::vector<DrawVertex> m_polygonA;
    std::vector<DrawVertex> m_polygonB;
    std::vector<Vec2> m_clipScratchA;
    std::vector<Vec2> m_clipScratchB;
    std::vector<DrawVertex> m_gridVertices;
};

} // namespace pe
