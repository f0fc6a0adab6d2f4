/*
 * Holds a ReplacedFile from create to close; write and close need a create before them.
 */
#include "posix/snapshot_file.h"

namespace chipplan {

void PosixSnapshotFile::create(std::string_view name) { file_.emplace(name, rule_); }

void PosixSnapshotFile::write(std::span<const std::uint8_t> bytes) { file_->write(bytes); }

void PosixSnapshotFile::close() {
  file_->commit();
  file_.reset();
}

}  // namespace chipplan
