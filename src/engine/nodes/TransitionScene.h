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
// Each scene is drawn once, the first frame it shows, into a picture (a
// render-target texture the size of the frame, on the frame's black); the
// frames after that only draw the pictures, turned, moved or faded as the
// scenes' transforms and opacities say. So a transition frame costs a few
// textured quads whatever the scenes hold, and a fading scene fades as one
// picture. What the in scene's own actions do while the transition runs
// shows once it is over.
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

private:
    // Draws the scene's picture (taking it first when it has none) through
    // the scene's transform.
    void drawScene(DrawList& list, Scene* scene, RefPtr<Texture>& picture, float opacity, const Mat4& parentWorld);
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
