// The program's UTF-8 names as paths of the standard library's file functions: on Windows a
// narrow name would be read in the ANSI code page, so it is made wide first.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The path of the UTF-8 name `name`; none when it is not UTF-8 (Windows only).
std::optional<std::filesystem::path> PathOfUtf8(const std::string& name);

// The UTF-8 name of a path.
std::string Utf8OfPath(const std::filesystem::path& path);
