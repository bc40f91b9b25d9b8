#include "shell/console/source_check.h"

SourceCheck::SourceCheck(const ConverterType& type, bool quiet, FileLayer& files) : files_(files) {
    if (quiet || !type.check || type.check_bytes == 0) return;
    const ConverterType* checked = &type;
    layer_ = std::make_unique<FirstBytesLayer>(
        files, type.check_bytes, [this, checked](const std::uint8_t* data, std::size_t size) {
            warning_.store(checked->check(data, size));
        });
}
