// A file of the file system behind the OutputFile port: the snapshot, the
// table program and the sheet, which wait for the run's commit, and the
// saved job, which is written at its close.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ports/output_file.h"
#include "posix/replaced_file.h"

namespace chipplan {

enum class WrittenAt {
  // The file's bytes wait in memory for the commit of PosixOutputCommit.
  COMMIT,
  // The file is written whole as soon as it is closed.
  CLOSE,
};

// The bytes replace their file only once they are whole: a run that fails or
// stops first leaves the previous file as it was. In the program's own
// qorv.bmp a symbolic link is refused rather than followed, so a planted
// link cannot make the run overwrite some other file.
class PosixOutputFile : public OutputFile {
 public:
  // qorv.bmp, the program's own name, takes the default rule; a path the
  // operator named on the command line is taken as such.
  explicit PosixOutputFile(TargetRule rule = TargetRule::OWN_NAME, WrittenAt when = WrittenAt::COMMIT)
      : rule_(rule), when_(when) {}

  void check(std::string_view name) override;
  bool exists(std::string_view name) const override;
  void create(std::string_view name) override;
  void reserve(std::size_t bytes) override { bytes_.reserve(bytes); }
  void write(std::span<const std::uint8_t> bytes) override;
  void close() override;

 private:
  friend class PosixOutputCommit;

  struct Closed {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };

  TargetRule rule_;
  WrittenAt when_;
  std::string name_;
  std::vector<std::uint8_t> bytes_;
  // The files closed and not yet committed: one, or the files of a family
  // (PREFIX-1.csv ...) created one after another through the same port.
  std::vector<Closed> closed_;
};

// Writes the files that are ready, in the order given: first the streams (a
// FIFO, a terminal, standard output), whose wait for a reader the interrupt
// key may end; then, with every signal that could end the run held, each
// other file beside its target, the files written in place, and the renames.
// A stop names the files already written; an interrupt on the way ends the
// run right after, with "^C".
class PosixOutputCommit : public OutputCommit {
 public:
  PosixOutputCommit(std::initializer_list<PosixOutputFile*> files) : files_(files) {}
  explicit PosixOutputCommit(std::vector<PosixOutputFile*> files) : files_(std::move(files)) {}
  void commit() override;

 private:
  struct Ready {
    const std::string* name;
    TargetRule rule;
    const std::vector<std::uint8_t>* bytes;
  };
  // The files that are no streams; false where a signal ended a wait for
  // a lock and the run goes on.
  bool commitFiles(const std::vector<Ready>& files, std::string& written);

  std::vector<PosixOutputFile*> files_;
};

}  // namespace chipplan
