// s12conv's standard output on Windows: a console is written the characters of the table bytes
// (WriteConsoleW), so that it shows the box drawing whatever its code page, and no workbook; a
// file, a pipe or the null device takes the bytes unchanged. The console is one of the test's own
// (a screen buffer of its own on the console the process has, or is given), read back as
// characters.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "shell/files/descriptor_io.h"
#include "shell/files/oem_console_text.h"
#include "shell/files/stream_text_file.h"
#include "shell/run/run_outcome.h"
#include "support/test_support.h"
#include "tools/sample_blocks.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

constexpr SHORT kColumns = 240;  // wider than any table line
constexpr SHORT kRows = 200;

// A descriptor of the C run-time for a duplicate of `handle`, closed with it.
class HandleDescriptor {
public:
    explicit HandleDescriptor(HANDLE handle) {
        HANDLE own = nullptr;
        if (::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &own, 0, FALSE,
                              DUPLICATE_SAME_ACCESS)) {
            fd_ = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(own), _O_WRONLY);
            if (fd_ < 0) ::CloseHandle(own);
        }
    }
    ~HandleDescriptor() {
        if (fd_ >= 0) ::_close(fd_);
    }
    HandleDescriptor(const HandleDescriptor&) = delete;
    HandleDescriptor& operator=(const HandleDescriptor&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
};

struct HandleCloser {
    void operator()(void* handle) const { ::CloseHandle(handle); }
};
using OwnHandle = std::unique_ptr<void, HandleCloser>;

// A screen buffer of the test's own, inheritable, that is never shown: written as a console,
// read back as the characters it holds.
class ConsoleOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A console of the test's own, with a window: Wine gives a program started without a
        // terminal a console that makes no screen buffers.
        ::FreeConsole();
        ::AllocConsole();
    }

    void SetUp() override {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        screen_.reset(::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                                  CONSOLE_TEXTMODE_BUFFER, nullptr));
        ASSERT_NE(screen_.get(), INVALID_HANDLE_VALUE)
            << "no console screen buffer: error " << ::GetLastError();
        ASSERT_TRUE(::SetConsoleScreenBufferSize(screen_.get(), {kColumns, kRows}));
    }

    // The screen's lines up to the cursor's, each without the blanks at its end.
    std::vector<std::wstring> ScreenLines() const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        EXPECT_TRUE(::GetConsoleScreenBufferInfo(screen_.get(), &info));
        std::vector<std::wstring> lines;
        for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
            std::wstring line(kColumns, L' ');
            DWORD read = 0;
            EXPECT_TRUE(::ReadConsoleOutputCharacterW(screen_.get(), line.data(), kColumns,
                                                      {0, row}, &read));
            line.resize(read);
            line.erase(line.find_last_not_of(L' ') + 1);
            lines.push_back(line);
        }
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

    HANDLE Screen() const { return screen_.get(); }

private:
    OwnHandle screen_;
};

// The lines of CR LF text, the last one with or without its line end, in characters, each
// without the blanks at its end: as a console shows them.
std::vector<std::wstring> LinesOf(const std::string& bytes) {
    std::wstring text;
    oem_console_text::AppendCharacters(bytes.data(), bytes.size(), text);
    std::vector<std::wstring> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        line.erase(line.find_last_not_of(L' ') + 1);
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

const std::string kTable =
    "\xDA\xC4\xC4\xC2\xC4\xBF\r\n\xB3\x80\xEF\xB3\x31\xB3\r\n\xC0\xC4\xC4\xC1\xC4\xD9\r\n";

// Writes `bytes` as s12conv writes standard output, to the descriptor of `handle`.
// Writes `bytes` through a StreamTextFile in `encoding`, in pieces of `piece` bytes (all at once
// when 0), each piece written out on its own.
void WriteAsStandardOutput(
    HANDLE handle, const std::string& bytes,
    descriptor_io::TextEncoding encoding = descriptor_io::TextEncoding::kCodePage866,
    std::size_t piece = 0) {
    const HandleDescriptor fd(handle);
    ASSERT_GE(fd.Fd(), 0);
    StreamTextFile out(fd.Fd(), "standard output", encoding);
    if (piece == 0) piece = bytes.size();
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        out.WriteThrough(std::string_view(bytes).substr(at, piece));
    }
    out.Close();
}

TEST_F(ConsoleOutputTest, OnlyAConsoleScreenIsWrittenAsAConsole) {
    TempDir dir;
    const std::string file_name = dir / "out.txt";
    OwnHandle file(::CreateFileA(file_name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(::CreatePipe(&read_end, &write_end, nullptr, 0));
    const OwnHandle pipe_read(read_end);
    const OwnHandle pipe_write(write_end);
    // A character device that is not a console.
    OwnHandle null_device(::CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    struct Case {
        const char* what;
        HANDLE handle;
        bool console;
    };
    const Case cases[] = {
        {"a console screen buffer", Screen(), true},
        {"a file", file.get(), false},
        {"a pipe", pipe_write.get(), false},
        {"the null device", null_device.get(), false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.handle, INVALID_HANDLE_VALUE) << c.what;
        const HandleDescriptor fd(c.handle);
        ASSERT_GE(fd.Fd(), 0) << c.what;
        EXPECT_EQ(descriptor_io::IsConsole(fd.Fd()), c.console) << c.what;
    }
}

TEST_F(ConsoleOutputTest, AConsoleShowsTheBoxDrawingAndLetters) {
    WriteAsStandardOutput(Screen(), kTable);
    const std::vector<std::wstring> expected = {L"┌──┬─┐", L"│Ая│1│", L"└──┴─┘"};
    EXPECT_EQ(ScreenLines(), expected);
}

// UTF-8 text (the CSV, a table with --encoding=UTF-8) is shown as its characters, also when
// the pieces written cut its sequences.
TEST_F(ConsoleOutputTest, AConsoleShowsUtf8TextWhosePiecesCutItsSequences) {
    const std::string utf8 =
        "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\xAC\xE2\x94\x80\xE2\x94\x90\r\n"
        "\xE2\x94\x82\xD0\x90\xD1\x8F\xE2\x94\x82"
        "1\xE2\x94\x82\r\n";
    WriteAsStandardOutput(Screen(), utf8, descriptor_io::TextEncoding::kUtf8, 1);
    const std::vector<std::wstring> expected = {L"┌──┬─┐", L"│Ая│1│"};
    EXPECT_EQ(ScreenLines(), expected);
}

TEST_F(ConsoleOutputTest, AFileAndAPipeTakeTheBytesUnchanged) {
    TempDir dir;
    const std::string file_name = dir / "out.txt";
    {
        OwnHandle file(::CreateFileA(file_name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
        WriteAsStandardOutput(file.get(), kTable);
    }
    EXPECT_EQ(ReadFile(file_name), kTable);

    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(::CreatePipe(&read_end, &write_end, nullptr, 1 << 16));
    const OwnHandle pipe_read(read_end);
    {
        const OwnHandle pipe_write(write_end);
        WriteAsStandardOutput(pipe_write.get(), kTable);
    }
    std::string piped(kTable.size() + 1, '\0');
    DWORD read = 0;
    ASSERT_TRUE(::ReadFile(pipe_read.get(), piped.data(), static_cast<DWORD>(piped.size()), &read,
                           nullptr));
    piped.resize(read);
    EXPECT_EQ(piped, kTable);
}

// s12conv.exe beside this program.
std::wstring S12convPath() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"s12conv.exe";
}

// Runs s12conv.exe with `arguments`, `out` as its standard output and `err`, when given, as its
// standard error: its exit status.
DWORD RunS12conv(const std::wstring& arguments, HANDLE out, HANDLE err = nullptr) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const OwnHandle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &inherit, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = input.get();
    start.hStdOutput = out;
    start.hStdError = err != nullptr ? err : ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + S12convPath() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &start, &process)) {
        ADD_FAILURE() << "s12conv.exe did not start: error " << ::GetLastError();
        return 255;
    }
    ::CloseHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 255;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hProcess);
    return status;
}

TEST_F(ConsoleOutputTest, S12convShowsATableInAConsoleAsItWritesItToAFile) {
    TempDir dir;
    std::vector<std::uint8_t> block(samples::kCallBlockSize);
    samples::Random random{8};
    samples::CallBlock(block.data(), true, random);
    testing_support::WriteFile(dir / "calls.s12", std::string(block.begin(), block.end()));
    const std::wstring source =
        L"\"" + std::wstring(dir.Path().begin(), dir.Path().end()) + L"\\calls.s12\"";
    const std::string file_name = dir / "calls.txt";
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        OwnHandle file(::CreateFileA(file_name.c_str(), GENERIC_WRITE, 0, &inherit, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
        ASSERT_EQ(RunS12conv(L"--quiet 800 " + source + L" -", file.get()), 0u);
    }
    const std::string bytes = ReadFile(file_name);
    ASSERT_NE(bytes.find('\xC5'), std::string::npos) << "no table in the file";

    // The table in either encoding shows the same characters on a console.
    for (const wchar_t* encoding : {L"", L"--encoding=UTF-8 "}) {
        SCOPED_TRACE(std::string(encoding, encoding + std::wcslen(encoding)));
        SetUp();  // a new screen
        ASSERT_EQ(
            RunS12conv(L"--quiet " + std::wstring(encoding) + L"800 " + source + L" -", Screen()),
            0u);
        const std::vector<std::wstring> shown = ScreenLines();
        const std::vector<std::wstring> expected = LinesOf(bytes);
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i] == expected[i]) << "line " << i + 1 << " differs";
        }
        EXPECT_EQ(shown.front().substr(0, 3), L"┌─┬");
        EXPECT_EQ(shown.back().substr(0, 3), L"└─┴");
    }
}

// A workbook is not written to a console, which it would only garble: a usage error said on
// the console, for a conversion and an answer; a file and the null device take it as ever.
TEST_F(ConsoleOutputTest, S12convWritesNoWorkbookToAConsole) {
    TempDir dir;
    std::vector<std::uint8_t> block(samples::kCallBlockSize);
    samples::Random random{8};
    samples::CallBlock(block.data(), true, random);
    testing_support::WriteFile(dir / "calls.s12", std::string(block.begin(), block.end()));
    const std::wstring source =
        L"\"" + std::wstring(dir.Path().begin(), dir.Path().end()) + L"\\calls.s12\"";
    const struct {
        std::wstring arguments;
        const wchar_t* said;
    } cases[] = {
        {L"--xlsx 800 " + source + L" -",
         L"s12conv: a workbook is not written to a terminal; give DEST or redirect"},
        {L"--xlsx 800 --totals " + source,
         L"s12conv: a workbook is not written to a terminal; give -o FILE or redirect"},
    };
    for (const auto& c : cases) {
        SetUp();  // a new screen
        ASSERT_EQ(RunS12conv(c.arguments, Screen(), Screen()), 2u);
        const std::vector<std::wstring> shown = ScreenLines();
        ASSERT_EQ(shown.size(), 2u);  // the reason and the hint to the help
        EXPECT_TRUE(shown[0] == c.said) << "not the reason";
        EXPECT_EQ(shown[1].substr(0, 4), L"Try ");

        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        const OwnHandle null(::CreateFileW(L"NUL", GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                           OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(null.get(), INVALID_HANDLE_VALUE);
        EXPECT_EQ(RunS12conv(L"--quiet " + c.arguments, null.get()), 0u);
        const std::string file_name = dir / "book.xlsx";
        {
            OwnHandle file(::CreateFileA(file_name.c_str(), GENERIC_WRITE, 0, &inherit,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
            EXPECT_EQ(RunS12conv(L"--quiet " + c.arguments, file.get()), 0u);
        }
        EXPECT_EQ(ReadFile(file_name).substr(0, 2), "PK");
    }
}

// Messages on a console beside the tables: every character shown, the Russian texts too.
TEST_F(ConsoleOutputTest, S12convMessagesOnAConsoleAreReadable) {
    TempDir dir;
    const std::wstring missing =
        L"\"" + std::wstring(dir.Path().begin(), dir.Path().end()) + L"\\missing.s12\"";
    ASSERT_EQ(RunS12conv(L"800 " + missing + L" -", Screen(), Screen()), 1u);
    const std::string message = std::string("s12conv: ") + run_text::kSourceNameWrong;
    std::wstring expected(message.size(), L'\0');
    expected.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_UTF8, 0, message.data(), static_cast<int>(message.size()),
                              expected.data(), static_cast<int>(expected.size()))));
    const std::vector<std::wstring> shown = ScreenLines();
    ASSERT_EQ(shown.size(), 2u);  // the outcome and the line that names the file
    EXPECT_TRUE(shown[0] == expected) << "the outcome's text is not shown as it is";
    EXPECT_EQ(shown[1].substr(0, 9), L"s12conv: ");
    EXPECT_NE(shown[1].find(L"missing.s12"), std::wstring::npos);
}

}  // namespace
