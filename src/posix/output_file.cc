#include "posix/output_file.h"

#include <cstring>
#include <memory>
#include <string>

#include "job/fatal_stop.h"
#include "posix/console.h"
#include "posix/target_check.h"

namespace chipplan {

void PosixOutputFile::check(std::string_view name) {
  if (const int error = targetProblem(name, rule_); error != 0)
    systemStop(error, std::string(name) + ": " + std::strerror(error));
}

void PosixOutputFile::create(std::string_view name) {
  name_ = name;
  bytes_.clear();
  ready_ = false;
}

void PosixOutputFile::write(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void PosixOutputFile::close() {
  ready_ = true;
  if (when_ == WrittenAt::CLOSE) PosixOutputCommit{this}.commit();
}

namespace {

// Adds the files already written to a stop's reason.
template <typename Step>
void noting(const std::string& written, const Step& step) {
  try {
    step();
  } catch (FatalStop& stop) {
    if (!written.empty()) stop.reason += " (already written: " + written + ")";
    throw;
  }
}

void addName(std::string& written, const std::string& name) { written += (written.empty() ? "" : ", ") + name; }

}  // namespace

void PosixOutputCommit::commit() {
  std::vector<PosixOutputFile*> streams;
  std::vector<PosixOutputFile*> files;
  for (PosixOutputFile* file : files_)
    if (file->ready_) (namesStream(file->name_, file->rule_) ? streams : files).push_back(file);
  std::string written;
  for (PosixOutputFile* stream : streams) {
    noting(written, [stream] {
      ReplacedFile target(stream->name_, stream->rule_);
      target.write(stream->bytes_);
      target.commit();
    });
    addName(written, stream->name_);
  }
  while (!commitFiles(files, written)) {
  }
  for (PosixOutputFile* file : files_) {
    file->ready_ = false;
    file->bytes_.clear();
  }
}

bool PosixOutputCommit::commitFiles(const std::vector<PosixOutputFile*>& files, std::string& written) {
  bool signalled = false;
  try {
    // The temporaries live only inside the hold, and the files written in
    // place come before any rename, so that a failed write there leaves
    // the other targets as they were.
    const HeldSignals held;
    std::vector<std::unique_ptr<ReplacedFile>> targets;
    noting(written, [&] {
      for (const PosixOutputFile* file : files) {
        targets.push_back(std::make_unique<ReplacedFile>(file->name_, file->rule_));
        if (targets.back()->inPlace()) continue;
        targets.back()->write(file->bytes_);
        targets.back()->close();
      }
      for (std::size_t i = 0; i < files.size(); ++i) {
        if (!targets[i]->inPlace()) continue;
        targets[i]->write(files[i]->bytes_);
        targets[i]->close();
        addName(written, files[i]->name_);
      }
      for (std::size_t i = 0; i < files.size(); ++i) {
        if (targets[i]->inPlace()) continue;
        targets[i]->replace();
        addName(written, files[i]->name_);
      }
    });
  } catch (const SignalWhileWaiting&) {
    signalled = true;
  }
  PosixConsole::stopIfInterruptKeyPressed();
  // Still running: the signal had a handler of its own, and the files are
  // written again.
  return !signalled;
}

}  // namespace chipplan
