/*
 * Turns a node's placement values into a local matrix and a world matrix, both built lazily.
 * Setters store a value and raise two dirty flags; getMatrix rebuilds the local matrix on demand,
 * and updateWorld multiplies it by the parent's world matrix. A static generation counter, shared
 * by all transforms, makes their cached matrices stale when turn flattening is switched. Parents
 * must be updated before children, since updateWorld takes the parent's finished matrix and its
 * result tells the children whether to follow.
 */
#include "engine/scene/NodeTransform.h"

#include <cmath>
#include <numbers>

namespace pe {

namespace {
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
}

void NodeTransform::markDirty()
{
    m_matrixDirty = true;
    // Kept apart from the matrix flag because getMatrix may clear that one between updates; this
    // one still makes the next updateWorld run.
    m_worldDirty = true;
}

void NodeTransform::setPosition(const Vec2& position)
{
    m_position = position;
    markDirty();
}

void NodeTransform::setPositionZ(float z)
{
    m_positionZ = z;
    markDirty();
}

void NodeTransform::setAnchorPoint(const Vec2& anchor)
{
    m_anchorPoint = anchor;
    // Depends on anchor and size, so setContentSize recomputes it too: anchor (0.5, 0.5) in a 100
    // x 40 node gives (50, 20).
    m_anchorPointInPoints = {anchor.x * m_contentSize.width, anchor.y * m_contentSize.height};
    markDirty();
}

void NodeTransform::setIgnoreAnchorPointForPosition(bool ignore)
{
    m_ignoreAnchorPointForPosition = ignore;
    markDirty();
}

void NodeTransform::setContentSize(const Size& size)
{
    m_contentSize = size;
    m_anchorPointInPoints = {m_anchorPoint.x * size.width, m_anchorPoint.y * size.height};
    markDirty();
}

void NodeTransform::setScale(float scaleX, float scaleY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markDirty();
}

void NodeTransform::setRotation3D(const Vec3& degrees)
{
    m_rotation = degrees;
    markDirty();
}

void NodeTransform::setShowsBackFace(bool shows)
{
    m_showsBackFace = shows;
    markDirty();
}

void NodeTransform::setTurnsFlattened(bool flat)
{
    if (flat == s_turnsFlattened) {
        return;
    }
    s_turnsFlattened = flat;
    ++s_drawingGeneration;
}

float NodeTransform::turnFade() const
{
    if (!s_turnsFlattened || (m_rotation.x == 0.0f && m_rotation.y == 0.0f)) {
        return 1.0f;
    }
    // The absolute values keep the fade positive past a quarter turn: 60 and 120 degrees about x
    // both give 0.5.
    return std::fabs(std::cos(m_rotation.x * kRadiansPerDegree))
           * std::fabs(std::cos(m_rotation.y * kRadiansPerDegree));
}

const Mat4& NodeTransform::getMatrix() const
{
    if (!m_matrixDirty && m_matrixGeneration == s_drawingGeneration) {
        return m_matrix;
    }
    m_matrixGeneration = s_drawingGeneration;
    // Flattened turns draw the node face-on; turnFade stands for the turn.
    const Vec3 rotation = s_turnsFlattened ? Vec3{0.0f, 0.0f, m_rotation.z} : m_rotation;
    const Vec2 ap = m_anchorPointInPoints;
    Vec2 pos = m_position;
    if (m_ignoreAnchorPointForPosition) {
        // Offsets the T(-ap) below, so an unscaled, unrotated node has its lower-left corner
        // exactly at the position.
        pos += ap;
    }
    Mat4& t = m_matrix;
    if (rotation.x == 0.0f && rotation.y == 0.0f) {
        // 2-D fast path: T(pos) * Rz(-rotation) * S * T(-ap) written out.
        float c = 1.0f;
        float s = 0.0f;
        if (rotation.z != 0.0f) {
            const Mat4 rz = Mat4::rotationZ(-rotation.z);
            c = rz.m[0];
            s = rz.m[1];
        }
        t = Mat4();
        t.m[0] = c * m_scaleX;
        t.m[1] = s * m_scaleX;
        t.m[4] = -s * m_scaleY;
        t.m[5] = c * m_scaleY;
        // Keeps the anchor on pos: with pos.x 100, ap.x 10, scale 2 and no rotation this is 80,
        // and 80 + 2 * 10 is 100 again.
        t.m[12] = pos.x - (t.m[0] * ap.x + t.m[4] * ap.y);
        t.m[13] = pos.y - (t.m[1] * ap.x + t.m[5] * ap.y);
        t.m[14] = m_positionZ;
        m_matrixPlanar = m_positionZ == 0.0f;
    } else {
        // Without a back face, a turn past a quarter about an axis draws the
        // content mirrored across that axis through the anchor: what faces
        // the viewer is the front, as at the mirrored angle before the quarter.
        float mirrorX = 1.0f;
        float mirrorY = 1.0f;
        if (!m_showsBackFace) {
            // A y turn of 120 degrees has cosine -0.5, so x is mirrored.
            mirrorX = std::cos(rotation.y * kRadiansPerDegree) < 0.0f ? -1.0f : 1.0f;
            mirrorY = std::cos(rotation.x * kRadiansPerDegree) < 0.0f ? -1.0f : 1.0f;
        }
        t = Mat4::translation(pos.x, pos.y, m_positionZ) * Mat4::rotationY(rotation.y) * Mat4::rotationX(rotation.x)
            * Mat4::rotationZ(-rotation.z) * Mat4::scaling(m_scaleX * mirrorX, m_scaleY * mirrorY)
            * Mat4::translation(-ap.x, -ap.y);
        m_matrixPlanar = false;
    }
    m_matrixDirty = false;
    return m_matrix;
}

bool NodeTransform::isPlanar() const
{
    // Refreshes the flag, which getMatrix sets as it rebuilds.
    getMatrix();
    return m_matrixPlanar;
}

bool NodeTransform::updateWorld(const Mat4& parentWorld, bool parentChanged)
{
    if (!parentChanged && !m_worldDirty && m_worldGeneration == s_drawingGeneration) {
        return false;
    }
    m_worldGeneration = s_drawingGeneration;
    // Must precede the m_matrixPlanar test, which would otherwise read a stale flag.
    const Mat4& local = getMatrix();
    m_world =
        (m_matrixPlanar && parentWorld.isPlanar()) ? Mat4::multiplyPlanar(parentWorld, local) : parentWorld * local;
    m_worldDirty = false;
    return true;
}

} // namespace pe
