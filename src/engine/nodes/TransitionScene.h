#pragma once

#include "engine/scene/Scene.h"

namespace pe {

// A scene that moves from the running scene (out) to a new one (in) over a
// duration, then leaves the in scene running in its place. Hook order:
// in->onEnter and out->onExitTransitionDidStart when the transition starts;
// out->onExit then in->onEnterTransitionDidFinish when it finishes. Input is
// off while it runs. Subclasses animate the two scenes in onEnter.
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
    // Which scene is drawn on top (default: the in scene).
    bool m_inSceneOnTop = true;
    // Extra opacity each scene is drawn with (0..1); cross-fades set them.
    float m_inOpacity = 1.0f;
    float m_outOpacity = 1.0f;

private:
    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    bool m_finished = false;
    bool m_cleanupOutScene = false;
};

} // namespace pe
