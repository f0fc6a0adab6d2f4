/*
 * Runs the real program as a child process and gathers what it leaves. runProgram puts the input
 * in an unlinked file, has spawnProgram fork and exec with the given settings, polls for the end,
 * then reads output and errors back. spawnProgram prepares all memory before the fork, and a setup
 * step that fails in the child ends it with code 127. unprivilegedAccount finds an account for
 * ChildSettings that can execute the binary.
 */
#include "support/run_program.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/posix_test_io.h"

extern char** environ;

namespace chipplan::support {

namespace {

constexpr auto RUN_TIMEOUT = std::chrono::seconds(60);

// Between fork and exec, like everything the child does there.
bool becomeAccount(const Account& account) {
  // Without root, setgroups would fail even when the account is already the right one.
  if (account.uid == geteuid()) return true;
  // The user goes last: once root is given up, the groups can no longer be changed.
  return setgroups(0, nullptr) == 0 && setgid(account.gid) == 0 && setuid(account.uid) == 0;
}

// Exec resets caught signals to the default but keeps ignored ones ignored, so what is set here to
// default or ignore reaches the program.
void setDisposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "chipplan-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // A test may have made the directory unwritable; without the owner's rights back, its entries
  // could not be removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void plantMarkingProgram(const std::filesystem::path& directory) {
  const std::filesystem::path program = directory / "rk.com";
  // The temporary stream closes at the end of the statement, so the script is fully written before
  // it is made executable. started.txt lands in the working directory of whoever starts it.
  std::ofstream(program) << "#!/bin/sh\necho started >> started.txt\n";
  namespace fs = std::filesystem;
  fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

std::optional<Account> unprivilegedAccount() {
  if (geteuid() != 0) return Account{geteuid(), getegid()};
  static const std::optional<Account> nobody = []() -> std::optional<Account> {
    const passwd* entry = getpwnam("nobody");
    if (!entry) return std::nullopt;
    const Account account{entry->pw_uid, entry->pw_gid};
    // Tried in a child, because a process that gives up root this way cannot take it back. The
    // static keeps the answer for later calls.
    const pid_t pid = fork();
    if (pid == 0) _exit(becomeAccount(account) && access(CHIPPLAN_BINARY, X_OK) == 0 ? 0 : 1);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return std::nullopt;
    return account;
  }();
  return nobody;
}

pid_t spawnProgram(const std::filesystem::path& directory, int stdinFd, int stdoutFd, const ChildSettings& settings) {
  // Built before the fork: the child may only make async-signal-safe calls.
  std::vector<char*> argv{const_cast<char*>(CHIPPLAN_BINARY)};
  for (const std::string& argument : settings.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // The test's own entries come first because getenv takes the first match, so they win over
  // inherited variables of the same name.
  for (const std::string& entry : settings.environment) envp.push_back(const_cast<char*>(entry.c_str()));
  for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start the program");
  if (pid > 0) return pid;

  // The test process may have threads: only async-signal-safe calls here.
  setDisposition(SIGPIPE, SIG_DFL);
  setDisposition(SIGINT, SIG_DFL);
  if (settings.fileSizeLimit) {
    // Ignored, the signal no longer kills the program at the limit; the write fails with EFBIG
    // instead.
    setDisposition(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    // Reads the current limits so that the hard one stays as it is and only the soft one changes.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = *settings.fileSizeLimit;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
  }
  // The account changes before chdir, so entering the directory is checked with that account's
  // rights.
  if (settings.account && !becomeAccount(*settings.account)) _exit(127);
  if (dup2(stdinFd, STDIN_FILENO) < 0 || chdir(directory.c_str()) != 0) _exit(127);
  // A negative stdoutFd starts the program with its standard output closed.
  if (stdoutFd >= 0 ? dup2(stdoutFd, STDOUT_FILENO) < 0 : close(STDOUT_FILENO) != 0) _exit(127);
  if (settings.stderrFd >= 0 && dup2(settings.stderrFd, STDERR_FILENO) < 0) _exit(127);
  execve(CHIPPLAN_BINARY, argv.data(), envp.data());
  _exit(127);
}

ProgramRun runProgram(const std::filesystem::path& directory, const std::string& input, const ChildSettings& settings) {
  // Unlinked files, so that the run's directory holds only what the run
  // made and may be one the test process cannot write.
  const Fd in = makeTemporaryFile();
  const Fd out = makeTemporaryFile();
  const Fd errors = makeTemporaryFile();
  writeAll(in.get(), input);
  // The child shares this file offset; without the rewind it would start reading at the end of the
  // input.
  lseek(in.get(), 0, SEEK_SET);
  ChildSettings withErrors = settings;
  withErrors.stderrFd = errors.get();
  const pid_t pid = spawnProgram(directory, in.get(), out.get(), withErrors);

  // A run that hangs is a failure, not a test that never ends.
  const auto deadline = std::chrono::steady_clock::now() + RUN_TIMEOUT;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error("cannot wait for the program");
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      // Thrown only after the child is killed and collected, so a hung run leaves no process
      // behind.
      throw std::runtime_error("the program did not end in time");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  ProgramRun run;
  // The child's writes moved the shared offset to the end, so it goes back before reading.
  lseek(out.get(), 0, SEEK_SET);
  run.output = readToEnd(out.get());
  lseek(errors.get(), 0, SEEK_SET);
  run.errors = readToEnd(errors.get());
  // A run ended by a signal has no exit code and gives -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace chipplan::support
