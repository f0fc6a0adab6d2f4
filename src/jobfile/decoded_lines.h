// The lines of a job file as UTF-8 text: a file that starts with a UTF-16
// byte order mark, as some CAD tools write their lists, is decoded line by
// line; any other file's bytes pass as they are.
#pragma once

#include <string>

#include "ports/input_file.h"

namespace chipplan {

class DecodedLines {
 public:
  explicit DecodedLines(InputFile& file) : file_(file) {}

  // The next line without its line end, as InputFile::readLine gives it; a
  // decoded line is cut as a read one is, longer than MAX_LINE_BYTES, and a
  // cut line is the last.
  bool readLine(std::string& line);

 private:
  enum class Encoding { UNKNOWN, BYTES, UTF16_LE, UTF16_BE };

  // Decodes up to the next UTF-16 line end, reading raw lines as needed.
  bool readUtf16Line(std::string& line);

  InputFile& file_;
  Encoding encoding_ = Encoding::UNKNOWN;
  std::string raw_;
  // Bytes read but not decoded yet: a raw line ends at any 0x0A byte, also
  // one inside a code unit.
  std::string pending_;
  bool ended_ = false;
  // The first raw line, read to find the encoding, is still to decode.
  bool haveRaw_ = false;
  bool pastMark_ = false;
  // The last raw line was cut: so is the line it ends in.
  bool cut_ = false;
};

}  // namespace chipplan
