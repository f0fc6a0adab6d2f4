// Whole runs with a real window, on a virtual X display of their own.
// GoogleTest comes first: Xlib's macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "plot/raster_screen.h"
#include "snapshot/snapshot.h"
#include "support/dialogue_texts.h"
#include "support/held_run.h"
#include "support/posix_test_io.h"
#include "support/run_program.h"

// Starts the whole program on a private X server and compares its window, terminal output,
// snapshot and exit code with those of a run that has no display. The headless run's snapshot is
// turned back into a surface and then into the pixels the window must show. An observer with its
// own X connection reads windows and sends keys, so the program is judged from outside. The server
// must be up before the observer connects, DISPLAY must name it before a run starts, and the
// observer must disconnect before the server ends.
extern char** environ;

namespace chipplan {
namespace {

using namespace support;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The screen's whole factor is 2: 1280 by 960 fits, 1920 by 1440 does not.
constexpr int SCREEN_WIDTH = 1920;
constexpr int SCREEN_HEIGHT = 1080;
// The height decides: 1920 / 640 gives 3 but 1080 / 480 gives 2, and the module takes the smaller.
constexpr int SCALE = 2;

// The first executable match in PATH order, or nothing. The full path is needed because
// posix_spawn, unlike posix_spawnp, does not search PATH.
std::optional<fs::path> findProgram(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const fs::path candidate = fs::path(dirs.substr(0, colon)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    // After the last entry there is no colon, and the empty view ends the loop. For "/a:/b" the
    // candidates lie in /a, then in /b.
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
  }
  return std::nullopt;
}

// An Xvfb of its own on a free display number, ended with the test.
class VirtualDisplay {
 public:
  // Returns only once the server has reported its display number, so a client may connect at once;
  // throws when it cannot be started or stays silent for 20 seconds.
  explicit VirtualDisplay(const fs::path& xvfb) {
    Pipe ready = makePipe();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server inherits the pipe's write end as descriptor 3, the number that -displayfd names
    // below. With that option Xvfb picks a free display itself, so runs side by side do not
    // collide.
    posix_spawn_file_actions_adddup2(&actions, ready.write.get(), 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string screen = std::to_string(SCREEN_WIDTH) + "x" + std::to_string(SCREEN_HEIGHT) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    // posix_spawn wants mutable, null-terminated C strings. The pointers lead into args, which
    // must not change or go away before the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int error = posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start Xvfb");
    // With the parent's copy closed, a server that dies early brings the read to end of file
    // instead of leaving it to wait for the timeout.
    ready.write.reset();
    const std::string number = readUntil(ready.read.get(), "\n", 20s);
    // Without the newline the number may be cut short: "9" could be the start of "99".
    if (number.empty() || number.back() != '\n') throw std::runtime_error("Xvfb did not start");
    // "99\n" becomes ":99", the form DISPLAY takes.
    name_ = ":" + number.substr(0, number.size() - 1);
  }
  ~VirtualDisplay() {
    kill(pid_, SIGTERM);
    exitCodeOf(pid_, 5s);
  }
  // A copy would signal and wait for the same process a second time.
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

int xErrors = 0;
// A window that goes away while it is looked at is no reason to exit.
int countError(Display*, XErrorEvent*) {
  ++xErrors;
  return 0;
}

// What the operator sees of the display, through the test's own connection.
class Observer {
 public:
  explicit Observer(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (display_ == nullptr) throw std::runtime_error("cannot connect to " + display);
    // The handler holds for the whole process, not just for this connection. Xlib's default one
    // would end the test program.
    XSetErrorHandler(countError);
  }
  ~Observer() { XCloseDisplay(display_); }
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  // Every window titled `title`.
  std::vector<Window> windowsTitled(std::string_view title) {
    std::vector<Window> found;
    collect(DefaultRootWindow(display_), title, found);
    return found;
  }

  // Polls until exactly one window bears the title. Several at once count as not yet found, since
  // the caller could not tell which to use; at the deadline the result is empty.
  std::optional<Window> awaitWindow(std::string_view title, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      const auto windows = windowsTitled(title);
      if (windows.size() == 1) return windows[0];
      std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
  }

  void resize(Window window, int width, int height) {
    XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Xlib buffers requests, and nothing here waits for a reply, so without the flush the resize
    // could sit in the buffer.
    XFlush(display_);
  }

  std::pair<int, int> size(Window window) {
    // Zeroed first, so that a window already gone reads as 0 by 0, which pixels() takes as nothing
    // to fetch.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    return {attributes.width, attributes.height};
  }

  // The window's pixels as 0xRRGGBB, row by row; empty when it is gone.
  std::vector<std::uint32_t> pixels(Window window) {
    const auto [width, height] = size(window);
    std::vector<std::uint32_t> out;
    if (width <= 0 || height <= 0) return out;
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    // The window can shrink or close between the size query and this request. The server then
    // refuses the rectangle, and the caller gets an empty image to try again.
    if (image == nullptr) return out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return out;
  }

  // What a window manager sends when the operator closes the window.
  void askToClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    // Format 32 data is passed to Xlib as longs, even where a long has 64 bits.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window, whatever events that client selected.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

  void pressKey(Window window, KeySym key, bool withControl) {
    // The state of a key event holds the modifiers from before it. So Control goes down with state
    // 0, the key carries ControlMask, and Control's own release still carries it.
    if (withControl) sendKey(window, XK_Control_L, KeyPress, 0);
    const unsigned state = withControl ? ControlMask : 0;
    sendKey(window, key, KeyPress, state);
    sendKey(window, key, KeyRelease, state);
    if (withControl) sendKey(window, XK_Control_L, KeyRelease, ControlMask);
    XFlush(display_);
  }

 private:
  // Walks the window tree depth first, because a titled window need not be a direct child of the
  // root. Names and child lists belong to Xlib's allocator and go back through XFree.
  void collect(Window window, std::string_view title, std::vector<Window>& found) {
    char* name = nullptr;
    if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
      if (title == name) found.push_back(window);
      XFree(name);
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // A window that vanished during the walk has no children to offer; the rest of the tree is
    // still searched.
    if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0) return;
    for (unsigned i = 0; i < count; ++i) collect(children[i], title, found);
    if (children != nullptr) XFree(children);
  }

  void sendKey(Window window, KeySym key, int type, unsigned state) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = display_;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display_);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.state = state;
    // Key events carry a keycode, not a symbol, so the symbol is looked up in this display's own
    // keyboard map.
    event.xkey.keycode = XKeysymToKeycode(display_, key);
    XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }

  Display* display_;
};

// What the headless run leaves behind, and the measure for each run with a window.
struct Reference {
  std::string output;
  std::string snapshot;
};

// What a run wrote after the headless run's whole output, or a note that it
// wrote something else.
std::string writtenAfter(const std::string& output, const Reference& reference) {
  // If the headless run wrote "AB" and this one "AB^C\n", the result is "^C\n". The note takes the
  // place of a tail, so a comparison with the expected tail fails and says why.
  if (!output.starts_with(reference.output)) return "<not the headless run's output>";
  return output.substr(reference.output.size());
}

Reference headlessReference() {
  // Both variables are overridden, since SDL can reach a desktop through either one.
  const ScopedEnv x11("DISPLAY", nullptr);
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ScratchDirectory directory;
  // The added newline ends the last wait. The held runs get the same answers without it and are
  // ended by the test.
  const ProgramRun run = runProgram(directory.path(), TWO_CHIP_ANSWERS + "\n");
  EXPECT_EQ(run.exitCode, 0);
  return {run.output, readFile(directory.path() / "qorv.bmp")};
}

// The surface at the last wait: the snapshot's drawing and the closing
// message drawn after it.
RasterScreen finalSurface(const std::string& snapshot) {
  // The snapshot must have its full size, as the loop indexes it unchecked; the callers' setup
  // asserts that first.
  RasterScreen screen;
  screen.open();
  const std::size_t bits = SNAPSHOT_HEADER.size();
  for (int y = 0; y < GraphicsScreen::HEIGHT; ++y)
    for (int x = 0; x < GraphicsScreen::WIDTH; ++x) {
      // Rows are stored bottom up, 80 bytes for 640 pixels, with the leftmost pixel in the highest
      // bit. The pixel at x 10, y 0 is thus bit 5 of byte 1 in row 479, the last one.
      const auto byte = static_cast<unsigned char>(
          snapshot[bits + static_cast<std::size_t>(479 - y) * 80 + static_cast<std::size_t>(x / 8)]);
      // The snapshot is dark on light: a clear bit is a drawn pixel, which the screen shows in
      // white.
      if (((byte >> (7 - x % 8)) & 1) == 0)
        screen.putPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 15);
    }
  screen.drawText(40, 40, SNAPSHOT_MESSAGE);
  return screen;
}

// A window of width by height showing each surface pixel as a scale by
// scale block, centred: white where drawn, black elsewhere and around it.
std::vector<std::uint32_t> scaledImage(const RasterScreen& screen, int width, int height, int scale) {
  // At 1000 by 700 and scale 1 the borders are (1000 - 640) / 2 = 180 and (700 - 480) / 2 = 110
  // pixels; at 1280 by 960 and scale 2 both are 0.
  const int left = (width - GraphicsScreen::WIDTH * scale) / 2;
  const int top = (height - GraphicsScreen::HEIGHT * scale) / 2;
  std::vector<std::uint32_t> out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int sx = x - left;
      const int sy = y - top;
      // Tested before the division: -1 / 2 is 0 in C++, so a border pixel would otherwise pass for
      // one of the surface.
      const bool inside =
          sx >= 0 && sy >= 0 && sx < GraphicsScreen::WIDTH * scale && sy < GraphicsScreen::HEIGHT * scale;
      out.push_back(
          inside && screen.getPixel(static_cast<std::int16_t>(sx / scale), static_cast<std::int16_t>(sy / scale)) != 0
              ? 0xFFFFFFu
              : 0u);
    }
  return out;
}

// Displays that are not there, or that SDL only stands in for: the module
// is loaded and tried, and the run is the headless one to the byte.
TEST(MissingDisplay, TheModuleIsTriedAndTheRunIsTheHeadlessOne) {
  const Reference reference = headlessReference();
  ASSERT_EQ(reference.snapshot.size(), SNAPSHOT_SIZE);
  // A null field stands for a variable that is not set during the run.
  struct Environment {
    const char* name;
    const char* x11;
    const char* wayland;
    const char* videoDriver;
  };
  // A display number no X server of this machine is expected to use.
  const Environment environments[] = {
      {"an X display that is not there", ":4093", nullptr, nullptr},
      {"a Wayland display that is not there", nullptr, "chipplan-test-none", nullptr},
      {"SDL's dummy driver", ":4093", nullptr, "dummy"},
      {"SDL's offscreen driver", ":4093", nullptr, "offscreen"},
  };
  for (const Environment& e : environments) {
    SCOPED_TRACE(e.name);
    const ScopedEnv x11("DISPLAY", e.x11);
    const ScopedEnv wayland("WAYLAND_DISPLAY", e.wayland);
    const ScopedEnv driver("SDL_VIDEODRIVER", e.videoDriver);
    ScratchDirectory directory;
    HeldRun run(directory.path(), TWO_CHIP_ANSWERS);
    ASSERT_TRUE(run.snapshotWritten());
    // Read while the program is held at its last wait. Without these two checks, a program that
    // never loaded the module would pass the rest of the test as well.
    const std::string map = run.maps();
    EXPECT_NE(map.find("chipplan-window.so"), std::string::npos);
    EXPECT_NE(map.find("libSDL2"), std::string::npos);
    run.type("\n");
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(writtenAfter(run.output(), reference), "");
    // Compared inside EXPECT_TRUE, so that a mismatch does not print two binary files.
    EXPECT_TRUE(readFile(directory.path() / "qorv.bmp") == reference.snapshot) << "not the headless run's snapshot";
  }
}

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto xvfb = findProgram("Xvfb");
    // A skip here leaves the test body out, but TearDown still runs; resetting the empty pointers
    // does nothing.
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
    reference_ = headlessReference();
    ASSERT_EQ(reference_.snapshot.size(), SNAPSHOT_SIZE);
    display_ = std::make_unique<VirtualDisplay>(*xvfb);
    observer_ = std::make_unique<Observer>(display_->name());
    // Set only now, as the display's name is known once the server runs. The optional keeps the
    // setting alive until the fixture goes.
    x11_.emplace("DISPLAY", display_->name().c_str());
    // Otherwise SDL could open the window in the tester's own Wayland session, where the observer
    // would never see it.
    wayland_.emplace("WAYLAND_DISPLAY", nullptr);
  }
  void TearDown() override {
    // Xlib ends the process when it finds its connection broken, so the observer lets go before
    // the server stops.
    observer_.reset();
    display_.reset();
  }

  // A run held at its last wait with its window up.
  std::unique_ptr<HeldRun> startRun(const ScratchDirectory& directory, std::optional<Window>& window) {
    // The answers lack the final newline, so the program stays at its last wait. If no window
    // comes up, `window` is left empty and the caller has to check it.
    auto run = std::make_unique<HeldRun>(directory.path(), TWO_CHIP_ANSWERS);
    EXPECT_TRUE(run->snapshotWritten());
    window = observer_->awaitWindow("chipplan");
    return run;
  }

  // Waits until the window shows `expected`; the pixels that still differ.
  std::size_t differingPixels(Window window, const std::vector<std::uint32_t>& expected) {
    std::vector<std::uint32_t> shown;
    // The program paints in its own time, so the window is read again until it matches or 10
    // seconds have passed.
    for (const auto deadline = Clock::now() + 10s; Clock::now() < deadline && shown != expected;) {
      std::this_thread::sleep_for(20ms);
      shown = observer_->pixels(window);
    }
    // A window of another size, or one that is gone, counts as wrong in every pixel.
    if (shown.size() != expected.size()) return expected.size();
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) wrong += shown[i] != expected[i];
    return wrong;
  }

  void expectSameSnapshot(const ScratchDirectory& directory) {
    EXPECT_TRUE(readFile(directory.path() / "qorv.bmp") == reference_.snapshot) << "not the headless run's snapshot";
  }

  Reference reference_;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<Observer> observer_;
  std::optional<ScopedEnv> x11_;
  std::optional<ScopedEnv> wayland_;
};

TEST_F(WindowRun, ShowsTheSurfaceScaledLightOnBlackAndEndsOnEnterInTheTerminal) {
  ScratchDirectory directory;
  std::optional<Window> window;
  auto run = startRun(directory, window);
  ASSERT_TRUE(window) << "no window titled chipplan";
  EXPECT_EQ(observer_->size(*window), std::pair(GraphicsScreen::WIDTH * SCALE, GraphicsScreen::HEIGHT * SCALE));

  // Shown once the program waits; until then it may still be drawing.
  const RasterScreen surface = finalSurface(reference_.snapshot);
  const int width = GraphicsScreen::WIDTH * SCALE;
  const int height = GraphicsScreen::HEIGHT * SCALE;
  EXPECT_EQ(differingPixels(*window, scaledImage(surface, width, height, SCALE)), 0u)
      << "pixels that differ from the surface scaled by " << SCALE;

  // Made smaller by hand, it repaints at the largest whole scale that fits.
  observer_->resize(*window, 1000, 700);
  EXPECT_EQ(differingPixels(*window, scaledImage(surface, 1000, 700, 1)), 0u) << "after the resize";

  // Enter goes to the terminal, not the window: the last wait must listen to both.
  run->type("\n");
  EXPECT_EQ(run->exitCode(), 0);
  EXPECT_EQ(writtenAfter(run->output(), reference_), "");
  expectSameSnapshot(directory);
  EXPECT_TRUE(observer_->windowsTitled("chipplan").empty()) << "the window outlived the run";
}

TEST_F(WindowRun, EnterOrClosingEndsTheLastWaitWith0AndCtrlCOrTheSignalWith255) {
  struct Case {
    const char* name;
    // Gets the observer, the window and the process id, so that a case can act through X or by a
    // signal.
    std::function<void(Observer&, Window, pid_t)> act;
    int exitCode;
    const char* writtenAfterTheHeadlessRun;
  };
  // Enter and closing both reach the program as the end of a line, hence 0 and no further output.
  // Ctrl-C in the window must be indistinguishable from SIGINT: 255, with "^C" on a line of its
  // own.
  const Case cases[] = {
      {"Enter", [](Observer& o, Window w, pid_t) { o.pressKey(w, XK_Return, false); }, 0, ""},
      {"keypad Enter", [](Observer& o, Window w, pid_t) { o.pressKey(w, XK_KP_Enter, false); }, 0, ""},
      {"closing the window", [](Observer& o, Window w, pid_t) { o.askToClose(w); }, 0, ""},
      {"Ctrl-C in the window", [](Observer& o, Window w, pid_t) { o.pressKey(w, XK_c, true); }, 255, "^C\n"},
      {"SIGINT", [](Observer&, Window, pid_t pid) { kill(pid, SIGINT); }, 255, "^C\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh directory and run for each case, since each one ends its program.
    ScratchDirectory directory;
    std::optional<Window> window;
    auto run = startRun(directory, window);
    ASSERT_TRUE(window);
    // A plain key ends nothing: the interrupted runs would end with 0.
    observer_->pressKey(*window, XK_x, false);
    c.act(*observer_, *window, run->pid());
    EXPECT_EQ(run->exitCode(), c.exitCode);
    EXPECT_EQ(writtenAfter(run->output(), reference_), c.writtenAfterTheHeadlessRun);
    expectSameSnapshot(directory);
    EXPECT_TRUE(observer_->windowsTitled("chipplan").empty());
  }
}

TEST_F(WindowRun, SdlsDummyDriverKeepsTheSurfaceOffScreen) {
  // DISPLAY still names a working server here, so only the choice of driver keeps the window away.
  const ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  ScratchDirectory directory;
  HeldRun run(directory.path(), TWO_CHIP_ANSWERS);
  ASSERT_TRUE(run.snapshotWritten());
  EXPECT_NE(run.maps().find("libSDL2"), std::string::npos) << "the module was not even tried";
  // Absence cannot be waited for, so a window opened by mistake gets this long to appear.
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(observer_->windowsTitled("chipplan").empty());
  run.type("\n");
  EXPECT_EQ(run.exitCode(), 0);
  EXPECT_EQ(writtenAfter(run.output(), reference_), "");
  expectSameSnapshot(directory);
}

}  // namespace
}  // namespace chipplan
