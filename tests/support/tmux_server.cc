/*
 * Runs tmux commands against a private server and polls it until a pane shows what a test expects.
 * Every request goes through run, which starts one tmux client, collects its output and checks its
 * exit code; waitFor repeats such a request, and awaitEditor uses one to find the pane's terminal.
 */
#include "support/tmux_server.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "support/posix_test_io.h"
#include "support/terminal_session.h"

extern char** environ;

namespace chipplan::support {

// For blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
std::string withoutTrailingBlanks(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

std::string lastRow(std::string capture) {
  while (!capture.empty() && capture.back() == '\n') capture.pop_back();
  // Without a newline, rfind + 1 is likewise 0 and the whole text is the row. "a\nb  \n\n" gives
  // "b".
  return withoutTrailingBlanks(capture.substr(capture.rfind('\n') + 1));
}

TmuxServer::TmuxServer(const std::filesystem::path& directory)
    : socket_((directory / "tmux.sock").string()), config_((directory / "tmux.conf").string()) {
  // The temporary stream closes at the end of this statement, so the file is complete before tmux
  // reads it. The option keeps a pane after its program ends, so the last screen can still be
  // captured.
  std::ofstream(config_) << "set -g remain-on-exit on\n";
}

TmuxServer::~TmuxServer() { run({"kill-server"}); }

std::optional<std::string> TmuxServer::run(const std::vector<std::string>& arguments) const {
  std::vector<std::string> words = {"tmux", "-u", "-S", socket_, "-f", config_};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Pipe out = makePipe();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out.write.get(), STDOUT_FILENO);
  pid_t pid = -1;
  const int failure = posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) return std::nullopt;
  // The parent's write end must go first, or the read would never meet the end of the pipe.
  // Reading comes before waiting, since tmux could block on a full pipe.
  out.write.reset();
  std::string printed = readToEnd(out.read.get());
  if (exitCodeOf(pid) != 0) return std::nullopt;
  return printed;
}

void TmuxServer::awaitEditor(const std::string& target) const {
  std::string tty = run({"display-message", "-p", "-t", target, "#{pane_tty}"}).value_or("");
  if (!tty.empty() && tty.back() == '\n') tty.pop_back();
  // O_NOCTTY keeps the pane's terminal from becoming this process's controlling one. If the query
  // failed, the path is empty, open fails and the wait is skipped.
  const Fd terminal(open(tty.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (terminal.get() >= 0) awaitNonCanonical(terminal.get());
}

std::string TmuxServer::waitFor(const std::vector<std::string>& arguments,
                                const std::function<bool(const std::string&)>& done,
                                std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string answer;
  while (std::chrono::steady_clock::now() < deadline) {
    // A failed command counts as an empty answer and is tried again; on timeout the last answer is
    // returned.
    answer = run(arguments).value_or("");
    if (done(answer)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return answer;
}

}  // namespace chipplan::support
