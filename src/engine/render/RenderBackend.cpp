/*
 * Turns a DrawList into SDL calls for the frame and for textures used as render targets. A factory
 * checks that no other renderer is live, creates one and hands it to the constructor, which
 * registers its generation until the destructor ends it. draw() maps the vertices to pixels once,
 * then walks the batches in order, switching targets through beginTarget and finishTarget. On the
 * way it turns full-size backdrops into clears and, in software, splits off plain triangles. The
 * pixel positions it computes are shared with coversPass, so that check works only inside a draw.
 */
#include "engine/render/RenderBackend.h"

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RendererGeneration.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstddef>

namespace pe {

static_assert(sizeof(Color4B) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

namespace {
// Indices of the two triangles of a quad.
constexpr std::uint32_t kQuadIndices = 6;
} // namespace

// Only checks; nothing is reserved here. The slot counts as taken once the constructor calls
// RendererGeneration::begin, so a factory that fails after this check leaves it free.
bool RenderBackend::claimLiveSlot()
{
    if (RendererGeneration::live() != 0) {
        pe::log("RenderBackend: a renderer is already live; one per process");
        return false;
    }
    return true;
}

std::unique_ptr<RenderBackend> RenderBackend::createForWindow(SDL_Window* window, bool vsync)
{
    if (!window || !claimLiveSlot()) {
        return nullptr;
    }
    const Uint32 pacing = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | pacing);
    if (!renderer) {
        pe::log("RenderBackend: no accelerated renderer (%s); using the software renderer", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        pe::log("RenderBackend: cannot create a renderer: %s", SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it. The null surface is what
    // makes isHeadless() false.
    return std::unique_ptr<RenderBackend>(new RenderBackend(renderer, nullptr));
}

std::unique_ptr<RenderBackend> RenderBackend::createHeadless(int width, int height)
{
    if (width <= 0 || height <= 0) {
        pe::log("RenderBackend: refusing an off-screen frame of %dx%d pixels; both sides must be positive", width,
                height);
        return nullptr;
    }
    if (!claimLiveSlot()) {
        return nullptr;
    }
    // ARGB8888 is the format SDL's software blitters are fastest on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        pe::log("RenderBackend: cannot allocate a %dx%d frame: %s", width, height, SDL_GetError());
        return nullptr;
    }
    // The renderer draws into the surface but does not own it: on failure it is freed here, on
    // success the backend frees it in its destructor.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        pe::log("RenderBackend: cannot create the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<RenderBackend>(new RenderBackend(renderer, surface));
}

RenderBackend::RenderBackend(SDL_Renderer* renderer, SDL_Surface* surface) : m_renderer(renderer), m_surface(surface)
{
    SDL_RendererInfo info;
    // If the query fails m_software stays false, and draw() then sends each batch whole instead of
    // splitting it into runs.
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    RendererGeneration::begin(renderer);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

RenderBackend::~RenderBackend()
{
    // Device textures die with the renderer; textures notice by the generation.
    RendererGeneration::end();
    // The renderer goes before the surface, because a headless renderer still refers to the
    // surface it draws into. For a window the surface is null, which SDL_FreeSurface ignores.
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_surface);
}

void RenderBackend::setViewTransform(float scale, Vec2 visibleOrigin)
{
    // Takes effect at the next draw(), which computes all positions afresh from these two values.
    m_scale = scale;
    m_visibleOrigin = visibleOrigin;
}

int RenderBackend::getPixelWidth() const
{
    // Stays 0 when SDL cannot tell the size. While a render target is bound SDL reports that
    // target's size, so the frame's own size is read with the frame as destination.
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return w;
}

int RenderBackend::getPixelHeight() const
{
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return h;
}

void RenderBackend::clear(Color4B color)
{
    // A clear ignores the blend mode set in the constructor: the colour replaces what was there,
    // alpha included.
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(m_renderer);
}

void RenderBackend::draw(const DrawList& list)
{
    // Reset before the early return, so that an empty list reports no calls rather than those of
    // the draw before it.
    m_lastDrawCalls = 0;
    const std::vector<DrawVertex>& vertices = list.getVertices();
    if (vertices.empty()) {
        return;
    }
    // Design points to pixels; colours and texture coordinates are passed to
    // SDL straight from the list (DrawVertex's colour is laid out as SDL_Color).
    const float height = static_cast<float>(getPixelHeight());
    // With scale 2, origin (10, 0) and a frame 720 pixels high, the point (30, 100) becomes x =
    // (30 - 10) * 2 = 40 and y = 720 - 100 * 2 = 520.
    m_positions.resize(vertices.size() * 2);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        m_positions[2 * i] = (vertices[i].position.x - m_visibleOrigin.x) * m_scale;
        m_positions[2 * i + 1] = height - (vertices[i].position.y - m_visibleOrigin.y) * m_scale;
    }
    const std::uint32_t* indices = list.getIndices().data();
    // Both pointers start at a field of the first vertex; stepping by kStride reaches the same
    // field of the next one. The positions are a packed array of their own and have their own
    // stride.
    const auto* colors = reinterpret_cast<const SDL_Color*>(&vertices[0].color);
    const float* uvs = &vertices[0].uv.x;
    constexpr int kStride = static_cast<int>(sizeof(DrawVertex));
    Texture* target = nullptr;
    bool targetReady = true;
    bool targetOpaque = false;
    // The next batch is the first of its pass (the frame's, or a target's).
    bool passStarts = true;
    // Where each pass stopped: a pass into one target may stop for a pass
    // into another (a picture made while a scene's picture is drawn) and
    // then go on from where it was, not start again.
    m_passes.clear();
    for (const DrawBatch& original : list.getBatches()) {
        // A copy, because cutting off a backdrop below moves the batch's index range and the list
        // is const.
        DrawBatch batch = original;
        if (batch.target != target) {
            const auto stopped = std::find_if(m_passes.begin(), m_passes.end(),
                                              [&](const PassState& pass) { return pass.target == target; });
            // Each target keeps one entry, overwritten at every stop. For batches going to A, B,
            // A, the second visit to A finds the state saved when B began.
            if (stopped != m_passes.end()) {
                *stopped = {target, targetOpaque, passStarts};
            } else {
                m_passes.push_back({target, targetOpaque, passStarts});
            }
            finishTarget(target, targetReady, targetOpaque);
            target = batch.target;
            targetReady = beginTarget(target);
            const auto resumed = std::find_if(m_passes.begin(), m_passes.end(),
                                              [&](const PassState& pass) { return pass.target == target; });
            // A target not visited before in this draw counts as not opaque and with nothing drawn
            // yet.
            targetOpaque = resumed != m_passes.end() && resumed->opaque;
            passStarts = resumed == m_passes.end() || resumed->starts;
        }
        if (!targetReady) {
            continue; // logged when the target could not be made
        }
        if (batch.clearsTarget) {
            SDL_SetRenderDrawColor(m_renderer, batch.clearColor.r, batch.clearColor.g, batch.clearColor.b,
                                   batch.clearColor.a);
            SDL_RenderClear(m_renderer);
            // A clear wipes whatever the pass held, so its opacity is judged anew from the clear
            // colour and the next covering rectangle may again be a backdrop.
            targetOpaque = batch.clearColor.a == 255;
            passStarts = true;
        }
        Color4B backdrop;
        const int passWidth = target ? target->getPixelsWide() : getPixelWidth();
        const int passHeight = target ? target->getPixelsHigh() : getPixelHeight();
        if (passStarts && batch.indexCount > 0 && coversPass(list, batch, passWidth, passHeight, backdrop)) {
            SDL_SetRenderDrawColor(m_renderer, backdrop.r, backdrop.g, backdrop.b, backdrop.a);
            SDL_RenderClear(m_renderer);
            targetOpaque = true;
            // The clear has drawn the first two triangles, so they are cut off: a batch at index
            // 12 with 30 indices goes on at 18 with 24.
            batch.firstIndex += kQuadIndices;
            batch.indexCount -= kQuadIndices;
        }
        // A batch that held only a clear or only a backdrop leaves the pass at its start, so a
        // covering rectangle in the next batch can become a clear too. Any triangles left over end
        // that.
        passStarts = passStarts && batch.indexCount == 0;
        if (batch.indexCount == 0) {
            continue;
        }
        SDL_Texture* texture = nullptr;
        if (batch.texture) {
            texture = batch.texture->resolve(m_renderer);
            if (!texture) {
                continue; // logged by the texture
            }
            if (batch.texture->isRenderTarget()) {
                // An opaque picture drawn at full opacity replaces what is
                // below: no blending, which the software renderer copies
                // several times faster.
                const bool replace = batch.texture->isOpaque() && opaqueBatch(list, batch);
                // The blend mode stays with the SDL texture between draws, so it is set both ways:
                // a picture copied without blending once may be drawn faded the next time.
                SDL_SetTextureBlendMode(texture, replace ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            }
        }
        // Indices count from the start of the list's vertices, so each call passes the whole
        // vertex array and only the index range changes. A failed call is logged and counted, and
        // the rest of the frame still goes ahead.
        const auto geometry = [&](SDL_Texture* runTexture, std::uint32_t first, std::uint32_t count) {
            if (SDL_RenderGeometryRaw(m_renderer, runTexture, m_positions.data(), 2 * sizeof(float), colors, kStride,
                                      uvs, kStride, static_cast<int>(vertices.size()), indices + first,
                                      static_cast<int>(count), sizeof(std::uint32_t))
                != 0) {
                pe::log("RenderBackend: geometry call failed: %s", SDL_GetError());
            }
            ++m_lastDrawCalls;
        };
        if (!m_software || !batch.texture || !batch.texture->hasWhiteRegion()) {
            geometry(texture, batch.firstIndex, batch.indexCount);
            continue;
        }
        // The software renderer fills plain triangles faster than it
        // samples them from a white texel, so the batch goes to it in runs:
        // plain ones untextured, the others from the texture.
        const Rect& white = batch.texture->getWhiteUvRect();
        // A triangle is plain when all three corners lie in the white rectangle, edges included;
        // the coordinates between them then lie in it too.
        const auto isPlain = [&](std::uint32_t at) {
            for (std::uint32_t corner = 0; corner < 3; ++corner) {
                const Vec2 uv = vertices[indices[at + corner]].uv;
                if (uv.x < white.origin.x || uv.y < white.origin.y || uv.x > white.origin.x + white.size.width
                    || uv.y > white.origin.y + white.size.height) {
                    return false;
                }
            }
            return true;
        };
        const std::uint32_t end = batch.firstIndex + batch.indexCount;
        std::uint32_t runStart = batch.firstIndex;
        bool runPlain = isPlain(runStart);
        // The step at == end only flushes the last run, and the test before isPlain keeps it from
        // reading past the batch. Triangles plain, plain, textured, plain from index 0 give the
        // runs 0-6, 6-9 and 9-12: three calls, in the original order, since later triangles may
        // cover earlier ones.
        for (std::uint32_t at = runStart + 3; at <= end; at += 3) {
            const bool plain = at < end && isPlain(at);
            if (at == end || plain != runPlain) {
                geometry(runPlain ? nullptr : texture, runStart, at - runStart);
                runStart = at;
                runPlain = plain;
            }
        }
    }
    // The loop closes a pass only when the target changes, so the last one is closed here and SDL
    // is left pointing at the frame.
    finishTarget(target, targetReady, targetOpaque);
}

bool RenderBackend::coversPass(const DrawList& list, const DrawBatch& batch, int width, int height,
                               Color4B& colour) const
{
    if (batch.indexCount < kQuadIndices) {
        return false;
    }
    const std::vector<DrawVertex>& vertices = list.getVertices();
    const std::uint32_t* indices = list.getIndices().data() + batch.firstIndex;
    const DrawVertex& first = vertices[indices[0]];
    // A see-through rectangle has to be blended with what is below it, which a clear cannot do.
    if (first.color.a != 255) {
        return false;
    }
    // Null for a batch without a texture and for a texture without a white region; the loop below
    // accepts the first and refuses the second.
    const Rect* white = batch.texture && batch.texture->hasWhiteRegion() ? &batch.texture->getWhiteUvRect() : nullptr;
    float left = m_positions[2 * indices[0]], right = left;
    float top = m_positions[2 * indices[0] + 1], bottom = top;
    for (std::uint32_t i = 0; i < kQuadIndices; ++i) {
        const DrawVertex& vertex = vertices[indices[i]];
        if (vertex.color != first.color) {
            return false;
        }
        // Drawn from no texture, or from inside a white region.
        if (batch.texture
            && (!white || vertex.uv.x < white->origin.x || vertex.uv.y < white->origin.y
                || vertex.uv.x > white->origin.x + white->size.width
                || vertex.uv.y > white->origin.y + white->size.height)) {
            return false;
        }
        left = std::min(left, m_positions[2 * indices[i]]);
        right = std::max(right, m_positions[2 * indices[i]]);
        top = std::min(top, m_positions[2 * indices[i] + 1]);
        bottom = std::max(bottom, m_positions[2 * indices[i] + 1]);
    }
    // The box may reach past the pass but not fall short of it, since a clear paints every pixel:
    // -10 to 1290 covers a width of 1280, 1 to 1280 does not.
    if (left > 0.0f || top > 0.0f || right < static_cast<float>(width) || bottom < static_cast<float>(height)) {
        return false;
    }
    // Each triangle must stand on three corners of that box (corner: bit 0
    // right, bit 1 bottom), the two leaving out opposite corners: then they
    // are the rectangle's two halves.
    int leftOut[2] = {};
    for (int triangle = 0; triangle < 2; ++triangle) {
        unsigned corners = 0;
        for (int i = 3 * triangle; i < 3 * triangle + 3; ++i) {
            const float x = m_positions[2 * indices[i]];
            const float y = m_positions[2 * indices[i] + 1];
            // Exact comparison works because the box's sides were taken from these same values.
            if ((x != left && x != right) || (y != top && y != bottom)) {
                return false;
            }
            corners |= 1u << ((x == right ? 1 : 0) | (y == bottom ? 2 : 0));
        }
        const unsigned missing = ~corners & 0xFu;
        // A triangle with two vertices on one corner leaves out two or more corners and has no
        // area, so it cannot be half of the rectangle.
        if (std::popcount(missing) != 1) {
            return false;
        }
        leftOut[triangle] = std::countr_zero(missing);
    }
    // Opposite corners differ in both bits. Corners 0, 1, 2 leave out 3 and corners 1, 2, 3 leave
    // out 0, and 0 ^ 3 = 3. Leaving out 3 and 2 gives 1: those triangles overlap and leave a gap.
    if ((leftOut[0] ^ leftOut[1]) != 3) {
        return false;
    }
    colour = first.color;
    return true;
}

// Looks at vertex alpha only; whether the texture itself is opaque is for the caller to test. A
// batch without indices counts as opaque.
bool RenderBackend::opaqueBatch(const DrawList& list, const DrawBatch& batch)
{
    const std::vector<DrawVertex>& vertices = list.getVertices();
    const std::uint32_t* indices = list.getIndices().data() + batch.firstIndex;
    for (std::uint32_t i = 0; i < batch.indexCount; ++i) {
        if (vertices[indices[i]].color.a != 255) {
            return false;
        }
    }
    return true;
}

bool RenderBackend::beginTarget(Texture* target)
{
    // Nothing to bind for the frame: finishTarget has already pointed SDL back at it when the pass
    // before ended.
    if (!target) {
        return true;
    }
    SDL_Texture* device = target->isRenderTarget() ? target->resolve(m_renderer) : nullptr;
    if (!device || SDL_SetRenderTarget(m_renderer, device) != 0) {
        pe::log("RenderBackend: cannot draw into a %dx%d texture: %s", target->getPixelsWide(), target->getPixelsHigh(),
                device ? SDL_GetError() : "it is no render target");
        return false;
    }
    return true;
}

void RenderBackend::finishTarget(Texture* target, bool ready, bool opaque)
{
    // A target that was not ready was never bound, so there is nothing to undo and no picture to
    // record.
    if (!target || !ready) {
        return;
    }
    SDL_SetRenderTarget(m_renderer, nullptr);
    // Runs at every stop of a pass, so a target that is resumed later in the same draw is marked
    // again with its opacity at that point.
    target->markContentDrawn(opaque);
}

// SDL treats a window's back buffer as invalid after this, so readPixels and saveScreenshot belong
// before it.
void RenderBackend::present()
{
    SDL_RenderPresent(m_renderer);
}

Image RenderBackend::readPixels() const
{
    Image image(getPixelWidth(), getPixelHeight());
    if (image.empty()) {
        return image;
    }
    // RGBA32 means the bytes R, G, B, A in memory on any byte order; SDL converts from the
    // renderer's own format, such as the ARGB8888 of the headless surface.
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(), image.pitch()) != 0) {
        pe::log("RenderBackend: cannot read the frame back: %s", SDL_GetError());
        return {};
    }
    return image;
}

bool RenderBackend::saveScreenshot(const std::string& path, std::string* why) const
{
    const Image image = readPixels();
    // Covers both a frame of no size and a failed read, as readPixels returns an empty image for
    // either.
    if (image.empty()) {
        if (why)
            *why = "the frame could not be read back";
        return false;
    }
    return image.savePng(path, why);
}

} // namespace pe
