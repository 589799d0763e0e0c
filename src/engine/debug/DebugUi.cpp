#include "engine/debug/DebugUi.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"

namespace engine {

struct DebugUi::Registration::Windows {
    struct Window {
        long id = 0;
        DebugWindowEntry entry;
    };
    std::vector<Window> list;
    long nextId = 1;
};

DebugUi::Registration::Registration(Registration&& other) noexcept
    : _windows(std::move(other._windows)), _id(std::exchange(other._id, 0)) {}

DebugUi::Registration& DebugUi::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        Remove();
        _windows = std::move(other._windows);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void DebugUi::Registration::Remove() {
    if (const auto windows = _windows.lock()) {
        std::erase_if(windows->list, [&](const Windows::Window& w) { return w.id == _id; });
    }
    _windows.reset();
    _id = 0;
}

bool DebugUi::Registration::IsActive() const {
    const auto windows = _windows.lock();
    return windows && std::any_of(windows->list.begin(), windows->list.end(),
                                  [&](const Windows::Window& w) { return w.id == _id; });
}

DebugUi::DebugUi(Engine& engine) : _engine(&engine), _windows(std::make_shared<Registration::Windows>()) {}

DebugUi::~DebugUi() = default;

DebugUi::Registration DebugUi::AddWindow(std::string title, DrawWindow draw) {
    const long id = _windows->nextId++;
    _windows->list.push_back({id, {std::move(title), std::make_shared<const DrawWindow>(std::move(draw))}});
    return Registration(_windows, id);
}

std::size_t DebugUi::GetWindowCount() const {
    return _windows->list.size();
}

void DebugUi::AttachBackend(std::unique_ptr<DebugUiBackend> backend) {
    _backend = std::move(backend);
}

bool DebugUi::IsShowing() const {
    return _backend != nullptr && _visible && !_windows->list.empty();
}

bool DebugUi::CapturesPointer(glm::vec2 screenPosition) const {
    return IsShowing() && _backend->WantsPointer(screenPosition);
}

bool DebugUi::CapturesKeyboard() const {
    return IsShowing() && _backend->WantsKeyboard();
}

void DebugUi::PollInput() {
    // Input polls first (it was added before this system), so this frame's keys are known.
    if (const auto* input = _engine->GetSystem<Input>(); input != nullptr && input->GetKeyDown(TOGGLE_KEY)) {
        _visible = !_visible;
    }
}

void DebugUi::Render() {
    if (!IsShowing()) {
        return;
    }
    // A copy: a window's drawing may add or remove windows.
    std::vector<DebugWindowEntry> windows;
    windows.reserve(_windows->list.size());
    for (const auto& window : _windows->list) {
        windows.push_back(window.entry);
    }
    _backend->DrawFrame(windows);
}

} // namespace engine
