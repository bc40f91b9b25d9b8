/*
 * Passes opening and creating on to the wrapped layer, remembering the source opened last without
 * owning it, so that a destination created afterwards is wrapped with facts drawn from that
 * source.
 */
#include "shell/console/form_file_layer.h"

namespace s12conv {

std::unique_ptr<BlockFile> FormFileLayer::OpenBlockFile(const std::string& name,
                                                        std::size_t block_size) {
    std::unique_ptr<BlockFile> source = Files().OpenBlockFile(name, block_size);
    source_ = source.get();
    return source;
}

std::unique_ptr<TextFile> FormFileLayer::CreateDestination(
    const std::string& name, DestinationKind kind, const std::vector<FileIdentity>& sources) {
    std::unique_ptr<TextFile> dest = Files().CreateDestination(name, kind, sources);
    // Without facts_of_ the facts are the defaults. The shown name is set afterwards, so it
    // replaces whatever facts_of_ put there.
    OutputFacts facts = facts_of_ ? facts_of_(source_) : OutputFacts{};
    facts.shown = ShownDestination(name);
    return WrapDestination(form_, std::move(dest), std::move(facts));
}

}  // namespace s12conv
