#include "posix/line_editor.h"

#ifdef CHIPPLAN_LIBEDIT_SONAME

#include <dlfcn.h>
#include <fcntl.h>
#include <histedit.h>
#include <locale.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <exception>
#include <type_traits>
#include <utility>

#include "text/cp866.h"
#include "text/terminal_charset.h"
#include "text/utf8.h"

namespace chipplan {

namespace {

// The calls the editor makes, looked up in the library once it is loaded.
struct Libedit {
  decltype(&el_init_fd) initFd;
  decltype(&el_end) end;
  decltype(&el_set) set;
  decltype(&el_wset) wideSet;
  decltype(&el_get) get;
  decltype(&el_gets) gets;
  decltype(&el_wline) wline;
  decltype(&el_insertstr) insertString;
  decltype(&el_deletestr) deleteString;
  decltype(&el_cursor) cursor;
  decltype(&el_push) push;
  decltype(&el_resize) resize;
  decltype(&el_beep) beep;
  decltype(&history_init) historyInit;
  decltype(&history_end) historyEnd;
  decltype(&history) historyCall;
};

// Null where the library is missing or lacks a call. A library that loaded
// stays loaded for the rest of the process.
const Libedit* libedit() {
  static const std::optional<Libedit> loaded = []() -> std::optional<Libedit> {
    void* library = dlopen(CHIPPLAN_LIBEDIT_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    Libedit calls{};
    bool complete = true;
    const auto find = [&](auto& call, const char* name) {
      call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
      complete = complete && call != nullptr;
    };
    find(calls.initFd, "el_init_fd");
    find(calls.end, "el_end");
    find(calls.set, "el_set");
    find(calls.wideSet, "el_wset");
    find(calls.get, "el_get");
    find(calls.gets, "el_gets");
    find(calls.wline, "el_wline");
    find(calls.insertString, "el_insertstr");
    find(calls.deleteString, "el_deletestr");
    find(calls.cursor, "el_cursor");
    find(calls.push, "el_push");
    find(calls.resize, "el_resize");
    find(calls.beep, "el_beep");
    find(calls.historyInit, "history_init");
    find(calls.historyEnd, "history_end");
    find(calls.historyCall, "history");
    if (!complete) return std::nullopt;
    return calls;
  }();
  return loaded ? &*loaded : nullptr;
}

// libedit works in characters, decoding and encoding them in the process's
// locale: it always has C.UTF-8, and the editor converts to and from the
// terminal's own set. The rest of the run keeps the "C" locale.
constexpr const char* EDITOR_LOCALE = "C.UTF-8";

class LocaleScope {
 public:
  LocaleScope() : previous_(setlocale(LC_CTYPE, nullptr)) { setlocale(LC_CTYPE, EDITOR_LOCALE); }
  ~LocaleScope() { setlocale(LC_CTYPE, previous_.c_str()); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  std::string previous_;
};

bool editorLocaleLoads() {
  const std::string previous = setlocale(LC_CTYPE, nullptr);
  const bool loads = setlocale(LC_CTYPE, EDITOR_LOCALE) != nullptr;
  setlocale(LC_CTYPE, previous.c_str());
  return loads;
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File openFile(int fd, const char* mode) {
  FILE* file = fd >= 0 ? fdopen(fd, mode) : nullptr;
  if (file == nullptr && fd >= 0) close(fd);
  return File(file, std::fclose);
}

// What libedit writes, in UTF-8, as a terminal of one byte a character
// shows it; a sequence cut by the stream's buffer waits for its end.
struct TerminalWriter {
  int fd;
  TerminalCharset charset;
  std::string pending;

  static ssize_t write(void* cookie, const char* bytes, std::size_t size) {
    auto& writer = *static_cast<TerminalWriter*>(cookie);
    writer.pending.append(bytes, size);
    std::string out;
    std::size_t pos = 0;
    while (pos < writer.pending.size()) {
      const Utf8Sequence sequence = utf8SequenceAt(writer.pending, pos);
      if (sequence.status == Utf8Status::CUT) break;
      out += terminalByte(sequence.status == Utf8Status::VALID ? sequence.codePoint : REPLACEMENT_CHARACTER,
                          writer.charset);
      pos += sequence.length;
    }
    writer.pending.erase(0, pos);
    for (std::string_view rest = out; !rest.empty();) {
      const ssize_t n = ::write(writer.fd, rest.data(), rest.size());
      if (n < 0 && errno != EINTR) return -1;
      if (n > 0) rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return static_cast<ssize_t>(size);
  }

  static int close(void* cookie) {
    auto* writer = static_cast<TerminalWriter*>(cookie);
    const int closed = ::close(writer->fd);
    delete writer;
    return closed;
  }
};

// The terminal as libedit's output: UTF-8 passes, another set is converted.
File terminalFile(int fd, TerminalCharset charset) {
  if (charset == TerminalCharset::UTF_8 || fd < 0) return openFile(fd, "w");
  auto* writer = new TerminalWriter{fd, charset, {}};
  FILE* file = fopencookie(writer, "w", {nullptr, &TerminalWriter::write, nullptr, &TerminalWriter::close});
  if (file == nullptr) TerminalWriter::close(writer);
  return File(file, std::fclose);
}

// The keys a shell's editor has that libedit's emacs map binds otherwise or
// leaves to the terminal's description.
constexpr std::pair<const char*, const char*> KEY_BINDINGS[] = {
    {"^U", "vi-kill-line-prev"},  // up to the cursor, as in a shell
    {"^W", "ed-delete-prev-word"}, {"\\e[3~", "ed-delete-next-char"}, {"\\e[H", "ed-move-to-beg"},
    {"\\e[1~", "ed-move-to-beg"},  {"\\e[7~", "ed-move-to-beg"},      {"\\eOH", "ed-move-to-beg"},
    {"\\e[F", "ed-move-to-end"},   {"\\e[4~", "ed-move-to-end"},      {"\\e[8~", "ed-move-to-end"},
    {"\\eOF", "ed-move-to-end"},
};

constexpr const char* INSERT_FUNCTION = "chipplan-insert";
constexpr const char* DELETE_OR_END_FUNCTION = "chipplan-delete-or-end";
// Wide, so libedit keeps these instead of copies it never frees.
constexpr const wchar_t* INSERT_FUNCTION_WIDE = L"chipplan-insert";
constexpr const wchar_t* INSERT_HELP = L"Insert the key unless the line is full";
constexpr const wchar_t* DELETE_OR_END_FUNCTION_WIDE = L"chipplan-delete-or-end";
constexpr const wchar_t* DELETE_OR_END_HELP = L"End the input on an empty line, else delete the next character";
// To the start of the cursor's row, and clear from there to the end of the screen.
constexpr const char* REDRAW_FROM_ROW_START = "\r\x1b[J";
constexpr int HISTORY_SIZE = 100;

class LibeditLineEditor : public LineEditor {
 public:
  // `terminal` writes to terminalFd, converting what libedit writes.
  LibeditLineEditor(const Libedit& lib, TerminalCharset charset, File input, File terminal, int terminalFd, File errors,
                    NextByte nextByte)
      : lib_(lib),
        charset_(charset),
        input_(std::move(input)),
        terminal_(std::move(terminal)),
        errors_(std::move(errors)),
        nextByte_(std::move(nextByte)) {
    const LocaleScope scope;
    // libedit sets up the terminal as it likes it at once; the terminal gets
    // its own settings back before anything is typed.
    termios own{};
    const bool ownKnown = tcgetattr(fileno(input_.get()), &own) == 0;
    // No el_source: ~/.editrc and $EDITRC stay unread, so every operator has
    // the same keys, and the history lives in memory only.
    editLine_ = lib_.initFd("chipplan", input_.get(), terminal_.get(), errors_.get(), fileno(input_.get()), terminalFd,
                            fileno(errors_.get()));
    history_ = lib_.historyInit();
    if (editLine_ == nullptr || history_ == nullptr) return;
    HistEvent event{};
    lib_.historyCall(history_, &event, H_SETSIZE, HISTORY_SIZE);
    lib_.historyCall(history_, &event, H_SETUNIQUE, 1);
    lib_.set(editLine_, EL_CLIENTDATA, this);
    lib_.set(editLine_, EL_EDITOR, "emacs");
    // Off: the console's own handlers see the interrupt key and a resize.
    lib_.set(editLine_, EL_SIGNAL, 0);
    // Between lines the terminal has exactly its own settings back, not
    // libedit's idea of a cooked terminal.
    lib_.set(editLine_, EL_SETTY, "-x", "icrnl", "inlcr", "igncr", "opost", "onlcr", "onlret", "isig", "icanon", "echo",
             "echoe", "echoctl", "iexten", "noflsh", "echonl", "extproc", "flusho", nullptr);
    lib_.set(editLine_, EL_HIST, lib_.historyCall, history_);
    lib_.set(editLine_, EL_PROMPT, &LibeditLineEditor::promptOf);
    lib_.set(editLine_, EL_GETCFN, &LibeditLineEditor::keyOf);
    for (const auto& [keys, function] : KEY_BINDINGS) lib_.set(editLine_, EL_BIND, keys, function, nullptr);
    lib_.wideSet(editLine_, EL_ADDFN, INSERT_FUNCTION_WIDE, INSERT_HELP, &LibeditLineEditor::insertKey);
    // Ctrl-D as in a shell, without libedit's "^D" on the line.
    lib_.wideSet(editLine_, EL_ADDFN, DELETE_OR_END_FUNCTION_WIDE, DELETE_OR_END_HELP, &LibeditLineEditor::deleteOrEnd);
    lib_.set(editLine_, EL_BIND, "^D", DELETE_OR_END_FUNCTION, nullptr);
    for (char key = ' '; key <= '~'; ++key) {
      // The key names of a binding give '\' and '^' a meaning of their own.
      const char name[] = {key == '\\' || key == '^' ? '\\' : key, key == '\\' || key == '^' ? key : '\0', '\0'};
      lib_.set(editLine_, EL_BIND, name, INSERT_FUNCTION, nullptr);
    }
    if (ownKnown) tcsetattr(fileno(input_.get()), TCSANOW, &own);
  }

  ~LibeditLineEditor() override {
    if (editLine_ != nullptr) {
      const LocaleScope scope;
      lib_.end(editLine_);
    }
    if (history_ != nullptr) lib_.historyEnd(history_);
  }
  LibeditLineEditor(const LibeditLineEditor&) = delete;
  LibeditLineEditor& operator=(const LibeditLineEditor&) = delete;

  bool ready() const { return editLine_ != nullptr && history_ != nullptr; }

  std::optional<std::string> readLine(std::string_view prompt, std::string_view initial) override {
    const LocaleScope scope;
    prompt_ = cp866ToUtf8(prompt);
    decoding_ = {};
    failure_ = nullptr;
    // The terminal stops echoing before the prompt is drawn: a key typed
    // once it shows is the editor's, never the terminal's. The prompt goes
    // over the console's own copy of it.
    lib_.set(editLine_, EL_PREP_TERM, 1);
    std::fputc('\r', terminal_.get());
    if (!initial.empty()) lib_.push(editLine_, std::string(initial).c_str());
    int count = 0;
    const char* typed = lib_.gets(editLine_, &count);
    if (failure_) std::rethrow_exception(failure_);
    if (typed == nullptr || count <= 0) {
      // The next text starts on a row of its own, as after Enter.
      std::fputs("\r\n", terminal_.get());
      std::fflush(terminal_.get());
      return std::nullopt;
    }
    std::string line(typed, static_cast<std::size_t>(count));
    if (line.ends_with('\n')) line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) {
      HistEvent event{};
      lib_.historyCall(history_, &event, H_ENTER, line.c_str());
    }
    return line;
  }

 private:
  static LibeditLineEditor& editorOf(EditLine* editLine) {
    void* editor = nullptr;
    libedit()->get(editLine, EL_CLIENTDATA, &editor);
    return *static_cast<LibeditLineEditor*>(editor);
  }

  static char* promptOf(EditLine* editLine) { return editorOf(editLine).prompt_.data(); }

  static int keyOf(EditLine* editLine, wchar_t* key) { return editorOf(editLine).nextKey(*key); }

  static unsigned char insertKey(EditLine* editLine, int key) {
    LibeditLineEditor& editor = editorOf(editLine);
    if (editor.lineFull()) return CC_ERROR;  // libedit rings the bell
    const char text[] = {static_cast<char>(key), '\0'};
    editor.lib_.insertString(editLine, text);
    return CC_REFRESH;
  }

  static unsigned char deleteOrEnd(EditLine* editLine, int) {
    const Libedit& lib = editorOf(editLine).lib_;
    const LineInfoW* line = lib.wline(editLine);
    if (line->lastchar == line->buffer) return CC_EOF;
    if (line->cursor == line->lastchar) return CC_ERROR;  // libedit rings the bell
    lib.cursor(editLine, 1);
    lib.deleteString(editLine, 1);
    return CC_REFRESH;
  }

  bool lineFull() const {
    const LineInfoW* line = lib_.wline(editLine_);
    return line->lastchar - line->buffer >= MAX_LINE_CHARACTERS;
  }

  // 1 and the key, 0 at the end of the input, -1 when reading failed.
  int nextKey(wchar_t& key) {
    for (;;) {
      int byte = INPUT_ENDED;
      try {
        byte = nextByte_();
      } catch (...) {
        failure_ = std::current_exception();
        return -1;
      }
      if (byte == INPUT_ENDED) return 0;
      if (byte == CONTINUED) {
        // Edited again as before the stop, on the row the shell left.
        lib_.set(editLine_, EL_PREP_TERM, 0);
        lib_.set(editLine_, EL_PREP_TERM, 1);
      }
      if (byte == RESIZED || byte == CONTINUED) {
        // libedit redraws from where it thinks the prompt starts; the
        // terminal may have moved the row when it rewrapped it.
        lib_.resize(editLine_);
        std::fputs(REDRAW_FROM_ROW_START, terminal_.get());
        lib_.set(editLine_, EL_REFRESH);
        continue;
      }
      if (charset_ != TerminalCharset::UTF_8) {
        key = static_cast<wchar_t>(terminalCodePoint(static_cast<unsigned char>(byte), charset_));
        if (key == 0 && byte != 0) continue;
      } else {
        const char c = static_cast<char>(byte);
        const std::size_t decoded = std::mbrtowc(&key, &c, 1, &decoding_);
        if (decoded == static_cast<std::size_t>(-2)) continue;
        if (decoded == static_cast<std::size_t>(-1)) {
          decoding_ = {};
          continue;
        }
      }
      // Keys below 0x80 that insert come through insertKey; the others are
      // held to the line's length here.
      if (key >= 0x80 && lineFull()) {
        lib_.beep(editLine_);
        continue;
      }
      return 1;
    }
  }

  const Libedit& lib_;
  TerminalCharset charset_;
  File input_;
  File terminal_;
  File errors_;
  NextByte nextByte_;
  EditLine* editLine_ = nullptr;
  History* history_ = nullptr;
  std::string prompt_;
  std::mbstate_t decoding_{};
  std::exception_ptr failure_;
};

}  // namespace

std::unique_ptr<LineEditor> LineEditor::open(int inputFd, TerminalCharset charset, NextByte nextByte,
                                             std::string& whyNot) {
  const Libedit* lib = libedit();
  const char* device = ttyname(inputFd);
  if (lib == nullptr || !editorLocaleLoads() || device == nullptr) return nullptr;
  // libedit takes a terminal for its input file, though the console reads
  // the keys; the terminal typed at takes the editor's drawing whatever the
  // output is; what libedit would say about the terminal's description goes
  // nowhere.
  File input = openFile(fcntl(inputFd, F_DUPFD_CLOEXEC, 0), "r");
  const int terminalFd = ::open(device, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (terminalFd < 0) {
    whyNot = std::string("line editing is off: cannot write to the terminal ") + device + ": " + std::strerror(errno);
    struct stat status {};
    if (::stat(device, &status) == 0 && status.st_uid != geteuid())
      whyNot += " (it belongs to another user, as after su; log in as this user for line editing)";
  }
  File terminal = terminalFile(terminalFd, charset);
  File errors(std::fopen("/dev/null", "we"), std::fclose);
  if (!input || !terminal || !errors) return nullptr;
  auto editor = std::make_unique<LibeditLineEditor>(*lib, charset, std::move(input), std::move(terminal), terminalFd,
                                                    std::move(errors), std::move(nextByte));
  if (!editor->ready()) return nullptr;
  return editor;
}

}  // namespace chipplan

#else

namespace chipplan {

std::unique_ptr<LineEditor> LineEditor::open(int, TerminalCharset, NextByte, std::string&) { return nullptr; }

}  // namespace chipplan

#endif
