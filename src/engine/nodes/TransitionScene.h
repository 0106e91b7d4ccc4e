#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace pe {

// A scene that moves from the running scene (out) to a new one (in) over a
// duration, then leaves the in scene running in its place. Hook order:
// in->onEnter and out->onExitTransitionDidStart when the transition starts;
// out->onExit then in->onEnterTransitionDidFinish when it finishes. Input is
// off while it runs. Subclasses animate the two scenes in applyProgress by
// giving them a transform, a visibility and an opacity.
//
// A scene that is turned or faded is drawn once, the first frame it shows
// so, into a picture (a render-target texture the size of the frame, on the
// frame's black); the frames after that only draw the picture, turned,
// moved or faded as the scene's transform and opacity say, so such a frame
// costs a few textured quads whatever the scene holds, and a fading scene
// fades as one picture. The out scene, which is leaving, is always shown
// as its picture. The in scene is drawn as it is while it is flat and
// opaque (under a cross-fade, sliding in), so its own entrance shows; only
// its turn in a flip uses a picture.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return m_inScene.get(); }
    Scene* getOutScene() const { return m_outScene.get(); }
    float getDuration() const { return m_duration; }
    Scene* handsOverTo() const override { return m_inScene.get(); }

    // Ends the transition: the director replaces it with the in scene.
    void finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(DrawList& list, const Mat4& parentWorld, bool parentChanged) override;

protected:
    TransitionScene() = default;

    // Shows the state at progress t (0..1, linear in time); the base shows
    // only the in scene. Called every frame and with 1 at the end.
    virtual void applyProgress(float t);

    // Puts both scenes back to a plain transform and full opacity.
    void resetScenes();
    // The colour a scene's picture starts from: the frame's own.
    static constexpr Color4B kPictureBackground{0, 0, 0, 255};
    // Which scene is drawn on top (default: the in scene).
    bool m_inSceneOnTop = true;
    // Extra opacity each scene is drawn with (0..1); cross-fades set them.
    float m_inOpacity = 1.0f;
    float m_outOpacity = 1.0f;
    // The pictures are faded rather than turned (cross-fades).
    bool m_fadesPictures = false;

private:
    void drawOutScene(DrawList& list, const Mat4& parentWorld);
    void drawInScene(DrawList& list, const Mat4& parentWorld, bool parentChanged);
    // Draws the scene's picture (taking it first when it has none) through
    // the scene's transform.
    void drawPicture(DrawList& list, Scene* scene, RefPtr<Texture>& picture, float opacity, const Mat4& parentWorld);
    // Draws the scene into picture as it stands on its own.
    static void takePicture(DrawList& list, Scene* scene, Texture* picture);

    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    RefPtr<Texture> m_inPicture;
    RefPtr<Texture> m_outPicture;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    bool m_finished = false;
    bool m_cleanupOutScene = false;
};

} // namespace pe
