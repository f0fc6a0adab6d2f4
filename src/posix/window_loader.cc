#include "posix/window_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ports/graphics_screen.h"
#include "posix/executable_path.h"
#include "posix/unique_fd.h"
#include "posix/window_lookup.h"
#include "posix/window_module.h"

namespace chipplan {

namespace {

constexpr const char* WINDOW_TITLE = "chipplan";

std::string_view environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The console is the first of the standard descriptors that is a terminal.
bool onVirtualConsole() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (isatty(fd) != 1) continue;
    char name[PATH_MAX];
    return ttyname_r(fd, name, sizeof name) == 0 && isVirtualConsoleName(name);
  }
  return false;
}

// The display libraries report a display they cannot reach on standard
// error, each in its own way (Wayland's, for one, when XDG_RUNTIME_DIR is
// unset) and with no switch common to all; the run falls back to the
// off-screen surface without a word, so their words go to /dev/null while
// the module loads and looks for a display.
class SilencedErrors {
 public:
  SilencedErrors() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)) {
    const UniqueFd null(open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (saved_.holds() && null.holds()) dup2(null.get(), STDERR_FILENO);
  }
  ~SilencedErrors() {
    if (saved_.holds()) dup2(saved_.get(), STDERR_FILENO);
  }
  SilencedErrors(const SilencedErrors&) = delete;
  SilencedErrors& operator=(const SilencedErrors&) = delete;

 private:
  UniqueFd saved_;
};

class ModulePresenter : public Presenter {
 public:
  ModulePresenter(const chipplan_window_api& api, chipplan_window* window) : api_(api), window_(window) {}
  ~ModulePresenter() override { close(); }
  ModulePresenter(const ModulePresenter&) = delete;
  ModulePresenter& operator=(const ModulePresenter&) = delete;

  void show(std::span<const std::uint8_t> pixels) override {
    if (window_ != nullptr && pixels.size() == GraphicsScreen::WIDTH * GraphicsScreen::HEIGHT)
      api_.show(window_, pixels.data());
  }

  InputWaitHook::Input pumpEvents(int timeoutMs) override {
    if (window_ == nullptr) return InputWaitHook::Input::NONE;
    switch (api_.pump_events(window_, timeoutMs)) {
      case CHIPPLAN_WINDOW_LINE_END: return InputWaitHook::Input::LINE_END;
      case CHIPPLAN_WINDOW_INTERRUPT: return InputWaitHook::Input::INTERRUPT;
      default: return InputWaitHook::Input::NONE;
    }
  }

  void close() override {
    if (window_ != nullptr) api_.close(window_);
    window_ = nullptr;
  }

 private:
  const chipplan_window_api& api_;
  chipplan_window* window_;
};

// The module's table, or null when the file is missing, will not load or
// is of another ABI. A module that loaded stays loaded for the rest of the
// process: the display libraries it brings do not all survive unloading.
const chipplan_window_api* loadModule(const std::string& file) {
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return nullptr;
  const auto entry = reinterpret_cast<chipplan_window_entry_function>(dlsym(module, CHIPPLAN_WINDOW_ENTRY));
  const chipplan_window_api* api = entry != nullptr ? entry(CHIPPLAN_WINDOW_ABI) : nullptr;
  return api != nullptr && api->abi == CHIPPLAN_WINDOW_ABI ? api : nullptr;
}

}  // namespace

std::unique_ptr<Presenter> openWindowPresenter() {
  const bool console = onVirtualConsole();
  if (!displayMayExist(environmentValue("DISPLAY"), environmentValue("WAYLAND_DISPLAY"), console)) return nullptr;
  const SilencedErrors silenced;
  for (const std::string& file :
       windowModuleFiles(executablePath(), CHIPPLAN_WINDOW_MODULE_DIR_FROM_BIN, CHIPPLAN_WINDOW_MODULE_DIR)) {
    const chipplan_window_api* api = loadModule(file);
    if (api == nullptr) continue;
    chipplan_window* window = api->open(WINDOW_TITLE, GraphicsScreen::WIDTH, GraphicsScreen::HEIGHT,
                                        console ? CHIPPLAN_WINDOW_ON_CONSOLE : 0u);
    if (window == nullptr) return nullptr;
    return std::make_unique<ModulePresenter>(*api, window);
  }
  return nullptr;
}

}  // namespace chipplan
