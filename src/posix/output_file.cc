#include "posix/output_file.h"

#include <sys/stat.h>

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

bool PosixOutputFile::exists(std::string_view name) const {
  struct stat status {};
  return ::lstat(std::string(name).c_str(), &status) == 0;
}

void PosixOutputFile::create(std::string_view name) {
  name_ = name;
  bytes_.clear();
}

void PosixOutputFile::write(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void PosixOutputFile::close() {
  // A file created again under its name replaces its earlier bytes.
  std::erase_if(closed_, [this](const Closed& file) { return file.name == name_; });
  closed_.push_back({std::move(name_), std::move(bytes_)});
  name_.clear();
  bytes_.clear();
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
  std::vector<Ready> streams;
  std::vector<Ready> files;
  for (PosixOutputFile* file : files_)
    for (const PosixOutputFile::Closed& closed : file->closed_)
      (namesStream(closed.name, file->rule_) ? streams : files).push_back({&closed.name, file->rule_, &closed.bytes});
  std::string written;
  for (const Ready& stream : streams) {
    noting(written, [&stream] {
      ReplacedFile target(*stream.name, stream.rule);
      target.write(*stream.bytes);
      target.commit();
    });
    addName(written, *stream.name);
  }
  while (!commitFiles(files, written)) {
  }
  for (PosixOutputFile* file : files_) file->closed_.clear();
}

bool PosixOutputCommit::commitFiles(const std::vector<Ready>& files, std::string& written) {
  bool signalled = false;
  try {
    // The temporaries live only inside the hold, and the files written in
    // place come before any rename, so that a failed write there leaves
    // the other targets as they were.
    const HeldSignals held;
    std::vector<std::unique_ptr<ReplacedFile>> targets;
    noting(written, [&] {
      for (const Ready& file : files) {
        targets.push_back(std::make_unique<ReplacedFile>(*file.name, file.rule));
        if (targets.back()->inPlace()) continue;
        targets.back()->write(*file.bytes);
        targets.back()->close();
      }
      for (std::size_t i = 0; i < files.size(); ++i) {
        if (!targets[i]->inPlace()) continue;
        targets[i]->write(*files[i].bytes);
        targets[i]->close();
        addName(written, *files[i].name);
      }
      for (std::size_t i = 0; i < files.size(); ++i) {
        if (targets[i]->inPlace()) continue;
        targets[i]->replace();
        addName(written, *files[i].name);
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
