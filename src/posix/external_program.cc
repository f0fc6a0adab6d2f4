#include "posix/external_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

extern char** environ;

namespace chipplan {

void PosixExternalProgram::startExternalProgram(std::string_view fileName) {
  std::string path = "./";
  path += fileName;
  std::string name(fileName);
  char* argv[] = {name.data(), nullptr};

  // Usually there is no such file: that costs no process start that could
  // only fail.
  if (access(path.c_str(), X_OK) != 0) return;
  // The console ignores SIGPIPE; a child left ignoring it would misbehave
  // in its own pipelines.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t child = 0;
  const int failure = posix_spawn(&child, path.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  // A file that is missing or will not start is no concern of the run.
  if (failure != 0) return;

  // The interrupt key reaches the child too; wait for it all the same, so
  // it is neither left running nor left a zombie.
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace chipplan
