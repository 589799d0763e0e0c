/*
 * Keeps the registered debug windows and overlays, shows or hides the windows by key, and hands
 * both to a backend to draw. AddWindow and AddOverlay store a drawing callback under an id and
 * return a Registration that refers weakly to the shared lists, so it may outlive the DebugUi. The
 * Captures methods tell whether the windows claim an input, which needs a backend and at least one
 * visible window.
 */
#include "engine/debug/DebugUi.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"

namespace engine {

// The DebugUi owns this through a shared pointer, and registrations lock it for each use. Ids
// start at 1, so the 0 of an emptied registration matches no entry.
struct DebugUi::Registration::Windows {
    struct Window {
        long id = 0;
        DebugWindowEntry entry;
    };
    struct Overlay {
        long id = 0;
        DebugOverlayEntry entry;
    };
    std::vector<Window> list;
    std::vector<Overlay> overlays;
    long nextId = 1; // shared by windows and overlays, so one id names one registration
};

// The source is left with id 0 and no lists, so removing through it later cannot take away the
// entry that moved here.
DebugUi::Registration::Registration(Registration&& other) noexcept
    : _windows(std::move(other._windows)), _id(std::exchange(other._id, 0)) {}

DebugUi::Registration& DebugUi::Registration::operator=(Registration&& other) noexcept {
    // Without this check, moving a registration onto itself would remove its own entry. The entry
    // held so far is removed first, since nothing else would know its id afterwards.
    if (this != &other) {
        Remove();
        _windows = std::move(other._windows);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

// Searches both lists because a registration does not record which kind it is; ids are shared, so
// at most one entry matches. A second call, or one after the DebugUi is gone, finds no lists and
// does nothing.
void DebugUi::Registration::Remove() {
    if (const auto windows = _windows.lock()) {
        std::erase_if(windows->list, [&](const Windows::Window& w) { return w.id == _id; });
        std::erase_if(windows->overlays, [&](const Windows::Overlay& o) { return o.id == _id; });
    }
    _windows.reset();
    _id = 0;
}

bool DebugUi::Registration::IsActive() const {
    const auto windows = _windows.lock();
    return windows && (std::any_of(windows->list.begin(), windows->list.end(),
                                   [&](const Windows::Window& w) { return w.id == _id; }) ||
                       std::any_of(windows->overlays.begin(), windows->overlays.end(),
                                   [&](const Windows::Overlay& o) { return o.id == _id; }));
}

DebugUi::DebugUi(Engine& engine)
    : _engine(&engine), _windows(std::make_shared<Registration::Windows>()),
      _enabled(engine.GetOptions().debugTools) {}

DebugUi::~DebugUi() = default;

DebugUi::Registration DebugUi::AddWindow(std::string title, DrawWindow draw) {
    const long id = _windows->nextId++;
    // The callback sits behind a shared pointer, so the copies made in Render keep it alive even
    // if its window is removed while drawing.
    _windows->list.push_back({id, {std::move(title), std::make_shared<const DrawWindow>(std::move(draw))}});
    return Registration(_windows, id);
}

std::size_t DebugUi::GetWindowCount() const {
    return _windows->list.size();
}

DebugUi::Registration DebugUi::AddOverlay(DrawOverlay draw) {
    const long id = _windows->nextId++;
    _windows->overlays.push_back({id, {std::make_shared<const DrawOverlay>(std::move(draw))}});
    return Registration(_windows, id);
}

std::size_t DebugUi::GetOverlayCount() const {
    return _windows->overlays.size();
}

void DebugUi::AttachBackend(std::unique_ptr<DebugUiBackend> backend) {
    _backend = std::move(backend);
}

bool DebugUi::IsShowing() const {
    // Overlays do not count here: they claim no input and are drawn with the windows hidden too.
    return _backend != nullptr && IsVisible() && !_windows->list.empty();
}

bool DebugUi::CapturesPointer(glm::vec2 screenPosition) const {
    // IsShowing comes first because it also rules out a null backend.
    return IsShowing() && (_takesAllInput || _backend->WantsPointer(screenPosition));
}

bool DebugUi::CapturesKey(Key key) const {
    if (!IsShowing() || IsToggleKey(key)) {
        return false; // the toggle keys must still close the windows
    }
    return _takesAllInput || _backend->WantsKeyboard();
}

void DebugUi::PollInput() {
    // Input polls first (it was added before this system), so this frame's keys are known.
    const auto* input = _engine->GetSystem<Input>();
    if (!_enabled || input == nullptr) {
        return;
    }
    // One test for both keys, so pressing them in the same frame toggles once instead of twice.
    if (input->GetKeyDown(TOGGLE_KEY) || input->GetKeyDown(SECOND_TOGGLE_KEY)) {
        _visible = !_visible;
    }
}

void DebugUi::Render() {
    // Hidden windows do not end the frame while there are overlays to draw.
    if (_backend == nullptr || !_enabled || (_windows->overlays.empty() && !IsShowing())) {
        return;
    }
    // Copies: drawing may add or remove windows and overlays.
    std::vector<DebugWindowEntry> windows;
    // With the windows hidden the list stays empty, and the backend gets the overlays alone.
    if (IsShowing()) {
        windows.reserve(_windows->list.size());
        for (const auto& window : _windows->list) {
            windows.push_back(window.entry);
        }
    }
    std::vector<DebugOverlayEntry> overlays;
    overlays.reserve(_windows->overlays.size());
    for (const auto& overlay : _windows->overlays) {
        overlays.push_back(overlay.entry);
    }
    _backend->DrawFrame(windows, overlays);
}

} // namespace engine
