// Where a file the run writes gets its bytes: the snapshot, the table
// program and the sheet when the options name files for them, and the saved
// job. Like every port, a failed operation raises the fatal stop itself,
// with the system's error number or SHORT_WRITE, so the stages never check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace chipplan {

class OutputFile {
 public:
  virtual ~OutputFile() = default;

  // Stops, as create would, when the file plainly cannot be written there,
  // so that a bad name is found before the operator types a job. Only
  // advice: what create meets later still decides.
  virtual void check(std::string_view name) { (void)name; }
  // Whether anything stands under the name already.
  virtual bool exists(std::string_view name) const {
    (void)name;
    return false;
  }
  // Starts the file of that name. An existing one is replaced by the whole
  // new file, at close or at the run's commit (OutputCommit), so a run that
  // stops first leaves it as it was, where the file system allows; the
  // adapter names the exceptions.
  virtual void create(std::string_view name) = 0;
  // The file just created will take about this many bytes: an adapter that
  // holds them until the commit can make room for them at once rather than
  // as they come. Only a hint.
  virtual void reserve(std::size_t bytes) { (void)bytes; }
  // Bytes may be buffered, so a failure may show only at a later write, at
  // close or at the commit.
  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  virtual void close() = 0;
};

// A file written whole from one text: created, written and closed.
inline void writeWholeFile(OutputFile& file, std::string_view name, std::string_view text) {
  file.create(name);
  file.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  file.close();
}

// The one point where the run's products (the files closed so far that wait
// for it) are written, all together: until then a stop leaves every one of
// their targets as it was.
class OutputCommit {
 public:
  virtual ~OutputCommit() = default;
  virtual void commit() = 0;
};

}  // namespace chipplan
