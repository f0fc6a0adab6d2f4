// The console's wait for input shared with a window: what the hook answers
// and what arrives on the input, whichever comes first.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

#include "job/fatal_stop.h"
#include "posix/console.h"
#include "support/posix_test_io.h"

namespace chipplan {
namespace {

using namespace support;
using Input = InputWaitHook::Input;

// Answers NONE after holding the wait as a window would, until `answer`
// says otherwise.
class WindowHook : public InputWaitHook {
 public:
  explicit WindowHook(std::function<Input(int call)> answer = [](int) { return Input::NONE; })
      : answer_(std::move(answer)) {}
  Input awaitInput(int timeoutMs) override {
    EXPECT_GT(timeoutMs, 0);
    EXPECT_LE(timeoutMs, 100) << "the input would wait too long";
    const int call = ++calls;
    const Input input = answer_(call);
    if (input == Input::NONE) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return input;
  }
  std::atomic<int> calls = 0;

 private:
  std::function<Input(int)> answer_;
};

TEST(PosixConsoleWaitHook, LineEndFromTheWindowIsATypedLineEnd) {
  Pipe in = makePipe();
  Pipe out = makePipe();
  PosixConsole console(in.read.get(), out.write.get());
  WindowHook window([](int call) { return call == 3 ? Input::LINE_END : Input::NONE; });
  console.setInputWaitHook(&window);
  const DelayedAction watchdog(3s, interruptThisThread());
  EXPECT_EQ(console.readByte(), '\n');
  EXPECT_EQ(window.calls, 3);
  // The input itself still comes through afterwards.
  writeAll(in.write.get(), "7\n");
  EXPECT_EQ(console.readByte(), '7');
  EXPECT_EQ(console.readByte(), '\n');
}

TEST(PosixConsoleWaitHook, TypedInputEndsTheWaitWhileTheWindowIsQuiet) {
  Pipe in = makePipe();
  Pipe out = makePipe();
  PosixConsole console(in.read.get(), out.write.get());
  // Typed while the window holds the wait; the next look at the input
  // finds it.
  WindowHook window([fd = in.write.get()](int call) {
    if (call == 3) writeAll(fd, "x");
    return Input::NONE;
  });
  console.setInputWaitHook(&window);
  const DelayedAction watchdog(3s, interruptThisThread());
  EXPECT_EQ(console.readByte(), 'x');
  EXPECT_EQ(window.calls, 3);

  // Without the hook the wait is the plain one again.
  console.setInputWaitHook(nullptr);
  const int calls = window.calls;
  const DelayedAction later(50ms, [fd = in.write.get()] { writeAll(fd, "y"); });
  EXPECT_EQ(console.readByte(), 'y');
  EXPECT_EQ(window.calls, calls);
}

TEST(PosixConsoleWaitHook, CtrlCInTheWindowOrOnTheTerminalInterrupts) {
  struct Case {
    const char* name;
    Input answer;
    bool terminalKey;
  };
  for (const Case& c : {Case{"window", Input::INTERRUPT, false}, Case{"terminal", Input::NONE, true}}) {
    SCOPED_TRACE(c.name);
    Pipe in = makePipe();
    Pipe out = makePipe();
    {
      PosixConsole console(in.read.get(), out.write.get());
      // The terminal's key arrives while the window holds the wait, with
      // SIGINT blocked: it must end the wait right after, not be lost.
      WindowHook window([&, press = interruptThisThread()](int call) {
        if (call != 3) return Input::NONE;
        if (c.terminalKey) press();
        return c.answer;
      });
      console.setInputWaitHook(&window);
      const DelayedAction rescue(3s, [fd = in.write.get()] { writeAll(fd, "x"); });
      EXPECT_THROW(console.readByte(), Interrupted);
      EXPECT_EQ(window.calls, 3);
    }
    out.write.reset();
    EXPECT_EQ(readToEnd(out.read.get()), "^C\n");
  }
}

TEST(PosixConsoleWaitHook, WritesNeverAskTheHook) {
  Pipe out = makePipe();
  PosixConsole console(STDIN_FILENO, out.write.get());
  WindowHook window([](int) { return Input::LINE_END; });
  console.setInputWaitHook(&window);
  console.write("shown");
  out.write.reset();
  EXPECT_EQ(readToEnd(out.read.get()), "shown");
  EXPECT_EQ(window.calls, 0);
}

}  // namespace
}  // namespace chipplan
