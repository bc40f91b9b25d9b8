#include "shell/run/destination_rules.h"

#include <cerrno>
#include <cstdint>
#include <map>
#include <tuple>

#include "shell/run/file_names.h"
#include "shell/run/quoted_name.h"

namespace {

// Equal for two names of one file: the file's identity; for a name of no file yet, its folder
// and own name; when not even the folder is known, the name after its links.
using FileKey = std::tuple<int, std::uint64_t, std::uint64_t, std::string>;

FileKey KeyOf(const FileIdentity& identity) {
    return {0, identity.volume, identity.file, {}};
}

FileKey KeyOf(const NameTarget& target) {
    if (target.identity) return KeyOf(*target.identity);
    if (target.folder) return {1, target.folder->volume, target.folder->file, target.leaf};
    return {2, 0, 0, target.final_name};
}

// A name as messages show it: a stream by its name, a file quoted where it must be.
std::string Shown(FileLayer& files, const std::string& name, bool as_source) {
    if (const std::optional<StreamTarget> stream = files.StreamOf(name, as_source)) {
        return stream->name;
    }
    return QuotedName(name);
}

// Where a source is: its output and its place among that output's sources.
struct SourcePlace {
    std::size_t output;
    std::size_t source;
};

}  // namespace

std::optional<Refusal> WhyOutputsRefused(FileLayer& files,
                                         const std::vector<PlannedOutput>& outputs) {
    for (const PlannedOutput& output : outputs) {
        std::vector<std::pair<const std::string*, bool>> names;
        for (const std::string& source : output.sources) names.emplace_back(&source, true);
        names.emplace_back(&output.dest, false);
        for (const auto& [name, as_source] : names) {
            const std::optional<StreamTarget> stream = files.StreamOf(*name, as_source);
            if (stream && stream->closed) return Refusal{false, stream->name + " is closed"};
        }
    }
    // Every file a source is, by key; the first place it was given.
    std::map<FileKey, SourcePlace> sources;
    std::optional<Refusal> given_twice;
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        std::map<FileKey, std::size_t> own;
        for (std::size_t s = 0; s < outputs[o].sources.size(); ++s) {
            const std::string& name = outputs[o].sources[s];
            std::optional<FileIdentity> identity;
            if (const std::optional<StreamTarget> stream = files.StreamOf(name, true)) {
                identity = stream->identity;
            } else {
                identity = files.TargetOf(name).identity;
            }
            if (!identity) continue;  // opens no file: its run says so
            const FileKey key = KeyOf(*identity);
            sources.emplace(key, SourcePlace{o, s});
            const auto [first, added] = own.emplace(key, s);
            if (!added && !given_twice) {
                given_twice = Refusal{true, Shown(files, outputs[o].sources[first->second], true) +
                                                " and " + Shown(files, name, true) +
                                                " are one file: a source may be given only once"};
            }
        }
    }
    std::map<FileKey, std::size_t> dests;
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        const PlannedOutput& output = outputs[o];
        std::optional<FileKey> key;
        if (const std::optional<StreamTarget> stream = files.StreamOf(output.dest, false)) {
            if (stream->identity) key = KeyOf(*stream->identity);
        } else {
            const NameTarget target = files.TargetOf(output.dest);
            // The null device discards: no file to destroy, however many write into it.
            if (!target.null_device) key = KeyOf(target);
        }
        if (!key || output.sources.empty()) continue;
        const std::string first = Shown(files, output.sources.front(), true);
        const std::string into =
            first + " would be converted into " + Shown(files, output.dest, false);
        if (const auto source = sources.find(*key); source != sources.end()) {
            const SourcePlace place = source->second;
            const std::string& name = outputs[place.output].sources[place.source];
            if (files.StreamOf(name, true)) {
                return Refusal{true, into + ", which is the file on " + Shown(files, name, true)};
            }
            if (place.output == o && place.source == 0) {
                return Refusal{true, into + ", which is that source itself"};
            }
            return Refusal{true, into + ", which is the source " + QuotedName(name)};
        }
        const auto [other, added] = dests.emplace(*key, o);
        if (!added) {
            const PlannedOutput& earlier = outputs[other->second];
            std::string both = Shown(files, earlier.sources.front(), true) + " and " + first +
                               " would both be converted into " + Shown(files, output.dest, false);
            if (earlier.dest != output.dest) {
                both += ", the same file as " + Shown(files, earlier.dest, false);
            }
            return Refusal{true, both};
        }
    }
    return given_twice;
}

std::optional<IoError> WhyNotADestination(const std::string& dest, const NameTarget& target) {
    if (target.not_a_destination.empty()) return std::nullopt;
    return IoError(ErrnoCode(EINVAL), "create", dest, target.not_a_destination);
}

std::optional<IoError> WhyNameRefused(const std::string& dest, const NameTarget& target,
                                      bool refuse_control_characters) {
    if (HasChargingFileExtension(dest)) {
        return IoError(ErrnoCode(EINVAL), "create", dest, "has the extension of a charging file");
    }
    // A link is followed by the system: the file it leads to counts.
    if (HasChargingFileExtension(target.final_name)) {
        return IoError(ErrnoCode(EINVAL), "create", dest,
                       "leads to the charging file " + QuotedName(target.final_name));
    }
    if (refuse_control_characters && HasControlCharacter(dest)) {
        return IoError(ErrnoCode(EINVAL), "create", dest, "holds a control character");
    }
    return std::nullopt;
}
