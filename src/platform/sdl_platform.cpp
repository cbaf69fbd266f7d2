#include "platform/sdl_platform.hpp"

#include <SDL_ttf.h>

#include <cstdio>
#include <stdexcept>

namespace {

bool is_xrgb8888(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu;
}

Key key_of(SDL_Keycode code) {
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_F11: return Key::F11;
        default: return Key::Other;
    }
}

}  // namespace

SdlSession::SdlSession() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("SDL nelze spustit: ") + SDL_GetError());
    if (TTF_Init() != 0) {
        std::string error = TTF_GetError();
        SDL_Quit();
        throw std::runtime_error("SDL_ttf nelze spustit: " + error);
    }
}

SdlSession::~SdlSession() {
    TTF_Quit();
    SDL_Quit();
}

DisplaySize desktop_size() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {1024, 768};
    return {mode.w, mode.h};
}

SdlWindow::SdlWindow(const std::string& caption, int width, int height) {
    window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) throw std::runtime_error(std::string("Okno nelze otevřít: ") + SDL_GetError());
    rebind();
}

SdlWindow::~SdlWindow() {
    surface_ = Surface();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlWindow::rebind() {
    SDL_Surface* current = SDL_GetWindowSurface(window_);
    if (current == nullptr) throw std::runtime_error(std::string("Plochu okna nelze získat: ") + SDL_GetError());
    bound_ = current;
    use_shadow_ = !is_xrgb8888(current);
    surface_ = use_shadow_ ? Surface(current->w, current->h, Surface::Kind::Opaque) : Surface::wrap(current);
}

Surface& SdlWindow::surface() {
    SDL_Surface* current = SDL_GetWindowSurface(window_);
    if (current != bound_ || (current != nullptr && (surface_.width() != current->w || surface_.height() != current->h)))
        rebind();
    return surface_;
}

void SdlWindow::present() {
    Surface& drawn = surface();
    if (use_shadow_) SDL_BlitSurface(drawn.sdl(), nullptr, bound_, nullptr);
    SDL_UpdateWindowSurface(window_);
}

void SdlWindow::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        std::fprintf(stderr, "geoquiz: celou obrazovku nelze %s: %s\n", full ? "opustit" : "zapnout", SDL_GetError());
}

CursorPos SdlInput::cursor() const {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return {x, y};
}

bool SdlInput::button(MouseButton b) const {
    const Uint32 state = SDL_GetMouseState(nullptr, nullptr) | pressed_buttons_;
    switch (b) {
        case MouseButton::Left: return (state & SDL_BUTTON_LMASK) != 0;
        case MouseButton::Middle: return (state & SDL_BUTTON_MMASK) != 0;
        case MouseButton::Right: return (state & SDL_BUTTON_RMASK) != 0;
    }
    return false;
}

bool SdlInput::key_held(Key k) const {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    switch (k) {
        case Key::Return: return pressed_return_ || keys[SDL_SCANCODE_RETURN] != 0 || keys[SDL_SCANCODE_KP_ENTER] != 0;
        case Key::Backspace: return keys[SDL_SCANCODE_BACKSPACE] != 0;
        case Key::Escape: return keys[SDL_SCANCODE_ESCAPE] != 0;
        case Key::F11: return keys[SDL_SCANCODE_F11] != 0;
        case Key::Other: return false;
    }
    return false;
}

std::uint32_t SdlInput::ticks() const { return SDL_GetTicks(); }

void SdlInput::start_frame() {
    pressed_buttons_ = 0;
    pressed_return_ = false;
}

void SdlInput::note(const SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button >= 1 && e.button.button <= 32)
        pressed_buttons_ |= SDL_BUTTON(e.button.button);
    else if (e.type == SDL_KEYDOWN && key_of(e.key.keysym.sym) == Key::Return)
        pressed_return_ = true;
}

std::vector<Event> EventSource::poll(SdlInput& input) {
    input.start_frame();
    std::vector<Event> out;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        input.note(e);
        translate(e, out);
    }
    return out;
}

void EventSource::translate(const SDL_Event& e, std::vector<Event>& out) {
    switch (e.type) {
        case SDL_QUIT: out.push_back(Event::quit()); return;
        case SDL_KEYDOWN:
            last_key_was_repeat_ = e.key.repeat != 0;
            if (!last_key_was_repeat_) out.push_back(Event::key_down(key_of(e.key.keysym.sym)));
            return;
        case SDL_TEXTINPUT:
            // The text of a repeated key press belongs to the dropped repeat.
            if (!last_key_was_repeat_) out.push_back(Event::text_input(e.text.text));
            return;
        case SDL_MOUSEWHEEL: {
            int y = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            out.push_back(Event::wheel(y));
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                out.push_back(Event::resized(e.window.data1, e.window.data2));
            else
                out.push_back(Event::other());
            return;
        default: out.push_back(Event::other()); return;
    }
}

FrameClock::FrameClock(int fps) : frame_ticks_(SDL_GetPerformanceFrequency() / static_cast<std::uint64_t>(fps)) {}

void FrameClock::wait() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (next_ == 0 || now > next_ + frame_ticks_) {
        // First frame, or far behind: start pacing afresh instead of racing to catch up.
        next_ = now + frame_ticks_;
        return;
    }
    if (now < next_) {
        const std::uint64_t freq = SDL_GetPerformanceFrequency();
        const auto ms = static_cast<Uint32>((next_ - now) * 1000 / freq);
        if (ms > 0) SDL_Delay(ms);
        while (SDL_GetPerformanceCounter() < next_) {
        }
    }
    next_ += frame_ticks_;
}

void show_error(const std::string& title, const std::string& message, SDL_Window* parent) {
    std::fprintf(stderr, "geoquiz: %s\n", message.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), parent);
}
