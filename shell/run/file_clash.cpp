#include "shell/run/file_clash.h"

#include <cstdint>
#include <map>
#include <tuple>

#include "shell/run/quoted_name.h"

namespace {

// Equal for two names of one file: the file's identity; for a name of no file yet, its folder
// and own name; when not even the folder is known, the name after its links.
using FileKey = std::tuple<int, std::uint64_t, std::uint64_t, std::string>;

FileKey KeyOf(const NameTarget& target) {
    if (target.identity) return {0, target.identity->volume, target.identity->file, {}};
    if (target.folder) return {1, target.folder->volume, target.folder->file, target.leaf};
    return {2, 0, 0, target.final_name};
}

bool IsStream(const std::string& name) {
    return name == "-";
}

}  // namespace

std::string WhyConversionsClash(FileLayer& files, const std::vector<PlannedConversion>& planned) {
    std::map<FileKey, std::size_t> sources;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        if (IsStream(planned[i].source)) continue;
        const NameTarget target = files.TargetOf(planned[i].source);
        if (target.identity) sources.emplace(KeyOf(target), i);
    }
    std::map<FileKey, std::size_t> dests;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const PlannedConversion& run = planned[i];
        if (IsStream(run.dest)) continue;
        const NameTarget target = files.TargetOf(run.dest);
        if (target.null_device) continue;  // discards: no file to destroy, however many write it
        const FileKey key = KeyOf(target);
        const std::string into =
            QuotedName(run.source) + " would be converted into " + QuotedName(run.dest);
        if (const auto source = sources.find(key); source != sources.end()) {
            if (source->second == i) return into + ", which is that source itself";
            return into + ", which is the source " + QuotedName(planned[source->second].source);
        }
        const auto [first, added] = dests.emplace(key, i);
        if (!added) {
            const PlannedConversion& other = planned[first->second];
            std::string both = QuotedName(other.source) + " and " + QuotedName(run.source) +
                               " would both be converted into " + QuotedName(run.dest);
            if (other.dest != run.dest) both += ", the same file as " + QuotedName(other.dest);
            return both;
        }
    }
    return {};
}
