// What a report's first page tells: the sources (name, size, blocks, records) as a table, and
// facts as lines of a name and a value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/page_flow.h"
#include "reports/text_table.h"

namespace reports {

// The sources of a report as it reads them: the blocks and the records of each, counted by
// the report and by its twin apart and added up.
class SourceList {
public:
    // `names` as messages show them; `block_size` of the type.
    SourceList(std::vector<std::string> names, std::size_t block_size);

    void Begin(std::size_t index);
    // One block of the current source, with `records` records that are no blank ones.
    void AddBlock(std::uint64_t records);
    void End(std::size_t index, std::uint64_t bytes_after_last_block);
    // The counts of a twin that read some of the blocks.
    void Add(const SourceList& twin);

    std::size_t Size() const { return sources_.size(); }
    // Bytes of source `index`: its whole blocks and what followed them.
    std::uint64_t Bytes(std::size_t index) const;
    std::uint64_t Records(std::size_t index) const { return sources_[index].records; }
    const std::string& Name(std::size_t index) const { return sources_[index].name; }

    // The table: "Источник", "Байт", "Блоков", and `records` as the last heading; and the part
    // it is in a plan, one band, so that the sources read from top to bottom.
    TextTable Table(const std::string& records) const;
    FlowPart Part(const TextTable& table) const;
    // Row `index` of that table.
    void AppendRow(const TextTable& table, std::size_t index, std::string& html) const;

private:
    struct Source {
        std::string name;
        std::uint64_t blocks = 0;
        std::uint64_t records = 0;
        std::uint64_t bytes_after_last_block = 0;
    };
    std::vector<Source> sources_;
    std::size_t block_size_;
    std::size_t current_ = 0;
};

struct Fact {
    std::string name;
    std::string value;
};

// A caption and its facts, one a line: a block.
FlowPart FactsPart(std::size_t facts);
void AppendFacts(std::string& html, const std::string& caption, const std::vector<Fact>& facts);

}  // namespace reports
