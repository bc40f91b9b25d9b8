#include "shell/run/unfinished_name.h"

namespace {

constexpr std::string_view kMark = ".orvane-unfinished";

}  // namespace

std::string UnfinishedName(std::string_view leaf) {
    constexpr std::size_t kRoom = kMaxOwnName - kMark.size();
    if (leaf.size() > kRoom) {
        // Cut before a byte that continues a UTF-8 character.
        std::size_t end = kRoom;
        while (end > 0 && (static_cast<unsigned char>(leaf[end]) & 0xC0) == 0x80) --end;
        leaf = leaf.substr(0, end);
    }
    std::string name(leaf);
    name += kMark;
    return name;
}
