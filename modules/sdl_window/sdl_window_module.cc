// The window module: shows the graphics surface in an SDL2 window, scaled by
// whole pixels, light on black as a graphics screen shows it.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "posix/window_module.h"

struct chipplan_window {
  int width = 0;
  int height = 0;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<std::uint32_t> argb;
};

namespace {

// The sixteen colours of a colour graphics screen, as ARGB; the plot draws
// in colour 15, white.
constexpr std::array<std::uint32_t, 16> PALETTE = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// SDL's stand-ins show nothing to anyone; the console's own display is only
// for a program that runs on that console.
bool isRealDisplay(const char* driver, unsigned flags) {
  if (driver == nullptr) return false;
  const std::string_view name(driver);
  if (name == "offscreen" || name == "dummy" || name == "evdev") return false;
  return name != "KMSDRM" || (flags & CHIPPLAN_WINDOW_ON_CONSOLE) != 0;
}

// The largest whole factor at which the surface fits the desktop.
int wholeScale(int width, int height) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 1;
    usable.w = mode.w;
    usable.h = mode.h;
  }
  return std::max(1, std::min(usable.w / width, usable.h / height));
}

void repaint(chipplan_window& w) {
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
  SDL_RenderPresent(w.renderer);
}

void closeWindow(chipplan_window* w) {
  if (w->texture != nullptr) SDL_DestroyTexture(w->texture);
  if (w->renderer != nullptr) SDL_DestroyRenderer(w->renderer);
  if (w->window != nullptr) SDL_DestroyWindow(w->window);
  delete w;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

void show(chipplan_window* w, const std::uint8_t* pixels) {
  std::transform(pixels, pixels + w->argb.size(), w->argb.begin(),
                 [](std::uint8_t colour) { return PALETTE[colour & 15u]; });
  SDL_UpdateTexture(w->texture, nullptr, w->argb.data(), w->width * static_cast<int>(sizeof(std::uint32_t)));
  repaint(*w);
}

chipplan_window* openWindow(const char* title, int width, int height, unsigned flags) {
  if (width <= 0 || height <= 0) return nullptr;
  // The console owns SIGINT: SDL must not turn the key into a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  auto* w = new chipplan_window;
  w->width = width;
  w->height = height;
  if (!isRealDisplay(SDL_GetCurrentVideoDriver(), flags)) {
    closeWindow(w);
    return nullptr;
  }
  const int scale = wholeScale(width, height);
  w->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale, height * scale,
                               SDL_WINDOW_RESIZABLE);
  if (w->window != nullptr) w->renderer = SDL_CreateRenderer(w->window, -1, 0);
  if (w->renderer != nullptr)
    w->texture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  // Resized by hand, the window keeps whole pixels and a black border.
  if (w->texture == nullptr || SDL_RenderSetLogicalSize(w->renderer, width, height) != 0 ||
      SDL_RenderSetIntegerScale(w->renderer, SDL_TRUE) != 0) {
    closeWindow(w);
    return nullptr;
  }
  w->argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), PALETTE[0]);
  const std::vector<std::uint8_t> cleared(w->argb.size(), 0);
  show(w, cleared.data());
  return w;
}

// On a layout without Latin letters the key that carries C counts.
bool isInterruptKey(const SDL_Keysym& key) {
  if ((key.mod & KMOD_CTRL) == 0) return false;
  return key.sym < 0x80 ? key.sym == SDLK_c : key.scancode == SDL_SCANCODE_C;
}

int handle(chipplan_window& w, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: return CHIPPLAN_WINDOW_LINE_END;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return CHIPPLAN_WINDOW_LINE_END;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: repaint(w); break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET: repaint(w); break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) return CHIPPLAN_WINDOW_LINE_END;
      if (isInterruptKey(event.key.keysym)) return CHIPPLAN_WINDOW_INTERRUPT;
      break;
    default: break;
  }
  return CHIPPLAN_WINDOW_NOTHING;
}

int pumpEvents(chipplan_window* w, int timeoutMs) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeoutMs) == 0) return CHIPPLAN_WINDOW_NOTHING;
  do {
    const int input = handle(*w, event);
    if (input != CHIPPLAN_WINDOW_NOTHING) return input;
  } while (SDL_PollEvent(&event) != 0);
  return CHIPPLAN_WINDOW_NOTHING;
}

constexpr chipplan_window_api API{CHIPPLAN_WINDOW_ABI, openWindow, show, pumpEvents, closeWindow};

}  // namespace

extern "C" __attribute__((visibility("default"))) const chipplan_window_api* chipplan_window_entry(std::uint32_t abi) {
  return abi == CHIPPLAN_WINDOW_ABI ? &API : nullptr;
}
