// The answers of a scripted run, a line each, written in the dialogue's own
// terms: AnswerScript(2, "5 5").chip(1, 2, 3, 0).chip(4, 4, 5, 1).noError()
// .enter(2) is two chips, the job right as typed, then Enter at the report
// and at the closing message.
#pragma once

#include <string>
#include <utility>

namespace chipplan::support {

// One answer as typed: a whole number, or any text.
struct Typed {
  Typed(int number) : text(std::to_string(number)) {}
  Typed(const char* typed) : text(typed) {}
  Typed(std::string typed) : text(std::move(typed)) {}
  std::string text;
};

class AnswerScript {
 public:
  // The chip count, then the base hole's line ("X Y", or anything else).
  AnswerScript(const Typed& count, const Typed& baseHole) { line(count).line(baseHole); }
  // The answers of a run whose job comes from a file: from the review on.
  static AnswerScript atReview() { return {}; }

  // The next chip's four answers: X, Y, its type code and its key (0 up, 1
  // down).
  AnswerScript& chip(const Typed& x, const Typed& y, const Typed& typeCode, const Typed& key) {
    return line(x).line(y).line(typeCode).line(key);
  }
  // At the review: an error (1), the chip's number (0 for the base hole,
  // whose four answers then come too in a scripted run), and its four
  // answers again.
  AnswerScript& correct(const Typed& number, const Typed& x, const Typed& y, const Typed& typeCode, const Typed& key) {
    return line(1).line(number).chip(x, y, typeCode, key);
  }
  // At the review at a terminal, the base hole corrected: chip 0, asked by
  // that name for its X and Y alone.
  AnswerScript& correctBaseHole(const Typed& x, const Typed& y) { return line(1).line(0).line(x).line(y); }
  // At the review: no error.
  AnswerScript& noError() { return line(0); }
  // Empty lines, each the Enter a wait asks for.
  AnswerScript& enter(int times = 1) {
    for (int i = 0; i < times; ++i) line("");
    return *this;
  }
  // Any other line.
  AnswerScript& line(const Typed& typed) {
    text_ += typed.text;
    text_ += '\n';
    return *this;
  }

  const std::string& text() const { return text_; }
  operator std::string() const { return text_; }

 private:
  AnswerScript() = default;
  std::string text_;
};

}  // namespace chipplan::support
