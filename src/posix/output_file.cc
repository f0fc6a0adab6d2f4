#include "posix/output_file.h"

namespace chipplan {

void PosixOutputFile::create(std::string_view name) { file_.emplace(name, rule_); }

void PosixOutputFile::write(std::span<const std::uint8_t> bytes) { file_->write(bytes); }

void PosixOutputFile::close() {
  file_->commit();
  file_.reset();
}

}  // namespace chipplan
