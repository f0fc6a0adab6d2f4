#include "run/closing_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialogue_texts.h"
#include "support/recording_screen.h"

namespace chipplan {
namespace {

// What an operator watching the terminal is told.
struct NoticedConsole : OperatorConsole {
  std::string noticed;
  void write(std::string_view) override {}
  void notice(std::string_view text) override { noticed += text; }
  void waitForEnter() override {}
};

TEST(ClosingMessage, NamesTheFileOnThePictureAndOnTheTerminalWhenNoWindowShowsIt) {
  for (const bool shown : {false, true}) {
    support::RecordingScreen screen;
    screen.shown = shown;
    NoticedConsole console;
    showClosingMessage(screen, console, "qorv.bmp");
    EXPECT_EQ(screen.log, std::vector<std::string>{"text 40 40 " + support::SNAPSHOT_MESSAGE});
    EXPECT_EQ(console.noticed, shown ? "" : support::SNAPSHOT_MESSAGE + "\n");
  }
  EXPECT_EQ(closingMessage("board.bmp").view(),
            "report saved to file board.bmp. Press Enter key to exit and enjoy... ;)");
  // A name too long for the line is cut, the end of the message kept.
  const Text cut = closingMessage(std::string(300, 'x'));
  EXPECT_EQ(cut.size(), Text::MAX_LENGTH);
  EXPECT_TRUE(cut.view().ends_with("xxx. Press Enter key to exit and enjoy... ;)"));
}

}  // namespace
}  // namespace chipplan
