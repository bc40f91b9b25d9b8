// The Windows file layer, run on Windows or under Wine.
#if defined(_WIN32)

#include "shell/files/win32_file_layer.h"

#include <gtest/gtest.h>
#include <windows.h>
// sddl.h needs windows.h first.
#include <sddl.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/files/win32_error.h"
#include "shell/files/win32_text.h"
#include "shell/run/file_layer.h"
#include "shell/run/file_names.h"
#include "support/test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Uses EXPECT because a function that returns a value cannot use ASSERT: a failed conversion fails
// the test, and the caller goes on with whatever was left in `wide`.
std::wstring Wide(const std::string& name) {
    std::wstring wide;
    EXPECT_TRUE(WideFromUtf8(name, wide)) << name;
    return wide;
}

// Another program's open of the file; INVALID_HANDLE_VALUE with the error when refused.
struct OtherOpen {
    // The handle is held until the object ends, so its lifetime decides which later opens of the
    // file it gets in the way of.
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    // Windows checks sharing for each open, not for each process, so an open from this test
    // collides with the layer's just as another program's would. OPEN_EXISTING means the file must
    // be there already and is neither created nor cut.
    OtherOpen(const std::string& name, DWORD access, DWORD share) {
        handle = ::CreateFileW(Wide(name).c_str(), access, share, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        // Read at once, because a later system call may overwrite the thread's last error.
        if (handle == INVALID_HANDLE_VALUE) error = ::GetLastError();
    }
    ~OtherOpen() {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
    bool Opened() const { return handle != INVALID_HANDLE_VALUE; }
};

// Deletion is not shared. With this mode an OtherOpen tolerates readers and writers, so a refusal
// comes from what the layer's own handle shares.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The IoError that `call` throws; a test failure when it throws none.
template <class Call>
IoError ErrorOf(Call call) {
    // Only IoError is caught; another exception type passes through to gtest and fails the test
    // there.
    try {
        call();
    } catch (const IoError& error) {
        return error;
    }
    ADD_FAILURE() << "no IoError";
    return IoError(std::error_code(), "", "", "none");
}

// gtest builds a new fixture for each test. Locals of a test body, open files among them, are
// destroyed before `files` and `dir`.
class Win32FileLayerTest : public ::testing::Test {
protected:
    TempDir dir;
    Win32FileLayer files;
};

TEST_F(Win32FileLayerTest, SourceIsSharedForReadingAndWriting) {
    const std::string name = dir / "in.s12";
    WriteFile(name, std::string(2048, '\xF1'));
    {
        // The scope must end before `keeps_writing` is opened: that open does not share writing,
        // so `writer`, which holds write access, would make it fail.
        auto source = files.OpenBlockFile(name, 2048);
        OtherOpen writer(name, GENERIC_READ | GENERIC_WRITE, kShareAll);
        EXPECT_TRUE(writer.Opened()) << writer.error;
    }
    // The layer only reads: a program that shares no writing does not keep it out either.
    OtherOpen keeps_writing(name, GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_TRUE(keeps_writing.Opened());
    // The holder has write access, so this open succeeds only if the layer shares writing as well
    // as asking for no more than reading.
    EXPECT_NO_THROW(files.OpenBlockFile(name, 2048));
}

TEST_F(Win32FileLayerTest, SourceThatSharesNoReadingCannotBeOpened) {
    const std::string name = dir / "in.s12";
    WriteFile(name, std::string(2048, '\xF1'));
    // A share mode of 0 refuses every further open while `holder` lives, even one for reading.
    OtherOpen holder(name, GENERIC_READ, 0);
    ASSERT_TRUE(holder.Opened());
    const IoError error = ErrorOf([&] { files.OpenBlockFile(name, 2048); });
    EXPECT_EQ(error.code(), Win32Code(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(error.Operation(), "open");
    EXPECT_EQ(error.File(), name);
    EXPECT_EQ(error.Reason(), Win32Code(ERROR_SHARING_VIOLATION).message());
}

TEST_F(Win32FileLayerTest, DestinationIsSharedForReadingOnly) {
    WriteFile(dir / "in.s12", "");
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    const std::string name = dir / "out.txt";
    auto dest = files.CreateTextFile(name, *source);
    // The reader has to share writing itself, since the destination is already open for writing;
    // sharing only reading would get it refused whatever the layer allows.
    OtherOpen reader(name, GENERIC_READ, kShareAll);
    EXPECT_TRUE(reader.Opened()) << reader.error;
    // This open shares reading and writing, and so does `reader`, so the refusal can only come
    // from the destination's share mode.
    OtherOpen writer(name, GENERIC_WRITE, kShareAll);
    EXPECT_FALSE(writer.Opened());
    EXPECT_EQ(writer.error, ERROR_SHARING_VIOLATION);
}

TEST_F(Win32FileLayerTest, DestinationThatIsTheSourceUnderAnyNameIsRefusedBeforeItIsCut) {
    const std::string name = dir / "in.s12";
    const std::string content(2048, '\xF1');
    WriteFile(name, content);
    std::filesystem::create_directory(dir / "sub");
    // A hard link is a second directory entry for the same file. No comparison of path texts can
    // find that out, so this name is caught only by what it opens.
    ASSERT_TRUE(::CreateHardLinkW(Wide(dir / "hard.s12").c_str(), Wide(name).c_str(), nullptr));
    auto source = files.OpenBlockFile(name, 2048);
    for (const std::string& dest :
         {name, dir / "IN.S12", dir / "hard.s12", dir / "sub\\..\\in.s12", dir / ".\\in.s12"}) {
        const IoError error = ErrorOf([&] { files.CreateTextFile(dest, *source); });
        EXPECT_EQ(error.code(), Win32Code(ERROR_SHARING_VIOLATION)) << dest;
        EXPECT_EQ(error.Operation(), "create") << dest;
        // Unchanged content shows that the refusal came first: an open that cuts the file would
        // have left it empty even if an error followed.
        EXPECT_EQ(ReadFile(name), content) << dest;
    }
    // Another file beside it is created as usual.
    EXPECT_NO_THROW(files.CreateTextFile(dir / "out.txt", *source)->Close());
    EXPECT_EQ(ReadFile(dir / "out.txt"), "");
}

TEST_F(Win32FileLayerTest, DestinationsThatCannotBeCreated) {
    WriteFile(dir / "in.s12", "");
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    std::filesystem::create_directory(dir / "folder");
    const std::string read_only = dir / "read-only.txt";
    WriteFile(read_only, "kept");
    ASSERT_TRUE(::SetFileAttributesW(Wide(read_only).c_str(), FILE_ATTRIBUTE_READONLY));
    struct Case {
        std::string name;
        DWORD code;
    };
    std::vector<Case> cases = {
        {dir / "folder", ERROR_ACCESS_DENIED},
        {dir / "missing\\out.txt", ERROR_PATH_NOT_FOUND},
        {dir / "bad?name.txt", ERROR_INVALID_NAME},
    };
    // Wine run by root lets root write a read-only file, as the file system beneath it does.
    if (!OtherOpen(read_only, GENERIC_WRITE, kShareAll).Opened()) {
        // The probe opens the existing file without writing, so "kept" is still there whichever
        // way it went. If it was let in, the case is left out, since no refusal can be expected.
        cases.push_back({read_only, ERROR_ACCESS_DENIED});
    }
    for (const Case& c : cases) {
        const IoError error = ErrorOf([&] { files.CreateTextFile(c.name, *source); });
        EXPECT_EQ(error.code(), Win32Code(c.code)) << c.name;
        EXPECT_EQ(error.Reason(), Win32Code(c.code).message()) << c.name;
    }
    // Holds with or without the read-only case: a refused creation must not have cut the file on
    // its way to the error.
    EXPECT_EQ(ReadFile(read_only), "kept");
}

TEST_F(Win32FileLayerTest, ExistingDestinationIsCutAndLinesAreWrittenOnClose) {
    WriteFile(dir / "in.s12", "");
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    const std::string name = dir / "out.txt";
    WriteFile(name, std::string(100000, 'x'));
    auto dest = files.CreateTextFile(name, *source);
    // The old 100000 bytes are gone as soon as the file is created, before anything is written or
    // closed.
    EXPECT_EQ(ReadFile(name), "");
    dest->WriteLine("\xDA\xC4\xBF");
    dest->WriteText("\xC0\xC4\xD9");
    EXPECT_EQ(ReadFile(name), "");  // still buffered
    // Close must also let the file go. `dest` lives to the end of the test and shares reading
    // only, so the second CreateTextFile of this name would be refused if the handle were still
    // open.
    dest->Close();
    EXPECT_EQ(ReadFile(name), "\xDA\xC4\xBF\r\n\xC0\xC4\xD9");

    // Released without Close: what was buffered is written out all the same.
    auto released = files.CreateTextFile(name, *source);
    released->WriteLine("kept");
    released.reset();
    EXPECT_EQ(ReadFile(name), "kept\r\n");
}

TEST_F(Win32FileLayerTest, BlocksAreCountedAndReadWholeOrNotAtAll) {
    const std::string name = dir / "in.s12";
    // 3300 bytes: two whole blocks of 1600 and 100 bytes that belong to no block.
    std::string content(2 * 1600 + 100, '\0');
    // 251 does not divide 1600, so the blocks differ: the first starts with value 0, the second
    // with 1600 % 251 = 94. A block read from the wrong offset is noticed.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 251);
    WriteFile(name, content);
    // One block a read, and reading ahead by 3 and by 40 blocks: never past the counted ones.
    for (std::size_t read_ahead : {0u, 3 * 1600u, 40 * 1600u}) {
        // The read-ahead is in bytes. 4800 and 64000 are both more than the 3300 in the file, so a
        // read not limited to the counted blocks would run into the 100 left over.
        Win32FileLayer layer(read_ahead);
        auto source = layer.OpenBlockFile(name, 1600);
        EXPECT_EQ(source->BlockCount(), 2u);
        // ReadBlock gets only a pointer, so the buffer must have room for the whole block size
        // given to OpenBlockFile.
        std::vector<std::uint8_t> block(1600);
        for (std::size_t k = 0; k < 2; ++k) {
            source->ReadBlock(block.data());
            EXPECT_EQ(std::string(block.begin(), block.end()), content.substr(k * 1600, 1600))
                << read_ahead;
        }
        // 100 bytes are still unread here, yet the third read reports the end of the file instead
        // of handing over a partial block.
        const IoError error = ErrorOf([&] { source->ReadBlock(block.data()); });
        EXPECT_EQ(error.code(), Win32Code(ERROR_HANDLE_EOF)) << read_ahead;
        EXPECT_EQ(error.Operation(), "read") << read_ahead;
        source->Close();
    }
}

TEST_F(Win32FileLayerTest, NamesAreUtf8AndReachTheWideFunctions) {
    const std::string source_name = dir / "звонки №1 日本.s12";
    const std::string dest_name = dir / "выход.txt";
    // The file's own name is spelled in code points, so a wrong conversion in the layer cannot
    // hide behind the same mistake here. The literal is split before "1" because a hex escape
    // takes every hex digit that follows: \x2116 and 1 would run together.
    const std::wstring wide_source = Wide(dir.Path()) +
                                     L"\\\x0437\x0432\x043E\x043D\x043A\x0438"
                                     L" \x2116"
                                     L"1 \x65E5\x672C.s12";
    // Nothing is shared, so this handle must be closed before the layer can open the file.
    HANDLE handle = ::CreateFileW(wide_source.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // The leading :: picks the Windows function; a plain WriteFile is the test helper.
    ASSERT_TRUE(::WriteFile(handle, std::string(2048, '\xF1').data(), 2048, &written, nullptr));
    ::CloseHandle(handle);

    EXPECT_FALSE(files.WhyNoSourceFile(source_name));
    auto source = files.OpenBlockFile(source_name, 2048);
    EXPECT_EQ(source->BlockCount(), 1u);
    files.CreateTextFile(dest_name, *source)->Close();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Wide(dest_name))));
    // The name goes to wide characters and back, and must return byte for byte.
    EXPECT_EQ(files.FullPath(source_name), source_name);
}

TEST_F(Win32FileLayerTest, NameThatIsNotUtf8IsNoFile) {
    // The bytes FF and FE occur nowhere in valid UTF-8, so the conversion has to fail instead of
    // opening a file under some substituted name.
    const std::string bad = dir / "\xFF\xFE.s12";
    EXPECT_TRUE(files.WhyNoSourceFile(bad));
    EXPECT_FALSE(files.DirectoryExists(bad));
    EXPECT_EQ(ErrorOf([&] { files.OpenBlockFile(bad, 2048); }).code(),
              Win32Code(ERROR_NO_UNICODE_TRANSLATION));
}

// Each check says why a name fails: missing, a folder, a file, a device or a pipe.
// Files may be made in a folder whose access rights let the user add one; not in a folder
// that denies it (as C:\\Program Files denies it to users), nor in a missing folder or a file.
TEST_F(Win32FileLayerTest, MayMakeFilesInAFolderWhoseRightsAllowIt) {
    WriteFile(dir / "file", "x");
    std::filesystem::create_directory(dir / "open");
    // Everyone may do everything but add a file or a folder.
    PSECURITY_DESCRIPTOR denying = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:(D;OICI;0x6;;;WD)(A;OICI;FA;;;WD)", SDDL_REVISION_1, &denying, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), denying, FALSE};
    ASSERT_TRUE(::CreateDirectoryW(Wide(dir / "closed").c_str(), &attributes));
    ::LocalFree(denying);
    EXPECT_TRUE(files.MayMakeFilesIn(dir / "open"));
    EXPECT_TRUE(files.MayMakeFilesIn(dir / "open\\"));
    EXPECT_FALSE(files.MayMakeFilesIn(dir / "closed"));
    EXPECT_FALSE(files.MayMakeFilesIn(dir / "none"));
    EXPECT_FALSE(files.MayMakeFilesIn(dir / "file"));
    EXPECT_FALSE(files.MayMakeFilesIn(""));
}

// Each check says why a name fails: missing, a folder, a file, a device or a pipe.
TEST_F(Win32FileLayerTest, NameChecksSayWhyANameFails) {
    WriteFile(dir / "in.s12", "");
    std::filesystem::create_directory(dir / "folder");
    // Pipe names are shared by the whole system; the process ID keeps test runs at the same time
    // apart.
    const std::string pipe = "\\\\.\\pipe\\orvane-test-" + std::to_string(::GetCurrentProcessId());
    // The name exists only while a server handle is open, so `server` is closed after the loop.
    const HANDLE server =
        ::CreateNamedPipeW(Wide(pipe).c_str(), PIPE_ACCESS_INBOUND, 0, 4, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    struct Case {
        std::string name;
        const char* no_source;  // why it is no source file; nullptr: it is one
        const char* no_folder;  // why it is no folder; nullptr: it is one
    };
    // The nullptr in the last column of the pipe's row claims nothing: the loop skips that check.
    const Case cases[] = {
        {dir / "in.s12", nullptr, "is not a folder"},
        {dir / "folder", "is a folder", nullptr},
        {dir / "folder\\", "is a folder", nullptr},
        {dir / "none", "no such file", "no such folder"},
        {dir / "none\\in.s12", "no such file", "no such folder"},
        {FolderPart(dir / "in.s12"), "is a folder", nullptr},
        {"", "no such file", "no such folder"},
        {"NUL", "is the device NUL", "is not a folder"},
        {pipe, "is a pipe", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<IoError> no_source = files.WhyNoSourceFile(c.name);
        // Asserted both ways before the texts are compared, so Reason is read only when there is
        // an error and the expected text is not nullptr.
        ASSERT_EQ(no_source.has_value(), c.no_source != nullptr) << c.name;
        if (no_source) {
            EXPECT_EQ(no_source->Reason(), c.no_source) << c.name;
        }
        if (c.name == pipe) continue;  // what a pipe is as a folder is the system's affair
        const std::optional<IoError> no_folder = files.WhyNoFolder(c.name);
        ASSERT_EQ(no_folder.has_value(), c.no_folder != nullptr) << c.name;
        if (no_folder) {
            EXPECT_EQ(no_folder->Reason(), c.no_folder) << c.name;
        }
    }
    ::CloseHandle(server);
}

// Only disk files are opened as sources; a device is known by its name, never opened.
TEST_F(Win32FileLayerTest, DevicesAreNoSources) {
    // A device name keeps its meaning inside a folder and with an extension: "com1.s12" in the
    // test folder is COM1, not a file.
    for (const std::string& name :
         {std::string("NUL"), dir / "com1.s12", std::string("\\\\.\\COM1")}) {
        const IoError error = ErrorOf([&] { files.OpenBlockFile(name, 2048); });
        EXPECT_EQ(error.Operation(), "open") << name;
        EXPECT_EQ(error.Reason(), name == "NUL" ? "is the device NUL" : "is the device COM1")
            << name;
        ASSERT_TRUE(files.WhyNoSourceFile(name).has_value()) << name;
        EXPECT_EQ(files.WhyNoSourceFile(name)->Reason(), error.Reason()) << name;
    }
}

// An existing file is known by its volume and file ID under every name that opens it; a name
// of no file yet by its folder's identity and its own name as Windows compares names.
TEST_F(Win32FileLayerTest, TargetsAreComparedAsTheSystemOpensNames) {
    WriteFile(dir / "in.s12", "x");
    WriteFile(dir / "other.s12", "y");
    std::filesystem::create_directory(dir / "sub");
    ASSERT_TRUE(
        ::CreateHardLinkW(Wide(dir / "hard.s12").c_str(), Wide(dir / "in.s12").c_str(), nullptr));
    // An existing file gives an identity and no folder, a new name the reverse; a name in a
    // missing folder gives neither.
    const NameTarget in = files.TargetOf(dir / "in.s12");
    ASSERT_TRUE(in.identity.has_value());
    EXPECT_FALSE(in.folder.has_value());
    EXPECT_EQ(in.final_name.substr(in.final_name.size() - 7), "\\in.s12") << in.final_name;
    // Windows drops dots and spaces at the end of a name, so "in.s12. " opens in.s12.
    for (const std::string& name : {dir / "IN.S12", dir / "hard.s12", dir / "sub\\..\\in.s12",
                                    dir / ".\\In.S12", dir / "in.s12. "}) {
        EXPECT_EQ(files.TargetOf(name).identity, in.identity) << name;
    }
    EXPECT_NE(files.TargetOf(dir / "other.s12").identity, in.identity);

    const NameTarget fresh = files.TargetOf(dir / "new.txt");
    EXPECT_FALSE(fresh.identity.has_value());
    ASSERT_TRUE(fresh.folder.has_value());
    EXPECT_EQ(fresh.leaf, "NEW.TXT");
    // A folder named as a target has an identity of its own, the same value that names inside it
    // carry as `folder`.
    EXPECT_EQ(fresh.folder, files.TargetOf(dir.Path()).identity);
    for (const std::string& name :
         {dir / "NEW.TXT", dir / "New.Txt.", dir / "new.txt .. ", dir / "sub\\..\\new.TXT"}) {
        const NameTarget same = files.TargetOf(name);
        EXPECT_FALSE(same.identity.has_value()) << name;
        EXPECT_EQ(same.folder, fresh.folder) << name;
        EXPECT_EQ(same.leaf, "NEW.TXT") << name;
    }
    // The leaf is the same here; only the folder tells the two targets apart, so both parts have
    // to be compared.
    const NameTarget beside = files.TargetOf(dir / "sub\\new.txt");
    EXPECT_NE(beside.folder, fresh.folder);
    // Upper case must reach beyond ASCII, or two spellings of one name would count as different
    // files.
    EXPECT_EQ(files.TargetOf(dir / "Ünïcode.txt").leaf, "ÜNÏCODE.TXT");
    EXPECT_FALSE(files.TargetOf(dir / "missing\\new.txt").folder.has_value());
}

// Devices are no destinations, known by their names in any folder, case and extension, and
// never opened; NUL discards what is written in it. Data streams of files are refused too.
TEST_F(Win32FileLayerTest, DevicesAndDataStreamsAreNoDestinationsButNulDiscards) {
    WriteFile(dir / "in.s12", std::string(2048, '\xF1'));
    WriteFile(dir / "a.txt", "kept");
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    struct Case {
        std::string name;
        const char* reason;
    };
    // Device names are refused even where the folder is missing. "a.txt::$DATA" is another name
    // for the main content of a.txt, so writing to it would overwrite "kept".
    const Case refused[] = {
        {"COM1", "is the device COM1"},
        {dir / "com1.txt", "is the device COM1"},
        {dir / "missing\\Aux.txt", "is the device AUX"},
        {"con", "is the device CON"},
        {dir / "prn.log. ", "is the device PRN"},
        {dir / "lpt9", "is the device LPT9"},
        {"CONOUT$", "is the device CONOUT$"},
        {"\\\\.\\COM3", "is the device COM3"},
        {dir / "a.txt:stream", "names a data stream of a file, not a file"},
        {dir / "a.txt::$DATA", "names a data stream of a file, not a file"},
        {dir / "new.txt:stream", "names a data stream of a file, not a file"},
    };
    for (const Case& c : refused) {
        const NameTarget target = files.TargetOf(c.name);
        // An empty `not_a_destination` means no objection; otherwise it is the same text that
        // CreateTextFile gives as its reason.
        EXPECT_EQ(target.not_a_destination, c.reason) << c.name;
        EXPECT_FALSE(target.null_device) << c.name;
        EXPECT_FALSE(target.identity.has_value()) << c.name;
        const IoError error = ErrorOf([&] { files.CreateTextFile(c.name, *source); });
        EXPECT_EQ(error.Operation(), "create") << c.name;
        EXPECT_EQ(error.Reason(), c.reason) << c.name;
    }
    for (const std::string& name : {std::string("NUL"), std::string("nul.txt"), dir / "Nul.txt",
                                    dir / "missing\\NUL", std::string("\\\\.\\nul")}) {
        const NameTarget target = files.TargetOf(name);
        EXPECT_TRUE(target.null_device) << name;
        EXPECT_EQ(target.not_a_destination, "") << name;
        auto out = files.CreateTextFile(name, *source);
        out->WriteLine("discarded");
        EXPECT_NO_THROW(out->Close()) << name;
    }
    EXPECT_EQ(ReadFile(dir / "a.txt"), "kept");
    // The listing shows that no name above, refused or discarded, left a file such as com1.txt,
    // new.txt or Nul.txt.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, (std::vector<std::string>{"a.txt", "in.s12"}));
}

// The system's full-path rules and the text rules of AbsoluteName agree on every form of name.
TEST_F(Win32FileLayerTest, FullPathIsTheSystemsAndAgreesWithAbsoluteName) {
    wchar_t current[MAX_PATH];
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, current), 0u);
    const std::string cwd = Utf8FromWide(current);
    const std::string drive = cwd.substr(0, 2);  // "C:"
    // Differs from the current drive even when that is Y:. Names built on it have a root after the
    // colon, so they do not depend on a current folder of that drive.
    const std::string other_drive = drive[0] == 'Y' ? "X:" : "Y:";
    // Among the forms, `drive` + "A.s12" has no backslash and is relative: with C:\W as current
    // folder, C:A.s12 becomes C:\W\A.s12. Too many ".." stop at the root, which for a network name
    // is \\SRV\SHARE.
    const std::string names[] = {
        "A0001.s12",
        ".\\IN\\A0001.s12",
        "..\\IN.V2\\A0001",
        "..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\A.s12",
        "\\IN\\A.s12",
        drive + "A.s12",
        other_drive + "\\IN\\.\\X\\..\\A.s12",
        other_drive + "/IN/A.s12",
        "\\\\SRV\\SHARE\\IN\\..\\A.s12",
        "\\\\SRV\\SHARE\\..\\..\\A.s12",
        "\\\\SRV",
        "\\\\SRV\\",
        "\\\\SRV\\SHARE",
        "..",
        "IN\\",
        "IN\\.",
        "IN\\..\\",
        drive + "\\IN\\\\A.s12",
    };
    for (const std::string& name : names) {
        // The expected text is computed, not written out, because it depends on the folder the
        // test runs in.
        EXPECT_EQ(files.FullPath(name), AbsoluteName(name, cwd, PathSyntax::kWindows)) << name;
    }
    // An empty name stays empty; it does not turn into the current folder.
    EXPECT_EQ(files.FullPath(""), "");
}

// A destination replaced at commit: one that the user may not write (read-only) or that has a
// second hard link is refused, as is one that a run holds in place; the unfinished file of a
// killed run is taken over, one that a live run holds refused; the replaced file keeps its
// attributes.
TEST_F(Win32FileLayerTest, AReplacedDestinationIsHeldAndKeepsWhatItWas) {
    const std::string name = dir / "out.csv";
    const std::string unfinished = dir / "out.csv.orvane-unfinished";
    const auto replace = [&] {
        return files.CreateDestination(name, DestinationKind::kReplaceAtCommit, {});
    };
    WriteFile(name, "old");
    ASSERT_TRUE(::SetFileAttributesW(Wide(name).c_str(), FILE_ATTRIBUTE_READONLY));
    // Wine run by root lets root write a read-only file, as the file system beneath it does.
    if (!OtherOpen(name, GENERIC_WRITE, kShareAll).Opened()) {
        EXPECT_EQ(ErrorOf([&] { replace(); }).code(), Win32Code(ERROR_ACCESS_DENIED));
    }
    ASSERT_TRUE(::SetFileAttributesW(Wide(name).c_str(), FILE_ATTRIBUTE_HIDDEN));
    if (::CreateHardLinkW(Wide(dir / "other.csv").c_str(), Wide(name).c_str(), nullptr)) {
        EXPECT_EQ(ErrorOf([&] { replace(); }).Reason(),
                  "has 2 hard links; replacing it would leave the others with the old content");
        ASSERT_TRUE(::DeleteFileW(Wide(dir / "other.csv").c_str()));
    }
    WriteFile(dir / "in.s12", "");
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    {
        auto in_place = files.CreateTextFile(name, *source);
        EXPECT_EQ(ErrorOf([&] { replace(); }).code(), Win32Code(ERROR_SHARING_VIOLATION));
    }
    WriteFile(name, "old");
    WriteFile(unfinished, "killed");
    {
        auto out = replace();
        EXPECT_EQ(ErrorOf([&] { files.CreateTextFile(name, *source); }).code(),
                  Win32Code(ERROR_SHARING_VIOLATION));
        EXPECT_EQ(ErrorOf([&] { replace(); }).code(), Win32Code(ERROR_SHARING_VIOLATION));
        out->WriteText("new");
        out->Close();
    }
    EXPECT_EQ(ReadFile(name), "new");
    EXPECT_NE(::GetFileAttributesW(Wide(name).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Wide(unfinished))));
    // A new destination: its unfinished file holds it against a run in place.
    ASSERT_TRUE(::SetFileAttributesW(Wide(name).c_str(), FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(::DeleteFileW(Wide(name).c_str()));
    {
        auto out = replace();
        EXPECT_EQ(ErrorOf([&] { files.CreateTextFile(name, *source); }).code(),
                  Win32Code(ERROR_SHARING_VIOLATION));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Wide(name))));
        out->WriteText("made");
        out->Close();
    }
    EXPECT_EQ(ReadFile(name), "made");
}

}  // namespace

#endif  // _WIN32
