#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace pe {

class DrawList;
class Texture;
struct DrawBatch;

// Puts a frame's triangles on screen with SDL_RenderGeometry, one call per
// run of triangles that share a texture and a destination (the frame or a
// render-target texture the size of the frame). Design points (y up, the view's
// visible origin at the bottom-left of the frame) become pixels (y down)
// through the view scale.
//
// Two kinds: a window's renderer (GPU when available) and SDL's software
// renderer drawing into an off-screen RGBA surface (headless runs, tests).
// The process has one live backend at a time; textures made on an earlier one
// are made again on the next.
class RenderBackend {
public:
    // The renderer of a window; null (and a log line) on failure or when
    // another backend is live.
    [[nodiscard]] static std::unique_ptr<RenderBackend> createForWindow(SDL_Window* window, bool vsync);
    // A software renderer on a width x height pixel surface; null (and a log
    // line) for a zero or negative size, on failure, or when another backend is live.
    [[nodiscard]] static std::unique_ptr<RenderBackend> createHeadless(int width, int height);
    ~RenderBackend();

    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    // Design-to-pixel mapping: pixel x = (x - origin.x) * scale,
    // pixel y = height - (y - origin.y) * scale.
    void setViewTransform(float scale, Vec2 visibleOrigin);
    float getViewScale() const { return m_scale; }
    Vec2 getVisibleOrigin() const { return m_visibleOrigin; }

    // The drawable size in pixels (a window's may change when it is resized).
    int getPixelWidth() const;
    int getPixelHeight() const;

    void clear(Color4B color);
    void draw(const DrawList& list);
    // Shows the frame (window) or finishes it (off-screen surface).
    void present();

    // The pixels drawn so far, read back from the renderer.
    Image readPixels() const;
    // readPixels written as a PNG; false and a log line on failure.
    [[nodiscard]] bool saveScreenshot(const std::string& path, std::string* why = nullptr) const;

    SDL_Renderer* getSdlRenderer() const { return m_renderer; }
    bool isHeadless() const { return m_surface != nullptr; }

    // SDL's software renderer (headless runs, or a window without a GPU).
    bool isSoftware() const { return m_software; }
    // The number of SDL_RenderGeometry calls made by the last draw(). The
    // software renderer gets a batch's plain-colour triangles (those drawn
    // from a white region) as calls of their own, untextured: it fills
    // them faster than it samples them.
    std::size_t getLastDrawCalls() const { return m_lastDrawCalls; }

private:
    RenderBackend(SDL_Renderer* renderer, SDL_Surface* surface);
    static bool claimLiveSlot();
    // Points drawing at a render-target texture (null: the frame); false
    // (logged) when it cannot be drawn into.
    bool beginTarget(Texture* target);
    // Back to the frame, noting that the target now holds a picture
    // (opaque: drawn from an opaque clear).
    void finishTarget(Texture* target, bool ready, bool opaque);
    // Every vertex of the batch is at full opacity.
    static bool opaqueBatch(const DrawList& list, const DrawBatch& batch);
    // Whether the batch's first two triangles are one plain, opaque
    // rectangle covering a width x height pixel pass (a backdrop); its
    // colour then. Such a rectangle is drawn as a clear, which costs a
    // fraction of filling it through triangles.
    bool coversPass(const DrawList& list, const DrawBatch& batch, int width, int height, Color4B& colour) const;

    SDL_Renderer* m_renderer = nullptr;
    // The off-screen target of a headless backend; owned.
    SDL_Surface* m_surface = nullptr;
    float m_scale = 1.0f;
    Vec2 m_visibleOrigin;
    std::size_t m_lastDrawCalls = 0;
    bool m_software = false;
    // Vertex positions in pixels (x, y pairs), reused every frame.
    std::vector<float> m_positions;
    // A pass draw() has stopped for another (target null: the frame's):
    // whether its picture is opaque so far, and whether nothing is drawn in
    // it yet. Reused every frame.
    struct PassState {
        Texture* target = nullptr;
        bool opaque = false;
        bool starts = true;
    };
    std::vector<PassState> m_passes;
};

} // namespace pe
