// A destination that takes CSV lines (RFC 4180, UTF-8, as the CSV converters and answers write
// them) and makes of them an Office Open XML workbook, streamed into the destination it wraps
// as the rows come: first a "Summary" sheet (what the summary line says, learnt at Close), then
// the data sheets. On every data sheet the CSV's header in capitals, bold and frozen, with a
// filter and repeated on every printed page (landscape A4, as wide as the page); each further
// line a row, its cells as WorkbookColumns says (counts as numbers, times and durations as
// numbers shown hh:mm:ss with a seconds column after each duration, everything else text that
// holds the field exactly: leading zeros, "2E25"). Each column as wide as its widest cell can
// be. A sheet holds at most `rows_per_sheet` rows after its header; further rows go on a next
// sheet, "NAME (2)", ... The rows are made into XML and compressed in pieces on the process's
// PieceWorkers while the run goes on, and written in order; Close writes the rest of the
// package.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/summary_item.h"
#include "shell/run/file_layer.h"
#include "shell/workbook/workbook_columns.h"
#include "shell/workbook/workbook_parts.h"
#include "shell/workbook/zip_container.h"

class PieceWorkers;
class SheetXml;

// The most rows after the header on one sheet: a spreadsheet's 1,048,576 rows less the header.
inline constexpr std::uint32_t kMaxRowsPerSheet = 1048575;

struct WorkbookSetup {
    std::string sheet_name;  // the first data sheet's (SheetNameOf)
    WorkbookColumns columns;
    std::uint32_t rows_per_sheet = kMaxRowsPerSheet;
    // What the summary sheet lists, asked at Close with the rows written below the headers.
    // None: the count of the rows alone.
    std::function<std::vector<SummaryItem>(std::uint64_t rows)> summary;
};

class WorkbookTextFile final : public TextFile {
public:
    // `dest` is the destination, already created, that `dest_name` names in messages; the
    // pieces are made on `workers` (the process's when none is given).
    WorkbookTextFile(std::unique_ptr<TextFile> dest, std::string dest_name, WorkbookSetup setup,
                     PieceWorkers* workers = nullptr);
    // Without Close: the pieces not begun are dropped and the destination released as it is.
    ~WorkbookTextFile() override;

    void WriteLine(std::string_view text) override;
    // Text without a line end: the start of a row that a later line or Close ends.
    void WriteText(std::string_view text) override { Take(text); }
    void WriteLines(std::string_view lines) override { Take(lines); }
    void WriteThrough(std::string_view lines) override { Take(lines); }
    // Writes what is left of the workbook and closes the destination; a failure of a piece or
    // of the destination throws (IoError from the destination).
    void Close() override;
    void WatchStop(const StopRequest* stop) override { dest_->WatchStop(stop); }

private:
    struct Piece;
    struct Shared;

    void Take(std::string_view text);
    void Line(std::string_view line);  // with its line end, if it has one
    void BeginSheet();
    // Hands the rows gathered to the workers; `last` ends the sheet.
    void Submit(bool last);
    // Writes the pieces that are done, in order; waits for the first while more than
    // `most_waiting` are not written.
    void WriteDone(std::size_t most_waiting);

    std::unique_ptr<TextFile> dest_;
    std::string dest_name_;
    WorkbookSetup setup_;
    PieceWorkers& workers_;
    std::shared_ptr<Shared> shared_;
    ZipContainer zip_;
    std::shared_ptr<const SheetXml> xml_;  // made from the header line
    std::string pending_;                  // text of a line not ended yet
    std::string rows_;                     // whole lines gathered for the next piece
    bool sheet_begun_ = false;             // the current sheet has a piece
    std::vector<DataSheet> sheets_;
    std::uint64_t rows_written_ = 0;  // below the headers, on every sheet
    std::deque<std::shared_ptr<Piece>> queue_;
    std::uint32_t member_crc_ = 0;  // of the member being written
    std::uint64_t member_size_ = 0;
    bool closed_ = false;
};
