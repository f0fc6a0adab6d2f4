#include "jobfile/decoded_lines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "text/utf8.h"

namespace chipplan {

namespace {

bool isHighSurrogate(std::uint32_t u) { return u >= 0xD800 && u < 0xDC00; }
bool isLowSurrogate(std::uint32_t u) { return u >= 0xDC00 && u < 0xE000; }

}  // namespace

bool DecodedLines::readLine(std::string& line) {
  if (encoding_ == Encoding::UNKNOWN) {
    if (!file_.readLine(raw_)) return false;
    if (raw_.starts_with("\xFF\xFE") || raw_.starts_with("\xFE\xFF")) {
      encoding_ = raw_[0] == '\xFF' ? Encoding::UTF16_LE : Encoding::UTF16_BE;
      haveRaw_ = true;
      return readUtf16Line(line);
    }
    encoding_ = Encoding::BYTES;
    line.swap(raw_);
    return true;
  }
  if (encoding_ == Encoding::BYTES) return file_.readLine(line);
  return readUtf16Line(line);
}

bool DecodedLines::readUtf16Line(std::string& line) {
  const bool little = encoding_ == Encoding::UTF16_LE;
  const auto unitAt = [&](std::size_t i) {
    const auto lo = static_cast<unsigned char>(pending_[little ? i : i + 1]);
    const auto hi = static_cast<unsigned char>(pending_[little ? i + 1 : i]);
    return static_cast<std::uint32_t>(hi << 8 | lo);
  };
  // Past the limit the rest of the line is skipped, as a read line is cut.
  const auto append = [&](std::uint32_t c) {
    if (line.size() <= InputFile::MAX_LINE_BYTES) appendUtf8(line, c);
  };
  line.clear();
  for (;;) {
    std::size_t i = 0;
    while (i + 2 <= pending_.size()) {
      const std::uint32_t unit = unitAt(i);
      if (isHighSurrogate(unit) && i + 4 > pending_.size() && !ended_) break;  // its pair may follow
      if (isHighSurrogate(unit) && i + 4 <= pending_.size() && isLowSurrogate(unitAt(i + 2))) {
        append(0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
        i += 4;
        continue;
      }
      i += 2;
      if (unit == 0xFEFF && !pastMark_) {
        pastMark_ = true;
        continue;
      }
      pastMark_ = true;
      if (unit == '\n') {
        pending_.erase(0, i);
        return true;
      }
      append(isHighSurrogate(unit) || isLowSurrogate(unit) ? REPLACEMENT_CHARACTER : unit);
    }
    pending_.erase(0, i);
    if (ended_) {
      pending_.clear();
      if (cut_) line.resize(std::max(line.size(), InputFile::MAX_LINE_BYTES + 1));
      return std::exchange(cut_, false) || !line.empty();
    }
    if (!haveRaw_ && !file_.readLine(raw_)) {
      ended_ = true;
      // The line end added after the last raw line was never in the file.
      if (!pending_.empty()) pending_.pop_back();
      continue;
    }
    haveRaw_ = false;
    if (raw_.size() > InputFile::MAX_LINE_BYTES) {
      // A cut line is the file's last; what it held up to the cut still
      // ends the line before it.
      pending_ += raw_;
      ended_ = cut_ = true;
      continue;
    }
    pending_ += raw_;
    pending_ += '\n';
  }
}

}  // namespace chipplan
