// A whole job typed at a terminal: its texts come in the terminal
// locale's character set, whatever the locale says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/answer_script.h"
#include "support/dialogue_texts.h"
#include "support/posix_test_io.h"
#include "support/run_program.h"
#include "support/terminal_session.h"

namespace chipplan {
namespace {

using namespace support;

// One chip, no correction, Enter at the report and at the closing message.
const std::string JOB = AnswerScript(1, "10 10").chip(20, 30, 5, 0).noError().enter(2);

struct TypedRun {
  std::string screen;
  int exitCode = -1;
};

TypedRun typeJob(const std::filesystem::path& directory, const std::vector<std::string>& localeEnvironment) {
  std::vector<std::string> environment = localeEnvironment;
  environment.emplace_back("TERM=xterm");
  TerminalSession session(directory, {.environment = environment});
  session.type(JOB);
  TypedRun run;
  run.screen = readToEnd(session.master());
  run.exitCode = session.exitCode();
  return run;
}

TEST(TerminalLocale, NoLocaleAtAllShowsUtf8) {
  const ScratchDirectory directory;
  const TypedRun run = typeJob(directory.path(), {});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.screen.find(COUNT_PROMPT), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find("Длина оптимизированного пути : "), std::string::npos) << run.screen;
}

TEST(TerminalLocale, Koi8LocaleShowsKoi8Bytes) {
  const ScratchDirectory directory;
  const ScratchDirectory locales;
  if (!buildLocale(locales.path(), "ru_RU.KOI8-R", "ru_RU", "KOI8-R"))
    GTEST_SKIP() << "localedef cannot build ru_RU.KOI8-R here";
  const TypedRun run = typeJob(directory.path(), {"LOCPATH=" + locales.path().string(), "LANG=ru_RU.KOI8-R"});
  EXPECT_EQ(run.exitCode, 0);
  // "Введите количество микросхем : " and "Длина оптимизированного пути : "
  EXPECT_NE(run.screen.find("\xF7\xD7\xC5\xC4\xC9\xD4\xC5 \xCB\xCF\xCC\xC9\xDE\xC5\xD3\xD4\xD7\xCF "
                            "\xCD\xC9\xCB\xD2\xCF\xD3\xC8\xC5\xCD : "),
            std::string::npos)
      << run.screen;
  EXPECT_NE(run.screen.find("\xE4\xCC\xC9\xCE\xC1 \xCF\xD0\xD4\xC9\xCD\xC9\xDA\xC9\xD2\xCF\xD7\xC1\xCE\xCE\xCF\xC7\xCF "
                            "\xD0\xD5\xD4\xC9 : "),
            std::string::npos)
      << run.screen;
}

}  // namespace
}  // namespace chipplan
