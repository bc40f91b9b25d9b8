#include "shell/files/win32_file_layer.h"

#if defined(_WIN32)

#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "shell/files/buffered_block_file.h"
#include "shell/files/buffered_text_file.h"
#include "shell/files/file_layers.h"
#include "shell/files/stop_signals.h"
#include "shell/files/win32_error.h"
#include "shell/files/win32_text.h"
#include "shell/run/file_names.h"
#include "shell/run/unfinished_name.h"
#include "shell/run/windows_device_names.h"

namespace {

// The error of the last failed Win32 call.
IoError LastError(const char* operation, const std::string& name) {
    return IoError(Win32Code(::GetLastError()), operation, name);
}

// The name as UTF-16; a name that is not UTF-8 fails like any other bad name.
std::wstring Wide(const std::string& name, const char* operation) {
    std::wstring wide;
    if (!WideFromUtf8(name, wide))
        throw IoError(Win32Code(ERROR_NO_UNICODE_TRANSLATION), operation, name);
    return wide;
}

// The failed check of a name: `missing` for a name that does not exist, the system's text for
// any other error.
IoError CheckFailed(DWORD error, const std::string& name, const char* missing) {
    const bool not_found = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return IoError(Win32Code(error), "", name, not_found ? missing : "");
}

// The attributes of a named file, or the error that tells why there are none.
struct AttributesOrError {
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    DWORD error = 0;
};

AttributesOrError Attributes(const std::string& name) {
    std::wstring wide;
    if (name.empty()) return {INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND};
    if (!WideFromUtf8(name, wide)) return {INVALID_FILE_ATTRIBUTES, ERROR_NO_UNICODE_TRANSLATION};
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    return {attributes, attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : 0};
}

// What an open file that is not a disk file is: a device such as NUL or COM1, or a pipe.
const char* KindOf(HANDLE handle) {
    switch (::GetFileType(handle)) {
        case FILE_TYPE_DISK:
            return nullptr;
        case FILE_TYPE_CHAR:
            return "is a character device";
        case FILE_TYPE_PIPE:
            return "is a pipe";
        default:
            return "is not a disk file";
    }
}

// What a name is by its text alone, so that it is never opened: sets `target`'s null_device for
// NUL and its not_a_destination for any other device and for a data stream of a file; true for
// all of these.
bool KnownByName(const std::string& name, NameTarget& target) {
    const std::string device = WindowsDeviceName(name);
    if (device == "NUL") {
        target.null_device = true;
    } else if (!device.empty()) {
        target.not_a_destination = "is the device " + device;
    } else if (NamesWindowsDataStream(name)) {
        target.not_a_destination = "names a data stream of a file, not a file";
    } else {
        return false;
    }
    return true;
}

// The error of a device refused by its name, before it is opened.
IoError DeviceByName(const char* operation, const std::string& name, const std::string& device) {
    return IoError(Win32Code(ERROR_INVALID_FUNCTION), operation, name, "is the device " + device);
}

// A named pipe's name ("\\.\pipe\x"): opening it would connect to the program that serves it.
bool IsPipeName(const std::string& name) {
    if (name.size() < 9) return false;
    std::string prefix = name.substr(0, 9);
    for (char& c : prefix) {
        if (c == '/') c = '\\';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return prefix == "\\\\.\\pipe\\" || prefix == "\\\\?\\pipe\\";
}

// Closes the handle when the file is released without Close.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return handle_; }
    HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    // Closes the handle; false when CloseHandle failed.
    bool Reset() {
        HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
        return handle == INVALID_HANDLE_VALUE || ::CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

class Win32BlockFile final : public BufferedBlockFile {
public:
    Win32BlockFile(HANDLE handle, std::string name, FileIdentity identity, std::size_t block_size,
                   std::size_t read_ahead)
        : BufferedBlockFile(std::move(name), identity, block_size, read_ahead,
                            Win32Code(ERROR_HANDLE_EOF)),
          handle_(handle) {}

    void Close() override {
        if (!handle_.Reset()) throw LastError("close", Name());
    }

private:
    std::uint64_t SizeInBytes() override {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(handle_.Get(), &size)) throw LastError("get the size of", Name());
        return static_cast<std::uint64_t>(size.QuadPart);
    }

    std::size_t ReadSome(std::uint8_t* to, std::size_t size) override {
        DWORD got = 0;
        if (!::ReadFile(handle_.Get(), to, static_cast<DWORD>(size), &got, nullptr)) {
            throw LastError("read", Name());
        }
        return got;
    }

    Handle handle_;
};

class Win32TextFile final : public BufferedTextFile {
public:
    Win32TextFile(HANDLE handle, std::string name)
        : BufferedTextFile(std::move(name)), handle_(handle) {}
    ~Win32TextFile() override { Release(); }

private:
    bool IsOpen() const override { return handle_.Get() != INVALID_HANDLE_VALUE; }

    // A disk file's data to the disk; NUL and pipes have none to flush.
    void FlushToDisk() override {
        if (::GetFileType(handle_.Get()) != FILE_TYPE_DISK) return;
        if (!::FlushFileBuffers(handle_.Get())) throw LastError("flush", Name());
    }

    void CloseFile() override {
        if (!handle_.Reset()) throw LastError("close", Name());
    }

    void WriteOut(const char* data, std::size_t size) override {
        while (size > 0) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
            DWORD done = 0;
            if (!::WriteFile(handle_.Get(), data, chunk, &done, nullptr)) {
                throw LastError("write", Name());
            }
            data += done;
            size -= done;
        }
    }

    Handle handle_;
};

// The volume and file index of an open file; false when the system cannot tell them.
bool IdentityOf(HANDLE handle, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return false;
    identity = {info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

// Opens a file or folder for no access at all, which reads, writes and waits for nothing.
HANDLE OpenForNoAccess(const std::wstring& name) {
    return ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The name the system gives an open file, links followed, without its "\\?\" prefix; empty
// when it cannot tell.
std::string FinalNameOf(HANDLE handle) {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            handle, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(length);
    }
    if (name.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        name = L"\\\\" + name.substr(8);
    } else if (name.rfind(L"\\\\?\\", 0) == 0) {
        name = name.substr(4);
    }
    return Utf8FromWide(name);
}

// Removes the file `path` when no handle holds it (a killed run's unfinished file): true when it
// is gone or was never there, false when a live run holds it.
bool RemoveUnheld(const std::wstring& path) {
    const HANDLE handle =
        ::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                      FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);  // removed as it is closed
        return true;
    }
    const DWORD error = ::GetLastError();
    return error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED;
}

// The unfinished file of a destination: its name (UnfinishedName) in the destination's folder.
std::string UnfinishedOf(const std::string& dest) {
    const std::string folder = FolderPart(dest, PathSyntax::kWindows);
    return folder + UnfinishedName(dest.substr(folder.size()));
}

IoError InUse(const std::string& name) {
    return IoError(Win32Code(ERROR_SHARING_VIOLATION), "create", name);
}

}  // namespace

NameTarget Win32FileLayer::TargetOf(const std::string& name) {
    NameTarget target;
    target.final_name = name;
    std::wstring wide;
    if (name.empty() || !WideFromUtf8(name, wide)) return target;
    if (KnownByName(name, target) || IsPipeName(name)) return target;
    const HANDLE handle = OpenForNoAccess(wide);
    if (handle != INVALID_HANDLE_VALUE) {
        FileIdentity identity;
        if (const char* kind = KindOf(handle)) {
            // A device that no rule on names knows ("\\.\GLOBALROOT\Device\...").
            if (::GetFileType(handle) == FILE_TYPE_CHAR) target.not_a_destination = kind;
        } else if (IdentityOf(handle, identity)) {
            target.identity = identity;
            const std::string final_name = FinalNameOf(handle);
            if (!final_name.empty()) target.final_name = final_name;
        }
        ::CloseHandle(handle);
        return target;
    }
    // No file by that name, or one that cannot be opened even for no access: known by its
    // folder and own name.
    std::string full;
    try {
        full = FullPath(name);
    } catch (const IoError&) {
        return target;
    }
    const std::string folder = FolderPart(full, PathSyntax::kWindows);
    std::wstring wide_folder;
    if (!folder.empty() && WideFromUtf8(folder, wide_folder)) {
        const HANDLE folder_handle = OpenForNoAccess(wide_folder);
        FileIdentity identity;
        if (folder_handle != INVALID_HANDLE_VALUE) {
            if (IdentityOf(folder_handle, identity)) target.folder = identity;
            ::CloseHandle(folder_handle);
        }
    }
    // Names are compared as the system compares them: without regard to case, and without the
    // dots and spaces at their end, which it drops.
    std::wstring leaf;
    WideFromUtf8(full.substr(folder.size()), leaf);
    while (!leaf.empty() && (leaf.back() == L'.' || leaf.back() == L' ')) leaf.pop_back();
    if (!leaf.empty()) ::CharUpperBuffW(leaf.data(), static_cast<DWORD>(leaf.size()));
    target.leaf = Utf8FromWide(leaf);
    return target;
}

std::optional<IoError> Win32FileLayer::WhyNoSourceFile(const std::string& name) {
    const AttributesOrError found = Attributes(name);
    if (found.error == ERROR_FILE_NOT_FOUND || found.error == ERROR_PATH_NOT_FOUND ||
        found.error == ERROR_NO_UNICODE_TRANSLATION) {
        return CheckFailed(found.error, name, "no such file");
    }
    if (found.attributes != INVALID_FILE_ATTRIBUTES &&
        (found.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return IoError(Win32Code(ERROR_DIRECTORY), "", name, "is a folder");
    }
    // Devices (NUL, COM1, ...) have the attributes of a file: the reserved names are known
    // without an open, which may act on the device. Pipes have no attributes: only an open tells
    // what they are. Opened for no access at all, which reads or writes nothing and waits for
    // nothing.
    if (const std::string device = WindowsDeviceName(name); !device.empty()) {
        return DeviceByName("", name, device);
    }
    const HANDLE handle =
        ::CreateFileW(Wide(name, "open").c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return CheckFailed(found.attributes == INVALID_FILE_ATTRIBUTES ? found.error : error, name,
                           "no such file");
    }
    const char* kind = KindOf(handle);
    ::CloseHandle(handle);
    if (kind != nullptr) return IoError(Win32Code(ERROR_INVALID_FUNCTION), "", name, kind);
    return std::nullopt;
}

std::optional<IoError> Win32FileLayer::WhyNoFolder(const std::string& name) {
    const AttributesOrError found = Attributes(name);
    if (found.attributes == INVALID_FILE_ATTRIBUTES) {
        return CheckFailed(found.error, name, "no such folder");
    }
    if ((found.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return IoError(Win32Code(ERROR_DIRECTORY), "", name, "is not a folder");
    }
    return std::nullopt;
}

bool Win32FileLayer::MayMakeFilesIn(const std::string& name) {
    std::wstring folder;
    if (WhyNoFolder(name) || !WideFromUtf8(name, folder)) return false;
    // A volume that takes no writes (a CD, a medium locked against writing).
    std::wstring root(MAX_PATH + 1, L'\0');
    DWORD volume_flags = 0;
    if (::GetVolumePathNameW(folder.c_str(), root.data(), static_cast<DWORD>(root.size())) &&
        ::GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, &volume_flags, nullptr,
                                0) &&
        (volume_flags & FILE_READ_ONLY_VOLUME) != 0) {
        return false;
    }
    // The folder's security against the program's own token, as the system checks it when a
    // file is made there; a folder whose security cannot be read counts as one that may be
    // written, and the run finds out.
    constexpr SECURITY_INFORMATION kParts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    ::GetFileSecurityW(folder.c_str(), kParts, nullptr, 0, &needed);
    if (needed == 0) return true;  // no security to check: a file system without it
    std::vector<BYTE> security(needed);
    if (!::GetFileSecurityW(folder.c_str(), kParts, security.data(), needed, &needed)) return true;
    HANDLE process_token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process_token)) {
        return true;
    }
    HANDLE token = nullptr;
    const BOOL duplicated = ::DuplicateToken(process_token, SecurityImpersonation, &token);
    ::CloseHandle(process_token);
    if (!duplicated) return true;
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                               FILE_ALL_ACCESS};
    PRIVILEGE_SET privileges{};
    DWORD privileges_size = sizeof(privileges);
    DWORD granted = 0;
    BOOL allowed = FALSE;
    const BOOL checked = ::AccessCheck(security.data(), token, FILE_ADD_FILE, &mapping, &privileges,
                                       &privileges_size, &granted, &allowed);
    ::CloseHandle(token);
    return !checked || allowed != FALSE;
}

std::string Win32FileLayer::FullPath(const std::string& name) {
    if (name.empty()) return {};
    const std::wstring wide = Wide(name, "find the full path of");
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) throw LastError("find the full path of", name);
        if (length < full.size()) {  // the length without the closing null
            full.resize(length);
            return Utf8FromWide(full);
        }
        full.resize(length);  // the size needed, the closing null included
    }
}

std::unique_ptr<BlockFile> Win32FileLayer::OpenBlockFile(const std::string& name,
                                                         std::size_t block_size) {
    if (const std::string device = WindowsDeviceName(name); !device.empty()) {
        throw DeviceByName("open", name, device);
    }
    const std::wstring wide = Wide(name, "open");
    const bool ahead = read_ahead_ >= 2 * block_size;
    HANDLE handle = ::CreateFileW(
        wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        ahead ? FILE_FLAG_SEQUENTIAL_SCAN : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw LastError("open", name);
    if (const char* kind = KindOf(handle)) {
        ::CloseHandle(handle);
        throw IoError(Win32Code(ERROR_INVALID_FUNCTION), "open", name, kind);
    }
    FileIdentity identity;
    if (!IdentityOf(handle, identity)) {
        const IoError error = LastError("open", name);
        ::CloseHandle(handle);
        throw error;
    }
    return std::make_unique<Win32BlockFile>(handle, name, identity, block_size, read_ahead_);
}

std::unique_ptr<TextFile> Win32FileLayer::CreateInPlace(const std::string& name,
                                                        const std::vector<FileIdentity>& sources) {
    // A device other than NUL, and a data stream, are refused by their names, unopened; NUL
    // under any name is the one null device, in whatever folder it seems to be.
    NameTarget by_name;
    if (KnownByName(name, by_name) && !by_name.null_device) {
        throw IoError(Win32Code(ERROR_INVALID_FUNCTION), "create", name, by_name.not_a_destination);
    }
    const std::wstring wide = by_name.null_device ? L"\\\\.\\NUL" : Wide(name, "create");
    // Opened without cutting, so that the source can be recognised before anything is lost.
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw LastError("create", name);
    const bool made = ::GetLastError() != ERROR_ALREADY_EXISTS;
    auto file = std::make_unique<Win32TextFile>(handle, name);
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        // NUL discards, a pipe is written; any other device is none of the run's.
        if (::GetFileType(handle) == FILE_TYPE_CHAR && !by_name.null_device) {
            throw IoError(Win32Code(ERROR_INVALID_FUNCTION), "create", name, KindOf(handle));
        }
        return file;
    }

    FileIdentity dest;
    if (!IdentityOf(handle, dest)) throw LastError("create", name);
    if (std::find(sources.begin(), sources.end(), dest) != sources.end()) {
        throw IoError(Win32Code(ERROR_SHARING_VIOLATION), "create", name,
                      "it is the source file itself");
    }
    // Not while a run writes a replacement of it; a killed run's unfinished file goes.
    std::wstring unfinished;
    if (WideFromUtf8(UnfinishedOf(FullPath(name)), unfinished) && !RemoveUnheld(unfinished)) {
        file.reset();
        if (made) ::DeleteFileW(wide.c_str());
        throw InUse(name);
    }
    if (!::SetEndOfFile(handle)) throw LastError("create", name);
    return file;
}

namespace {

class Win32Replacement final : public Replacement {
public:
    // `held`, when valid, holds the destination that is replaced, which exists.
    Win32Replacement(std::string name, std::wstring dest, std::wstring path, HANDLE file,
                     HANDLE held)
        : name_(std::move(name)),
          dest_(std::move(dest)),
          path_(std::move(path)),
          held_(held),
          removed_on_signal_(Utf8FromWide(path_)),
          text_(std::make_unique<Win32TextFile>(file, name_)) {}
    ~Win32Replacement() override {
        text_.reset();
        if (!renamed_) ::DeleteFileW(path_.c_str());
    }

    TextFile& Text() override { return *text_; }

    void Rename() override {
        text_.reset();  // closed by now: its handle is released
        const bool existed = held_.Get() != INVALID_HANDLE_VALUE;
        held_.Reset();
        // An existing destination keeps its attributes and security (ReplaceFileW); a new one
        // is the new file moved, written through to the disk. A destination made since by
        // another program is not replaced.
        const bool done =
            existed ? ::ReplaceFileW(dest_.c_str(), path_.c_str(), nullptr,
                                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                    : ::MoveFileExW(path_.c_str(), dest_.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        if (!done) throw LastError("replace", name_);
        renamed_ = true;
    }

    // The rename was written through (MoveFileExW), or flushed with the volume's own order; a
    // folder cannot be flushed on its own without administrator rights.
    void FlushFolder() override {}

private:
    std::string name_;
    std::wstring dest_;
    std::wstring path_;
    Handle held_;
    bool renamed_ = false;
    RemovedOnSecondSignal removed_on_signal_;
    std::unique_ptr<Win32TextFile> text_;
};

}  // namespace

std::unique_ptr<Replacement> Win32FileLayer::CreateReplacement(
    const std::string& name, const std::vector<FileIdentity>& sources) {
    NameTarget by_name;
    if (KnownByName(name, by_name)) {
        if (by_name.null_device) return nullptr;  // NUL discards: written in place
        throw IoError(Win32Code(ERROR_INVALID_FUNCTION), "create", name, by_name.not_a_destination);
    }
    if (IsPipeName(name)) return nullptr;
    // A link is followed: the file it leads to is replaced.
    const NameTarget target = TargetOf(name);
    const std::string dest = target.identity ? target.final_name : FullPath(name);
    const std::wstring wide_dest = Wide(dest, "create");
    // Held for writing, as a conversion holds it, with deleting shared so that it can be
    // replaced: a file that the user may not write, or that another run holds, is refused as it
    // is then.
    Handle held(::CreateFileW(wide_dest.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The attributes that the new file takes over (ReplaceFileW keeps more where it can).
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (held.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) throw IoError(Win32Code(error), "create", name);
    } else {
        if (::GetFileType(held.Get()) != FILE_TYPE_DISK) return nullptr;
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(held.Get(), &info)) throw LastError("create", name);
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            throw IoError(Win32Code(ERROR_DIRECTORY), "create", name, "is a folder");
        }
        const FileIdentity identity{
            info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
        if (std::find(sources.begin(), sources.end(), identity) != sources.end()) {
            throw IoError(Win32Code(ERROR_SHARING_VIOLATION), "create", name,
                          "it is the source file itself");
        }
        constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if ((info.dwFileAttributes & kKept) != 0) attributes = info.dwFileAttributes & kKept;
        if (info.nNumberOfLinks > 1) {
            throw IoError(Win32Code(ERROR_TOO_MANY_LINKS), "create", name,
                          "has " + std::to_string(info.nNumberOfLinks) +
                              " hard links; replacing it would leave the others with the old "
                              "content");
        }
    }
    // The new file, open without sharing writing as long as it is written (a second run onto the
    // destination finds it held), with deleting shared so that a second stop signal can remove
    // it; a killed run's is removed first.
    const std::wstring path = Wide(UnfinishedOf(dest), "create");
    for (int tries = 0;; ++tries) {
        const HANDLE file =
            ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                          CREATE_NEW, attributes, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return std::make_unique<Win32Replacement>(name, wide_dest, path, file, held.Release());
        }
        const DWORD error = ::GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || tries == 100) {
            throw IoError(Win32Code(error), "create", name);
        }
        if (!RemoveUnheld(path)) throw InUse(name);
    }
}

FileLayer& HostFileLayer() {
    static Win32FileLayer layer(kSourceReadAhead);
    return layer;
}

#endif  // _WIN32
