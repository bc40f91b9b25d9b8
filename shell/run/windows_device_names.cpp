#include "shell/run/windows_device_names.h"

#include <array>

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = Upper(c);
    return upper;
}

// "\\.\" or "\\?\" (either separator): the device namespace and names taken as they are.
bool HasDevicePrefix(std::string_view name) {
    return name.size() >= 4 && IsSeparator(name[0]) && IsSeparator(name[1]) &&
           (name[2] == '.' || name[2] == '?') && IsSeparator(name[3]);
}

bool HasDrive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' && Upper(name[0]) >= 'A' && Upper(name[0]) <= 'Z';
}

// The last part of a name: behind its last separator and any drive.
std::string_view LastPart(std::string_view name) {
    if (HasDrive(name)) name.remove_prefix(2);
    for (std::size_t i = name.size(); i > 0; --i) {
        if (IsSeparator(name[i - 1])) return name.substr(i);
    }
    return name;
}

// "COM1" from "com1", "COM¹" from "com¹": the reserved name `stem` is, or empty.
std::string ReservedName(std::string_view stem) {
    const std::string upper = Upper(stem);
    static constexpr std::array<const char*, 6> kPlain = {"CON", "PRN",    "AUX",
                                                          "NUL", "CONIN$", "CONOUT$"};
    for (const char* reserved : kPlain) {
        if (upper == reserved) return upper;
    }
    if (upper.size() < 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0)) {
        return {};
    }
    const std::string_view digit = std::string_view(upper).substr(3);
    if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') return upper;
    // ¹ ² ³ in UTF-8
    if (digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3") return upper;
    return {};
}

}  // namespace

std::string WindowsDeviceName(std::string_view name) {
    if (HasDevicePrefix(name)) {
        const std::string_view rest = name.substr(4);
        for (char c : rest) {
            if (IsSeparator(c)) return {};
        }
        return Upper(rest);
    }
    // A share's name (\\server\share\...) is never a device's.
    if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) return {};
    std::string_view stem = LastPart(name);
    // The extension and a stream go (and with them dots at the end), then spaces at the end.
    stem = stem.substr(0, stem.find_first_of(".:"));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    return ReservedName(stem);
}

bool NamesWindowsDataStream(std::string_view name) {
    if (HasDevicePrefix(name)) name.remove_prefix(4);
    return LastPart(name).find(':') != std::string_view::npos;
}
