// The CSV converter's rows on their way into a records table. The pipeline's converter wraps
// the type's CSV converter: on each converting thread it splits the rows of a chunk into their
// fields, with the typed values, into a batch of that thread's own; what it writes for the
// chunk is one line that names the batch, and the destination, in the order of the chunks,
// hands that batch to the engine's writer. So the rows are made ready on both converting
// threads, and the writer only takes them in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/block_converter.h"
#include "shell/run/file_layer.h"
#include "shell/store/charging_store.h"
#include "shell/store/store_engine.h"
#include "shell/store/store_schema.h"

class StoreRows {
public:
    StoreRows(RowWriter& writer, const RecordTableLayout& layout, std::int64_t file_id,
              TypedValues typed);
    ~StoreRows();
    StoreRows(const StoreRows&) = delete;
    StoreRows& operator=(const StoreRows&) = delete;

    // The converter that the pipeline drives, for `csv`'s rows; its twins take theirs alike.
    // Its opening lines check the CSV's header against the table's columns. Made before the
    // pipeline begins, as its twins are.
    std::unique_ptr<BlockConverter> ConverterFor(BlockConverter& csv);
    // Where the pipeline writes: each chunk's batch into the table, in order; Close ends the
    // table's rows.
    TextFile& Destination();
    // The rows written.
    std::uint64_t Rows() const;

private:
    class Converter;
    class BatchDestination;
    friend class Converter;

    // A batch of the writer's, known by its place in `batches_`.
    std::size_t AddBatch(std::unique_ptr<RowBatch> batch);

    RowWriter& writer_;
    const RecordTableLayout& layout_;
    std::int64_t file_id_;
    TypedValues typed_;
    // Added before the pipeline's threads begin, and read by them.
    std::vector<std::unique_ptr<RowBatch>> batches_;
    std::unique_ptr<BatchDestination> destination_;
};
