// A file the run reads line by line, such as a job file, without ever
// holding more than one line of it. Like every port, a failed read raises
// the fatal stop itself, with the system's error number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace chipplan {

class InputFile {
 public:
  // Longer lines are cut, so a file without line ends cannot fill memory.
  static constexpr std::size_t MAX_LINE_BYTES = 4096;

  virtual ~InputFile() = default;

  // Opens the named file for reading from its start.
  virtual void open(std::string_view name) = 0;
  // The file's name as the user gave it, for the lines that point into it.
  virtual std::string_view name() const = 0;
  // The next line without its "\n" (a "\r" before it stays), or false at the
  // end of the file. A line longer than MAX_LINE_BYTES comes as its first
  // MAX_LINE_BYTES + 1 bytes, so the reader can tell that it was cut, and is
  // the last: the rest of it is never read, as it may never end (/dev/zero).
  virtual bool readLine(std::string& line) = 0;
};

}  // namespace chipplan
