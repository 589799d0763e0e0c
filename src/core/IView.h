#pragma once

namespace core {

// A screen panel: initialised and disposed by its scene, shown and hidden by switching its canvas.
class IView {
public:
    virtual ~IView() = default;
    virtual void OnInit() = 0;
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
    virtual void OnDispose() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace core
