// A tmux server on a private socket inside a scratch directory: what an
// operator actually sees on a terminal.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace chipplan::support {

// A text without the blanks at its end, as capture-pane gives a row.
std::string withoutTrailingBlanks(const std::string& text);
// The last row of a captured pane that holds anything, without its
// trailing blanks.
std::string lastRow(std::string capture);

class TmuxServer {
 public:
  explicit TmuxServer(const std::filesystem::path& directory);
  ~TmuxServer();
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  // What the command printed, or nothing when tmux cannot be started.
  std::optional<std::string> run(const std::vector<std::string>& arguments) const;

  // Waits until a line editor reads the terminal of `target` (see
  // TerminalSession::awaitEditor).
  void awaitEditor(const std::string& target) const;

  // Asks until `done` holds for the answer or the timeout passes.
  std::string waitFor(const std::vector<std::string>& arguments, const std::function<bool(const std::string&)>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

 private:
  std::string socket_;
  std::string config_;
};

}  // namespace chipplan::support
