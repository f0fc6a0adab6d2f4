// --charset: the console's texts in the character set asked for, whatever
// the output is, while the program file keeps the table's own CP866 bytes.
#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/run_program.h"

namespace chipplan {
namespace {

namespace fs = std::filesystem;
using support::readFile;
using support::runProgram;
using support::ScratchDirectory;

// The system's own conversion, as `iconv -f CP866 -t <charset>` does it,
// so the program's tables are checked against tables it does not share;
// nothing where the system lacks one of the two sets.
std::optional<std::string> iconvFromCp866(const std::string& cp866, const char* charset) {
  iconv_t converter = iconv_open(charset, "CP866");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in = cp866;
  std::string out(in.size() * 4, '\0');
  char* from = in.data();
  std::size_t fromLeft = in.size();
  char* to = out.data();
  std::size_t toLeft = out.size();
  const std::size_t converted = iconv(converter, &from, &fromLeft, &to, &toLeft);
  iconv_close(converter);
  if (converted == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - toLeft);
  return out;
}

TEST(CharsetRun, APipeGetsTheScriptedTranscriptInTheSetNamed) {
  const fs::path source(CHIPPLAN_SOURCE_DIR);
  const std::string input = readFile(source / "examples/six-chips.txt");
  const std::string transcript = readFile(source / "tests/e2e/examples/six-chips.stdout");
  const std::pair<const char*, const char*> cases[] = {
      {"utf-8", "UTF-8"}, {"koi8-r", "KOI8-R"}, {"cp1251", "CP1251"}, {"ISO-8859-5", "ISO-8859-5"}, {"cp866", "CP866"},
  };
  for (const auto& [name, iconvName] : cases) {
    SCOPED_TRACE(name);
    const std::optional<std::string> expected = iconvFromCp866(transcript, iconvName);
    if (!expected) GTEST_SKIP() << "iconv cannot convert CP866 to " << iconvName << " here";
    const ScratchDirectory directory;
    const auto run = runProgram(directory.path(), input,
                                {.arguments = {std::string("--charset=") + name, "--program=six-chips.prg"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, *expected);
    // The file is the table's: its lines as the plain transcript has them.
    const std::string program = readFile(directory.path() / "six-chips.prg");
    EXPECT_NE(transcript.find(program), std::string::npos) << program;
  }
}

}  // namespace
}  // namespace chipplan
