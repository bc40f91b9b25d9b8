// The file layer of a conversion in its form: everything as the layer it wraps, except that each
// destination it creates has the form's writer in front of it (WrapDestination), with the facts
// that `facts_of` gives for the run's source (the one opened last through this layer, which the
// run closes only after its destination).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/console/output_forms.h"
#include "shell/run/forwarding_file_layer.h"

namespace s12conv {

class FormFileLayer final : public ForwardingFileLayer {
public:
    // `facts_of` is given the run's source (null when none was opened); the facts' `shown` is
    // set by the layer from the destination's name.
    using FactsOf = std::function<OutputFacts(const BlockFile* source)>;

    FormFileLayer(FileLayer& files, const OutputForm& form, FactsOf facts_of)
        : ForwardingFileLayer(files), form_(form), facts_of_(std::move(facts_of)) {}

    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override;
    std::unique_ptr<TextFile> CreateDestination(const std::string& name, DestinationKind kind,
                                                const std::vector<FileIdentity>& sources) override;

private:
    const OutputForm& form_;
    FactsOf facts_of_;
    const BlockFile* source_ = nullptr;
};

}  // namespace s12conv
