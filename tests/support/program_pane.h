// A command in a tmux pane of a given size, whose wrapped rows are joined
// again: what the operator sees, and keys typed as the operator types them.
// For the tests only: a row that does not show is a test's failure.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/tmux_server.h"

namespace chipplan::support {

// The real program in a UTF-8 terminal of type xterm.
inline std::vector<std::string> programCommand(const std::vector<std::string>& arguments = {}) {
  std::vector<std::string> command = {"env", "LC_ALL=C.UTF-8", "TERM=xterm", CHIPPLAN_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

class ProgramPane {
 public:
  explicit ProgramPane(const std::vector<std::string>& command, int columns = 100, int rows = 30)
      : tmux_(directory_.path()) {
    if (!tmux_.run({"-V"})) return;
    std::vector<std::string> start = {"new-session", "-d",
                                      "-s",          "run",
                                      "-x",          std::to_string(columns),
                                      "-y",          std::to_string(rows),
                                      "-c",          directory_.path().string()};
    start.insert(start.end(), command.begin(), command.end());
    started_ = tmux_.run(start).has_value();
  }

  // False where tmux cannot be started: the test is then skipped.
  bool started() const { return started_; }
  const std::filesystem::path& directory() const { return directory_.path(); }
  // The pane as shown, its wrapped rows joined.
  std::string screen() const { return tmux_.run(CAPTURE).value_or(""); }
  // The pane's rows as they stand, none longer than the pane is wide.
  std::string rows() const { return tmux_.run({"capture-pane", "-p", "-t", "run"}).value_or(""); }

  // True once the last row shows `row`; then waits for a line editor to
  // read the line.
  bool showsRow(const std::string& row) const {
    const std::string wanted = withoutTrailingBlanks(row);
    const auto shown = [&](const std::string& screen) { return lastRow(screen) == wanted; };
    const bool shows = shown(tmux_.waitFor(CAPTURE, shown));
    tmux_.awaitEditor("run");
    return shows;
  }
  void type(const std::string& keys) const { tmux_.run({"send-keys", "-t", "run", "-l", keys}); }
  void enter() const { key("Enter"); }
  void key(const std::string& name) const { tmux_.run({"send-keys", "-t", "run", name}); }
  // Once `prompt` shows, `keys` and Enter.
  void answer(const std::string& prompt, const std::string& keys) const {
    EXPECT_TRUE(showsRow(prompt)) << prompt;
    type(keys);
    enter();
  }

 private:
  inline static const std::vector<std::string> CAPTURE = {"capture-pane", "-p", "-J", "-t", "run"};
  ScratchDirectory directory_;
  TmuxServer tmux_;
  bool started_ = false;
};

}  // namespace chipplan::support
