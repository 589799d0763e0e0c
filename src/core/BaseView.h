#pragma once
// A view: a component on its own canvas. Its scene calls OnInit and OnDispose; Show enables the
// canvas and then calls OnShow, Hide calls OnHide and then disables the canvas. The object stays
// active and its per-frame hook keeps running while hidden, so a view keeps its state.
// Tweens that target the view (its own address) are killed, not completed, by OnDispose.

#include "core/IView.h"
#include "engine/scene/Component.h"

namespace engine {
class Canvas;
class SafeArea;
} // namespace engine

namespace core {

class IScene;

class BaseView : public engine::Component, public IView {
public:
    // Needs the scene as IScene. Derived views that need more call this first.
    void Inject(engine::Injector& in) override;

    void OnInit() override {}
    void OnShow() override {}
    void OnHide() override {}
    void OnDispose() override;
    void Show() override;
    void Hide() override;

    [[nodiscard]] IScene& GetScene() const { return *_scene; }
    // The canvas on the view's own object (found when the view wakes; null if there is none).
    [[nodiscard]] engine::Canvas* GetCanvas() const { return _canvas; }
    [[nodiscard]] engine::SafeArea* GetSafeArea() const { return _safeArea; }

    // Scene data, set before the view wakes: fit the view to the screen's safe area.
    void SetEnableSafeArea(bool enable) { _enableSafeArea = enable; }
    // Scene data: when false (the default) a view with a safe-area adapter re-fits it every frame.
    void SetUpdateEveryFrame(bool update) { _updateEveryFrame = update; }

protected:
    // Derived views that override these call the base first.
    void Awake() override;
    void Update() override;

private:
    [[nodiscard]] engine::Canvas& RequireCanvas() const;

    bool _enableSafeArea = false;
    bool _updateEveryFrame = false;
    IScene* _scene = nullptr;
    engine::Canvas* _canvas = nullptr;
    engine::SafeArea* _safeArea = nullptr;
};

} // namespace core
