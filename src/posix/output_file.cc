#include "posix/output_file.h"

#include <cstring>
#include <string>

#include "job/fatal_stop.h"
#include "posix/target_check.h"

namespace chipplan {

void PosixOutputFile::check(std::string_view name) {
  if (const int error = targetProblem(name, rule_); error != 0)
    fatalStop(error, std::string(name) + ": " + std::strerror(error));
}

void PosixOutputFile::create(std::string_view name) { file_.emplace(name, rule_); }

void PosixOutputFile::write(std::span<const std::uint8_t> bytes) { file_->write(bytes); }

void PosixOutputFile::close() {
  file_->commit();
  file_.reset();
}

}  // namespace chipplan
