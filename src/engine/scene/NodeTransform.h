#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"

namespace pe {

// Where a node sits in its parent, as a value: position (of the anchor
// point, in the parent's points), depth, anchor point (a share of the
// content size), content size, scale, and rotations, with the matrices they
// make cached until a setter changes something.
//
// Content is scaled and rotated about the anchor. 2-D rotation (z) is in
// degrees, clockwise on screen; a 3-D rotation applies the z turn first,
// then the turn about x, then about y. With ignoreAnchorPointForPosition the
// position places the lower-left corner instead (layers and scenes);
// rotation and scale still pivot about the anchor.
class NodeTransform {
public:
    void setPosition(const Vec2& position);
    const Vec2& getPosition() const { return m_position; }
    // Depth in points (towards the viewer).
    void setPositionZ(float z);
    float getPositionZ() const { return m_positionZ; }

    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return m_anchorPointInPoints; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    void setScale(float scaleX, float scaleY);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // x, y, z degrees; z is the 2-D rotation.
    void setRotation3D(const Vec3& degrees);
    const Vec3& getRotation3D() const { return m_rotation; }

    // False: a turn about the vertical or horizontal axis never shows the
    // node's back; past the quarter turn it shows its front again, mirrored
    // back through its anchor (text stays readable while it turns).
    void setShowsBackFace(bool shows);
    bool showsBackFace() const { return m_showsBackFace; }

    // Reduced motion, for every transform: turns about the vertical and
    // horizontal axes are drawn flat, and the node fades instead (turnFade).
    // The rotations themselves are kept, so whatever waits on a turn waits
    // as long.
    static void setTurnsFlattened(bool flat);
    static bool areTurnsFlattened() { return s_turnsFlattened; }
    // What a flattened turn leaves of the node's opacity: 1 face-on, 0
    // edge-on (|cos x| |cos y|); 1 when turns are drawn.
    float turnFade() const;

    // The node-to-parent matrix, made again only after a change.
    const Mat4& getMatrix() const;
    // getMatrix maps the z = 0 plane onto itself (no depth, no 3-D turn).
    bool isPlanar() const;

    // The node-to-world matrix of the last updateWorld.
    const Mat4& getWorld() const { return m_world; }
    // Makes the world matrix again when this transform changed since the
    // last update or the parent's world did (parentChanged); true when it
    // was made again, which the node's children must then be told.
    bool updateWorld(const Mat4& parentWorld, bool parentChanged);
    // A parent change that updateWorld did not see (the node was hidden):
    // the next update makes the world matrix again.
    void missParentChange(bool parentChanged) { m_worldDirty = m_worldDirty || parentChanged; }
    // Forces the matrices to be made again (a subclass that changes what
    // the transform depends on).
    void markDirty();

private:
    Vec2 m_position;
    float m_positionZ = 0.0f;
    Vec2 m_anchorPoint;
    Vec2 m_anchorPointInPoints;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    Vec3 m_rotation;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_showsBackFace = true;

    static inline bool s_turnsFlattened = false;
    // Bumped when turns are flattened or drawn again: every matrix is made
    // again once.
    static inline unsigned s_drawingGeneration = 0;

    mutable Mat4 m_matrix;
    mutable bool m_matrixDirty = true;
    mutable unsigned m_matrixGeneration = 0;
    unsigned m_worldGeneration = 0;
    mutable bool m_matrixPlanar = true;
    // The world matrix needs making again at the next update (own change,
    // or a parent change missed while hidden).
    bool m_worldDirty = true;
    Mat4 m_world;
};

} // namespace pe
