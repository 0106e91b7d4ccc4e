#include "engine/render/DrawList.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {

std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t)
{
    // Works in float, so a falling channel does not wrap: from 200 to 100 at t = 0.25 gives 175.
    // Rounding and clamping come before the cast so that the value fits a byte.
    const float v = a + (static_cast<float>(b) - a) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

Color4B lerpColor(Color4B a, Color4B b, float t)
{
    return {lerpByte(a.r, b.r, t), lerpByte(a.g, b.g, t), lerpByte(a.b, b.b, t), lerpByte(a.a, b.a, t)};
}

DrawVertex lerpVertex(const DrawVertex& a, const DrawVertex& b, float t)
{
    // Position, colour and texture coordinate share one t, so a corner made by clipping shows what
    // the uncut triangle showed at that point.
    return {a.position + (b.position - a.position) * t, lerpColor(a.color, b.color, t), a.uv + (b.uv - a.uv) * t};
}

// Signed area times two; positive for counter-clockwise polygons.
float signedArea2(const Vec2* p, std::size_t n)
{
    float area = 0.0f;
    // j trails i by one and starts at the last point, which brings in the closing edge. The square
    // (0,0), (1,0), (1,1), (0,1) sums to 2, twice its area. With n = 0 the wrapped j is never
    // used, because the loop does not run.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        area += p[j].cross(p[i]);
    }
    return area;
}

// Which side of the directed edge a->b the point lies on (>= 0: inside of a
// counter-clockwise polygon).
float edgeSide(Vec2 a, Vec2 b, Vec2 p)
{
    return (b - a).cross(p - a);
}

// Texture coordinate of a quad point given by its share s (left to right)
// and t (bottom to top) of the quad.
Vec2 uvAt(const UvRect& uv, float s, float t)
{
    if (uv.rotated) {
        // In a turned region the quad's left-to-right share runs along v and its bottom-to-top
        // share along u, so the bottom-left corner reads (u0, v0) and the top-left one (u1, v0).
        return {uv.u0 + t * (uv.u1 - uv.u0), uv.v0 + s * (uv.v1 - uv.v0)};
    }
    // v points down while t points up, so the bottom edge (t = 0) reads v1.
    return {uv.u0 + s * (uv.u1 - uv.u0), uv.v1 - t * (uv.v1 - uv.v0)};
}

// The point s of the way from a to b.
Vec3 along(Vec3 a, Vec3 b, float s)
{
    return {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s};
}

// How far off the world's up a quad's side may lean, as a share of its
// length, and still count as upright (float noise of a turn's matrix).
constexpr float kUprightSlack = 1e-4f;
// Texels, see addUprightStrips.
constexpr float kTexelNudge = 0.01f;

Color4B bilinear(const QuadColors& c, float s, float t)
{
    return lerpColor(lerpColor(c.bottomLeft, c.bottomRight, s), lerpColor(c.topLeft, c.topRight, s), t);
}

} // namespace

void DrawList::clear()
{
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
    m_clipPoints.clear();
    m_clips.clear();
    m_opacityStack.clear();
    m_opacity = 1.0f;
    m_targetStack.clear();
    m_target = nullptr;
    m_aheadWorkSpent = 0;
}

bool DrawList::spendAheadWork()
{
    if (m_aheadWorkSpent >= kAheadWorkPerFrame) {
        return false;
    }
    ++m_aheadWorkSpent;
    return true;
}

int DrawList::depthSubdivisions(const Camera& camera, Vec3 a, Vec3 b)
{
    // Affine mapping puts the middle of the edge halfway along it on screen;
    // perspective puts it at da / (da + db) of the way, da and db being the
    // ends' distances from the eye: a gap of L |da - db| / (2 (da + db)) for
    // an edge of screen length L, which shrinks with the square of the
    // cells. The cells at the near end are the worst (longer on screen,
    // nearer the eye), so the estimate takes the near distance for both ends
    // and scales the length by how much nearer that end is.
    const float da = camera.getEyeDistance() - a.z;
    const float db = camera.getEyeDistance() - b.z;
    // An end at or behind the eye has no meaningful share of the way, and the division below needs
    // a positive distance, so the answer is simply the maximum.
    if (da <= 0.0f || db <= 0.0f) {
        return kMaxDepthSubdivisions;
    }
    const float nearest = std::min(da, db);
    const float farthest = std::max(da, db);
    // Example: ends 400 and 200 from the eye and 50 points apart on screen give a length of 50 * 2
    // = 100 and a gap of 100 * 200 / 800 = 25. The cells needed are sqrt(25 / 0.5) = 7.07, rounded
    // up to 8.
    const float length = (camera.project(a) - camera.project(b)).length() * (farthest / nearest);
    const float gap = length * (farthest - nearest) / (4.0f * nearest);
    const int cells = static_cast<int>(std::ceil(std::sqrt(gap / kMaxAffineError)));
    // An edge of constant depth has a gap of 0 and so asks for 0 cells; the lower bound turns that
    // into 1.
    return std::clamp(cells, 1, kMaxDepthSubdivisions);
}

void DrawList::beginTarget(Texture* target, Color4B clearColor)
{
    // Target and opacity are saved together, which lets targets nest. The opacity stack itself is
    // left alone, so a pushOpacity made inside the target has to be popped before endTarget.
    m_targetStack.push_back({m_target, m_opacity});
    m_opacity = 1.0f;
    m_target = target;
    // The marker is added at once, so the target gets cleared even when nothing is drawn into it.
    // Its texture is null, so untextured triangles that come first extend the marker itself, while
    // textured ones start a batch of their own.
    DrawBatch marker;
    marker.firstIndex = static_cast<std::uint32_t>(m_indices.size());
    marker.target = target;
    marker.clearsTarget = true;
    marker.clearColor = clearColor;
    m_batches.push_back(marker);
}

void DrawList::endTarget()
{
    if (m_targetStack.empty()) {
        log("DrawList: endTarget without a matching beginTarget");
        return;
    }
    // Once m_target changes back, extendBatch no longer matches the inner batch, so later
    // triangles open a new one for the outer target.
    m_target = m_targetStack.back().previousTarget;
    m_opacity = m_targetStack.back().previousOpacity;
    m_targetStack.pop_back();
}

Texture* DrawList::whiteTextureFor(UvRect& uv) const
{
    if (m_batches.empty()) {
        return nullptr;
    }
    const DrawBatch& last = m_batches.back();
    // Only the latest batch counts, since that is the one extendBatch can grow, and it must draw
    // into the current target. On every null return uv stays as the caller passed it.
    if (last.target != m_target || !last.texture || !last.texture->hasWhiteRegion()) {
        return nullptr;
    }
    const Rect& white = last.texture->getWhiteUvRect();
    uv = UvRect{white.origin.x, white.origin.y, white.origin.x + white.size.width, white.origin.y + white.size.height,
                false};
    return last.texture;
}

Color4B DrawList::modulate(Color4B color) const
{
    // Full opacity returns the colour untouched. Otherwise alpha 200 at opacity 0.5 becomes 100;
    // pushOpacity keeps the factor within 0..1, so the product fits a byte.
    if (m_opacity >= 1.0f) {
        return color;
    }
    color.a = static_cast<std::uint8_t>(std::lround(color.a * m_opacity));
    return color;
}

void DrawList::extendBatch(Texture* texture, std::size_t indexCount)
{
    // Callers append their indices first and call this straight afterwards. The last batch
    // therefore ends exactly where the new indices begin, and raising its count is enough to
    // include them.
    if (!m_batches.empty() && m_batches.back().texture == texture && m_batches.back().target == m_target) {
        m_batches.back().indexCount += static_cast<std::uint32_t>(indexCount);
        return;
    }
    DrawBatch batch;
    batch.texture = texture;
    // The new indices are already in the array, so the start is found by stepping back: 18 indices
    // of which 6 are new give a first index of 12.
    batch.firstIndex = static_cast<std::uint32_t>(m_indices.size() - indexCount);
    batch.indexCount = static_cast<std::uint32_t>(indexCount);
    batch.target = m_target;
    m_batches.push_back(batch);
}

void DrawList::addTriangles(Texture* texture, const DrawVertex* vertices, std::size_t vertexCount,
                            const std::uint32_t* indices, std::size_t indexCount)
{
    if (indexCount % 3 != 0) {
        log("DrawList: %zu indices are not whole triangles; the last %zu are ignored", indexCount, indexCount % 3);
        indexCount -= indexCount % 3;
    }
    if (vertexCount == 0 || indexCount == 0 || !vertices || !indices) {
        return;
    }
    // Every index is checked before anything is appended, so one bad index drops the whole call
    // and leaves the list unchanged.
    for (std::size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            log("DrawList: index %u out of range of %zu vertices; triangles dropped", indices[i], vertexCount);
            return;
        }
    }
    // Clipping can give each triangle different corners, so vertices are no longer shared here.
    // They are passed on with their raw colours because addTriangle applies the opacity.
    if (!m_clips.empty()) {
        for (std::size_t i = 0; i < indexCount; i += 3) {
            addTriangle(texture, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
        }
        return;
    }
    // The caller's indices count from 0, so they are shifted by the number of vertices already
    // stored: index 2 becomes 42 when 40 are there.
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    for (std::size_t i = 0; i < vertexCount; ++i) {
        DrawVertex v = vertices[i];
        v.color = modulate(v.color);
        m_vertices.push_back(v);
    }
    for (std::size_t i = 0; i < indexCount; ++i) {
        m_indices.push_back(base + indices[i]);
    }
    extendBatch(texture, indexCount);
}

void DrawList::addTriangles(Texture* texture, const Mat4& world, const DrawVertex* localVertices,
                            std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount)
{
    if (!localVertices) {
        return;
    }
    m_gridVertices.clear();
    for (std::size_t i = 0; i < vertexCount; ++i) {
        DrawVertex v = localVertices[i];
        v.position = project(world, v.position);
        m_gridVertices.push_back(v);
    }
    // m_gridVertices is only read by the call below, which never touches it.
    addTriangles(texture, m_gridVertices.data(), m_gridVertices.size(), indices, indexCount);
}

Vec2 DrawList::project(const Mat4& world, Vec2 local) const
{
    // A point that stays in the z = 0 plane projects onto itself, so the camera can be skipped.
    // addQuad chooses its flat path by the same test.
    if (!world.hasDepth() && world.m[14] == 0.0f) {
        return world.transformPoint(local);
    }
    return m_camera.project(world.transformPoint(Vec3{local.x, local.y, 0.0f}));
}

void DrawList::addQuad(Texture* texture, const Mat4& world, const Rect& localRect, const UvRect& uv, Color4B color)
{
    addQuad(texture, world, localRect, uv, QuadColors{color, color, color, color});
}

void DrawList::addQuad(Texture* texture, const Mat4& world, const Rect& r, const UvRect& textureUv,
                       const QuadColors& colors)
{
    UvRect uv = textureUv;
    const bool plain = !texture;
    if (plain) {
        texture = whiteTextureFor(uv);
    }
    if (!world.hasDepth() && world.m[14] == 0.0f) {
        addFlatQuad(texture, world, r, uv, colors);
        return;
    }
    const float x0 = r.origin.x;
    const float y0 = r.origin.y;
    const float x1 = x0 + r.size.width;
    const float y1 = y0 + r.size.height;
    const Vec3 bl = world.transformPoint(Vec3{x0, y0, 0.0f});
    const Vec3 br = world.transformPoint(Vec3{x1, y0, 0.0f});
    const Vec3 tl = world.transformPoint(Vec3{x0, y1, 0.0f});
    const Vec3 tr = world.transformPoint(Vec3{x1, y1, 0.0f});
    // The quad is flat, so it is in front of the eye when its corners are.
    for (const Vec3& corner : {bl, br, tl, tr}) {
        if (!m_camera.isVisible(corner)) {
            return; // the quad reaches behind the eye; nothing sensible to draw
        }
    }
    if (world.hasDepth() && addUprightStrips(texture, plain, bl, br, tl, tr, uv, colors)) {
        return;
    }
    // A square grid: each cell's edges and diagonals are the quad's divided
    // by the cells per side, in length and in depth alike, so the worst of
    // the quad's edges and diagonals decides for every cell.
    int cells = 1;
    if (world.hasDepth()) {
        cells = std::max({depthSubdivisions(m_camera, bl, br), depthSubdivisions(m_camera, tl, tr),
                          depthSubdivisions(m_camera, bl, tl), depthSubdivisions(m_camera, br, tr),
                          depthSubdivisions(m_camera, bl, tr), depthSubdivisions(m_camera, br, tl)});
    }
    const int across = cells;
    const int up = cells;
    const int side = across + 1;
    m_gridVertices.clear();
    for (int row = 0; row <= up; ++row) {
        const float t = static_cast<float>(row) / up;
        for (int col = 0; col <= across; ++col) {
            const float s = static_cast<float>(col) / across;
            const Vec3 p = world.transformPoint(Vec3{x0 + s * r.size.width, y0 + t * r.size.height, 0.0f});
            m_gridVertices.push_back({m_camera.project(p), modulate(bilinear(colors, s, t)), uvAt(uv, s, t)});
        }
    }
    if (!m_clips.empty()) {
        for (int row = 0; row < up; ++row) {
            for (int col = 0; col < across; ++col) {
                const std::size_t i = static_cast<std::size_t>(row * side + col);
                const DrawVertex cbl = m_gridVertices[i];
                const DrawVertex cbr = m_gridVertices[i + 1];
                const DrawVertex ctl = m_gridVertices[i + side];
                const DrawVertex ctr = m_gridVertices[i + side + 1];
                addClippedTriangle(texture, cbl, cbr, ctr);
                addClippedTriangle(texture, cbl, ctr, ctl);
            }
        }
        return;
    }
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), m_gridVertices.begin(), m_gridVertices.end());
    for (int row = 0; row < up; ++row) {
        for (int col = 0; col < across; ++col) {
            const std::uint32_t i = base + static_cast<std::uint32_t>(row * side + col);
            const auto next = static_cast<std::uint32_t>(side);
            m_indices.insert(m_indices.end(), {i, i + 1, i + next + 1, i, i + next + 1, i + next});
        }
    }
    extendBatch(texture, static_cast<std::size_t>(across * up * 6));
}

// The common case (no depth): an affine map, four corners, two triangles.
void DrawList::addFlatQuad(Texture* texture, const Mat4& world, const Rect& r, const UvRect& uv,
                           const QuadColors& colors)
{
    const float x0 = r.origin.x;
    const float y0 = r.origin.y;
    const float x1 = x0 + r.size.width;
    const float y1 = y0 + r.size.height;
    const DrawVertex bl{world.transformPoint(Vec2{x0, y0}), modulate(colors.bottomLeft), uvAt(uv, 0.0f, 0.0f)};
    const DrawVertex br{world.transformPoint(Vec2{x1, y0}), modulate(colors.bottomRight), uvAt(uv, 1.0f, 0.0f)};
    const DrawVertex tl{world.transformPoint(Vec2{x0, y1}), modulate(colors.topLeft), uvAt(uv, 0.0f, 1.0f)};
    const DrawVertex tr{world.transformPoint(Vec2{x1, y1}), modulate(colors.topRight), uvAt(uv, 1.0f, 1.0f)};
    // SDL's copy cannot turn a texture, so frames turned in their sheet keep the other diagonal.
    addCornerQuad(texture, bl, br, tl, tr, uv.rotated);
}

void DrawList::addCornerQuad(Texture* texture, const DrawVertex& bl, const DrawVertex& br, const DrawVertex& tl,
                             const DrawVertex& tr, bool otherDiagonal)
{
    if (!m_clips.empty()) {
        addClippedTriangle(texture, bl, br, tr);
        addClippedTriangle(texture, bl, tr, tl);
        return;
    }
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), {bl, br, tl, tr});
    if (otherDiagonal) {
        m_indices.insert(m_indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
    } else {
        // Split along the bottom-right to top-left diagonal: SDL's software
        // renderer recognises this pair as a rectangle when it is axis-aligned
        // and copies it (exact sampling, and about 8x faster than rasterising
        // two triangles).
        m_indices.insert(m_indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    extendBatch(texture, 6);
}

bool DrawList::addUprightStrips(Texture* texture, bool plain, Vec3 bl, Vec3 br, Vec3 tl, Vec3 tr, const UvRect& uv,
                                const QuadColors& colors)
{
    const Color4B color = colors.bottomLeft;
    if (uv.rotated || colors != QuadColors{color, color, color, color}) {
        return false;
    }
    // Upright: the quad's up direction is the world's, so every column of
    // it keeps one depth and projects onto one screen column.
    const float upX = tl.x - bl.x;
    const float upY = tl.y - bl.y;
    const float upZ = tl.z - bl.z;
    const float height = std::sqrt(upX * upX + upY * upY + upZ * upZ);
    if (!(height > 0.0f) || std::fabs(upX) > kUprightSlack * height || std::fabs(upZ) > kUprightSlack * height) {
        return false;
    }
    const Vec2 pbl = m_camera.project(bl);
    const Vec2 pbr = m_camera.project(br);
    const Vec2 ptl = m_camera.project(tl);
    const Vec2 ptr = m_camera.project(tr);
    const float width = pbr.x - pbl.x;
    if (!(width >= 0.0f)) {
        return false; // mirrored: the grid draws it
    }
    // Whole pixel columns: the frame's pixels per design point, from the
    // visible area's left edge (one pixel per point when the frame is unknown).
    const Size viewport = m_camera.getViewport();
    const float scale =
        m_framePixels.width > 0.0f && viewport.width > 0.0f ? m_framePixels.width / viewport.width : 1.0f;
    const float left = m_camera.getCentre().x - viewport.width * 0.5f;
    const float bottom = m_camera.getCentre().y - viewport.height * 0.5f;
    const auto pixelAt = [&](float share) {
        return std::round((m_camera.project(along(bl, br, share)).x - left) * scale);
    };
    const float first = pixelAt(0.0f);
    const float last = pixelAt(1.0f);
    if (first == last) {
        return true; // edge-on: it covers no pixel column
    }
    // Whole texel columns of the texture's region: the software renderer
    // copies from whole texels, so a strip that began inside one would show
    // its neighbour (or nothing) instead.
    const float texels = texture ? static_cast<float>(texture->getPixelsWide()) : 0.0f;
    const float t0 = uv.u0 * texels;
    const float t1 = uv.u1 * texels;
    if (!(last > first) || (!plain && !(t1 > t0))) {
        return false;
    }
    // The widest strip that keeps the affine texture inside it and its
    // level top and bottom within the error bound of the sloping edge.
    // (Half a pixel would keep a thin border along a steep edge whole, but
    // the strips' count, each a call of the renderer, then costs more than
    // the grid.)
    const float slope = std::max(std::fabs(ptr.y - ptl.y), std::fabs(pbr.y - pbl.y)) / width;
    const int cells = std::max(depthSubdivisions(m_camera, bl, br), depthSubdivisions(m_camera, tl, tr));
    float stripPoints = width / static_cast<float>(cells);
    if (slope > 0.0f) {
        stripPoints = std::min(stripPoints, 2.0f * kMaxAffineError / slope);
    }
    const float stripPixels = std::max(1.0f, std::floor(stripPoints * scale));
    const Color4B shade = modulate(color);
    const auto addStrip = [&](float from, float to, float s0, float s1, UvRect part) {
        const float middle = (s0 + s1) * 0.5f;
        // Rows too end on whole pixels: the software renderer's copy drops
        // a rectangle's fractions, which would lift every strip by up to a pixel.
        const float y0 = bottom + std::round((m_camera.project(along(bl, br, middle)).y - bottom) * scale) / scale;
        const float y1 = bottom + std::round((m_camera.project(along(tl, tr, middle)).y - bottom) * scale) / scale;
        const float x0 = left + from / scale;
        const float x1 = left + to / scale;
        addCornerQuad(texture, {{x0, y0}, shade, uvAt(part, 0.0f, 0.0f)}, {{x1, y0}, shade, uvAt(part, 1.0f, 0.0f)},
                      {{x0, y1}, shade, uvAt(part, 0.0f, 1.0f)}, {{x1, y1}, shade, uvAt(part, 1.0f, 1.0f)}, false);
    };
    const auto shareAtPixel = [&](float pixel, float fallback) {
        const float share = m_camera.shareAtX(bl, br, left + pixel / scale);
        return std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : fallback;
    };
    // Pixel columns from..to in strips of at most stripPixels, every one
    // showing part (s0 and s1: the shares of the quad at from and to).
    const auto addStrips = [&](float from, float to, float s0, float s1, const UvRect& part) {
        for (float a = from; a < to; a += stripPixels) {
            const float b = std::min(to, a + stripPixels);
            addStrip(a, b, a <= from ? s0 : shareAtPixel(a, s0), b >= to ? s1 : shareAtPixel(b, s1), part);
        }
    };
    if (plain) {
        // One colour: every strip takes the whole (white) region.
        addStrips(first, last, 0.0f, 1.0f, uv);
        return true;
    }
    // Strips of whole texels, as many to a strip as about stripPixels of
    // the screen show (fewer where perspective magnifies them more); each
    // lands on the pixel columns nearest its ends, and one that lands on
    // none (a texture drawn smaller) is left out. A single texel wider than
    // a strip is drawn as several strips of that texel: the software
    // renderer samples the nearest texel, so it is one colour across.
    const float step = std::max(1.0f, std::round(stripPixels * (t1 - t0) / (last - first)));
    float from = first;
    for (float texel = t0; texel < t1;) {
        float count = step;
        float next = 0.0f;
        float to = 0.0f;
        for (;;) {
            next = std::min(t1, texel + count);
            to = next >= t1 ? last : pixelAt((next - t0) / (t1 - t0));
            if (count <= 1.0f || to - from <= stripPixels) {
                break;
            }
            count = std::max(1.0f, std::floor(count * 0.5f));
        }
        if (to > from) {
            // The region's own ends as given (as a flat quad takes them); a
            // boundary inside it a hundredth of a texel in, so that it never
            // reads as the texel before it.
            UvRect part = uv;
            if (texel > t0) {
                part.u0 = (texel + kTexelNudge) / texels;
            }
            if (next < t1) {
                part.u1 = (next + kTexelNudge) / texels;
            }
            addStrips(from, to, (texel - t0) / (t1 - t0), (next - t0) / (t1 - t0), part);
            from = to;
        }
        texel = next;
    }
    return true;
}

void DrawList::addTriangle(Texture* texture, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c)
{
    DrawVertex ma = a;
    DrawVertex mb = b;
    DrawVertex mc = c;
    // Opacity goes into copies before the branch, so the clipped and unclipped paths receive the
    // same colours.
    ma.color = modulate(a.color);
    mb.color = modulate(b.color);
    mc.color = modulate(c.color);
    if (!m_clips.empty()) {
        addClippedTriangle(texture, ma, mb, mc);
        return;
    }
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), {ma, mb, mc});
    m_indices.insert(m_indices.end(), {base, base + 1, base + 2});
    extendBatch(texture, 3);
}

bool DrawList::insideClip(Vec2 p) const
{
    const ClipRange& clip = m_clips.back();
    const Vec2* poly = m_clipPoints.data() + clip.first;
    // The clip is convex and counter-clockwise, so a point is inside when no edge has it on the
    // right; points on an edge count as inside. An empty range would accept every point, so
    // addClippedTriangle rejects it before calling this.
    for (std::size_t i = 0, j = clip.count - 1; i < clip.count; j = i++) {
        if (edgeSide(poly[j], poly[i], p) < 0.0f) {
            return false;
        }
    }
    return true;
}

// Sutherland-Hodgman against the current clip; vertices arrive already modulated.
void DrawList::addClippedTriangle(Texture* texture, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c)
{
    const ClipRange clip = m_clips.back();
    if (clip.count < 3) {
        return;
    }
    // The clip is convex, so a triangle whose three corners are inside lies inside entirely and
    // needs no cutting.
    if (insideClip(a.position) && insideClip(b.position) && insideClip(c.position)) {
        const auto base = static_cast<std::uint32_t>(m_vertices.size());
        m_vertices.insert(m_vertices.end(), {a, b, c});
        m_indices.insert(m_indices.end(), {base, base + 1, base + 2});
        extendBatch(texture, 3);
        return;
    }
    m_polygonA.clear();
    m_polygonA.insert(m_polygonA.end(), {a, b, c});
    // Each clip edge trims what the previous edges left, and the loop stops early once nothing
    // remains.
    for (std::size_t e = 0; e < clip.count && !m_polygonA.empty(); ++e) {
        const Vec2 p0 = m_clipPoints[clip.first + e];
        const Vec2 p1 = m_clipPoints[clip.first + (e + 1) % clip.count];
        m_polygonB.clear();
        for (std::size_t i = 0; i < m_polygonA.size(); ++i) {
            const DrawVertex& cur = m_polygonA[i];
            const DrawVertex& next = m_polygonA[(i + 1) % m_polygonA.size()];
            const float sc = edgeSide(p0, p1, cur.position);
            const float sn = edgeSide(p0, p1, next.position);
            if (sc >= 0.0f) {
                m_polygonB.push_back(cur);
            }
            if ((sc >= 0.0f) != (sn >= 0.0f)) {
                // The crossing lies where the side value reaches zero: sc = 3 and sn = -1 give t =
                // 0.75. The divisor cannot be zero, because this branch needs one value negative
                // and the other not.
                m_polygonB.push_back(lerpVertex(cur, next, sc / (sc - sn)));
            }
        }
        m_polygonA.swap(m_polygonB);
    }
    if (m_polygonA.size() < 3) {
        return;
    }
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), m_polygonA.begin(), m_polygonA.end());
    // The cut polygon is still convex, so a fan from its first point covers it. Four points give
    // triangles 0, 1, 2 and 0, 2, 3, which is (4 - 2) * 3 = 6 indices.
    for (std::size_t i = 1; i + 1 < m_polygonA.size(); ++i) {
        m_indices.insert(m_indices.end(),
                         {base, base + static_cast<std::uint32_t>(i), base + static_cast<std::uint32_t>(i + 1)});
    }
    extendBatch(texture, (m_polygonA.size() - 2) * 3);
}

void DrawList::pushClip(const Vec2* polygon, std::size_t count)
{
    m_clipScratchA.clear();
    if (polygon && count >= 3) {
        m_clipScratchA.assign(polygon, polygon + count);
        // The edge tests take the left side as inside, so a clockwise polygon is turned round
        // first.
        if (signedArea2(m_clipScratchA.data(), count) < 0.0f) {
            std::reverse(m_clipScratchA.begin(), m_clipScratchA.end());
        }
    } else {
        log("DrawList: clip polygon with %zu points clips everything", count);
    }
    if (!m_clips.empty() && !m_clipScratchA.empty()) {
        // Intersect with the clip in force: cut the new polygon by each of its edges.
        const ClipRange outer = m_clips.back();
        for (std::size_t e = 0; e < outer.count && !m_clipScratchA.empty(); ++e) {
            const Vec2 p0 = m_clipPoints[outer.first + e];
            const Vec2 p1 = m_clipPoints[outer.first + (e + 1) % outer.count];
            m_clipScratchB.clear();
            for (std::size_t i = 0; i < m_clipScratchA.size(); ++i) {
                const Vec2 cur = m_clipScratchA[i];
                const Vec2 next = m_clipScratchA[(i + 1) % m_clipScratchA.size()];
                const float sc = edgeSide(p0, p1, cur);
                const float sn = edgeSide(p0, p1, next);
                if (sc >= 0.0f) {
                    m_clipScratchB.push_back(cur);
                }
                if ((sc >= 0.0f) != (sn >= 0.0f)) {
                    m_clipScratchB.push_back(cur + (next - cur) * (sc / (sc - sn)));
                }
            }
            m_clipScratchA.swap(m_clipScratchB);
        }
        // An empty outer clip has no edges to cut with, so the loop leaves the new polygon whole.
        // It has to be emptied here, or a nested clip would let drawing through again.
        if (outer.count < 3) {
            m_clipScratchA.clear();
        }
    }
    if (m_clipScratchA.size() < 3 || std::fabs(signedArea2(m_clipScratchA.data(), m_clipScratchA.size())) == 0.0f) {
        m_clipScratchA.clear();
    }
    // An empty result is pushed as well, with a count of 0, so that popClip still has its match
    // and addClippedTriangle drops everything. The start must be read before the points are
    // appended.
    m_clips.push_back({m_clipPoints.size(), m_clipScratchA.size()});
    m_clipPoints.insert(m_clipPoints.end(), m_clipScratchA.begin(), m_clipScratchA.end());
}

void DrawList::popClip()
{
    if (m_clips.empty()) {
        log("DrawList: popClip without a matching pushClip");
        return;
    }
    // Ranges lie one after another, so cutting back to the start of the last one removes just its
    // points. The range below already holds its own full intersection and applies again as it is.
    m_clipPoints.resize(m_clips.back().first);
    m_clips.pop_back();
}

void DrawList::pushOpacity(float factor)
{
    // The earlier product is stored rather than divided out later, which could not undo a factor
    // of 0. Pushing 0.5 twice gives 0.25, and one pop brings back exactly 0.5.
    m_opacityStack.push_back(m_opacity);
    m_opacity *= std::clamp(factor, 0.0f, 1.0f);
}

void DrawList::popOpacity()
{
    if (m_opacityStack.empty()) {
        log("DrawList: popOpacity without a matching pushOpacity");
        return;
    }
    m_opacity = m_opacityStack.back();
    m_opacityStack.pop_back();
}

} // namespace pe
