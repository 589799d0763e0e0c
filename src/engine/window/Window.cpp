/*
 * Opens an SDL window with an OpenGL context, turns its events into Input and Screen calls, swaps
 * its buffers and keeps time. Open starts SDL video, then creates the window and the context and
 * makes the context current; the other window and context calls rely on that having succeeded.
 * PumpEvents first brings the Screen up to date, then drains the event queue, converting positions
 * to pixels with a bottom-left origin. Handles owns the SDL objects and undoes whatever part of
 * the opening was reached.
 */
#include "engine/window/Window.h"

#include <string>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/window/Screen.h"

namespace engine {

namespace {

// The left mouse button is reported to Input as a finger with this id.
constexpr std::int64_t MOUSE_FINGER = 0;

// The three ranges are mapped by offset, so the Key values A to Z, Num0 to Num9 and F1 to F12 must
// each stay consecutive: SDLK_c is two past SDLK_a and gives Key::A + 2. Other keys without a case
// become Key::Unknown.
Key KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_BACKQUOTE:
        return Key::Backquote;
    default:
        return Key::Unknown;
    }
}

} // namespace

// Must be created only after SDL_InitSubSystem has succeeded, because the destructor always gives
// back that one video start. The context goes before the window it was made for, and null members
// are skipped, so a half-finished opening is cleaned up too.
struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Handles() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // SDL as a whole is shut down only when no other subsystem, such as audio, is still
        // running.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit(); // also closes SDL's session-bus connection
        }
    }
};

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    // "0" leaves high density enabled, so the drawable may have more pixels than the window has
    // points; PumpEvents scales for that.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // touches come as fingers, not as a mouse too
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; take those only when asked
    // for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (requested == nullptr || driver != requested)) {
        // No Handles exists yet, so the video start has to be given back by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display to open a window on (no X11 or Wayland display found)";
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    // From here on an early return destroys the window object, and Handles releases what has been
    // created so far. The error text is built before that happens.
    window->_handles = std::make_unique<Handles>();
#if defined(__EMSCRIPTEN__)
    // The browser's WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // Attributes take effect when the window and context are created, so they must all be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (settings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    window->_handles->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, flags);
    if (window->_handles->window == nullptr) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    window->_handles->context = SDL_GL_CreateContext(window->_handles->window);
    if (window->_handles->context == nullptr) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_handles->window, window->_handles->context);
#if defined(__EMSCRIPTEN__)
    // The page's animation frames are the display's; SDL's swap interval would retime a main
    // loop that does not exist yet.
    window->_vsync = true;
#else
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent. _vsync is
    // true only if it was asked for and the driver accepted it.
    window->_vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
#endif
    return window;
}

// Defined here, where Handles is a complete type and can be deleted.
Window::~Window() = default;

void Window::GetDrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_handles->window, &width, &height);
}

// Returns false once a quit event was seen, yet still drains the rest of the queue. Either pointer
// may be null; the events meant for it are then taken off the queue without effect.
bool Window::PumpEvents(Input* input, Screen* screen) {
    int pixelsW = 0;
    int pixelsH = 0;
    int pointsW = 0;
    int pointsH = 0;
    GetDrawableSize(pixelsW, pixelsH);
    SDL_GetWindowSize(_handles->window, &pointsW, &pointsH);
    // 1080 pixels across 540 points give a scale of 2. A window with no points gets 1 instead of a
    // division by zero.
    const float scaleX = pointsW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(pointsW) : 1.0f;
    const float scaleY = pointsH > 0 ? static_cast<float>(pixelsH) / static_cast<float>(pointsH) : 1.0f;
    if (screen != nullptr) {
        // Done before any event is handled, so that code reacting to input finds the current size.
        screen->SetSize(pixelsW, pixelsH);
        screen->SetDpiScale(scaleX);
    }
    // Window points, origin top-left, to pixels, origin bottom-left.
    auto fromWindow = [&](int x, int y) {
        // With 1080x1920 pixels for 540x960 points, the point (100, 200) becomes (200, 1520).
        return glm::vec2(static_cast<float>(x) * scaleX,
                         static_cast<float>(pixelsH) - static_cast<float>(y) * scaleY);
    };
    // SDL gives touches as fractions of the window from the top-left, so they scale by the pixel
    // size directly: (0.25, 0.25) on 1080x1920 is (270, 1440).
    auto fromTouch = [&](float x, float y) {
        return glm::vec2(x * static_cast<float>(pixelsW), (1.0f - y) * static_cast<float>(pixelsH));
    };
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The tap gets each event before the handling below, also when input and screen are null.
        if (_eventTap) {
            _eventTap(event);
        }
        switch (event.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (input != nullptr && event.button.button == SDL_BUTTON_LEFT &&
                event.button.which != SDL_TOUCH_MOUSEID) {
                // Kept between pumps: it decides whether a later motion is a drag of the mouse
                // finger or a plain pointer move.
                _mouseDown = true;
                input->DeviceFingerDown(MOUSE_FINGER, fromWindow(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (input != nullptr && event.button.button == SDL_BUTTON_LEFT &&
                event.button.which != SDL_TOUCH_MOUSEID) {
                _mouseDown = false;
                input->DeviceFingerUp(MOUSE_FINGER, fromWindow(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (input != nullptr && event.motion.which != SDL_TOUCH_MOUSEID) {
                const glm::vec2 p = fromWindow(event.motion.x, event.motion.y);
                if (_mouseDown) {
                    input->DeviceFingerMove(MOUSE_FINGER, p);
                } else {
                    input->DevicePointerMove(p);
                }
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (input != nullptr) {
                // Distinct from the mouse's id 0 and from other touch devices' fingers.
                const std::int64_t id = 1 + (static_cast<std::int64_t>(event.tfinger.touchId) << 16) +
                                        static_cast<std::int64_t>(event.tfinger.fingerId);
                const glm::vec2 p = fromTouch(event.tfinger.x, event.tfinger.y);
                if (event.type == SDL_FINGERDOWN) {
                    input->DeviceFingerDown(id, p);
                } else if (event.type == SDL_FINGERMOTION) {
                    input->DeviceFingerMove(id, p);
                } else {
                    input->DeviceFingerUp(id, p);
                }
            }
            break;
        case SDL_KEYDOWN:
            // A held key makes the system send repeats; only the first press is passed on.
            if (input != nullptr && event.key.repeat == 0) {
                input->DeviceKeyDown(KeyFromSdl(event.key.keysym.sym));
            }
            break;
        case SDL_KEYUP:
            if (input != nullptr) {
                input->DeviceKeyUp(KeyFromSdl(event.key.keysym.sym));
            }
            break;
        case SDL_WINDOWEVENT:
            if (screen != nullptr && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The position lambdas capture the pixel size by reference, so later events in
                // this pump are flipped with the new height.
                GetDrawableSize(pixelsW, pixelsH);
                screen->SetSize(pixelsW, pixelsH);
            }
            break;
        default:
            break;
        }
    }
    return open;
}

SDL_Window* Window::GetSdlWindow() const {
    return _handles->window;
}

void* Window::GetGlContext() const {
    return _handles->context;
}

void Window::Present() {
    SDL_GL_SwapWindow(_handles->window);
}

// Counts from an arbitrary start, so only differences between two calls mean anything.
double Window::GetSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void Window::Sleep(double seconds) const {
#if defined(__EMSCRIPTEN__)
    // The browser paces the frames; a wait here would only block its thread.
    (void)seconds;
#else
    if (seconds > 0.0) {
        // Whole milliseconds, rounded down: 0.0167 s waits 16 ms, and anything under a millisecond
        // asks for 0.
        SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
    }
#endif
}

} // namespace engine
