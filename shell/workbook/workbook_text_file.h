// A destination that takes CSV lines (RFC 4180, UTF-8, as the CSV converters and answers write
// them) and makes of them an Office Open XML workbook: the first line the header, bold and
// frozen, on every sheet; each further line a row. In the number columns a field that is a
// whole number of at most 15 digits is a number cell; every other field a text cell that holds
// the field exactly (leading zeros, "2E25"). Each column is as wide as its widest text. A sheet
// holds at most `rows_per_sheet` rows after its header; further rows go on a next sheet,
// "NAME (2)", ... The workbook is written with libxlsxwriter in its constant-memory mode into
// a temporary folder of its own and copied into the destination at Close, so that the
// destination holds a whole workbook or a failure is reported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/run/file_layer.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
class TemporaryFolder;

// The most rows after the header on one sheet: a spreadsheet's 1,048,576 rows less the header.
inline constexpr std::uint32_t kMaxRowsPerSheet = 1048575;

struct WorkbookSetup {
    std::string sheet_name;                   // the first sheet's (SheetNameOf)
    std::vector<std::size_t> number_columns;  // counted from 0
    std::uint32_t rows_per_sheet = kMaxRowsPerSheet;
};

class WorkbookTextFile final : public TextFile {
public:
    // `dest` is the destination, already created, that `dest_name` names in messages. Throws
    // IoError when the temporary folder or the workbook cannot be made.
    WorkbookTextFile(std::unique_ptr<TextFile> dest, std::string dest_name, WorkbookSetup setup);
    // The same with the destination given later (SetDestination, before Close), so that a
    // workbook that cannot be made leaves the destination untouched.
    WorkbookTextFile(std::string dest_name, WorkbookSetup setup);
    void SetDestination(std::unique_ptr<TextFile> dest) { dest_ = std::move(dest); }
    // Without Close: the workbook is dropped and the destination released as it is.
    ~WorkbookTextFile() override;

    void WriteLine(std::string_view text) override;
    // Text without a line end: the start of a row that a later line or Close ends.
    void WriteText(std::string_view text) override;
    // Closes the workbook, copies it into the destination and closes that; any failure of
    // libxlsxwriter, of the temporary files or of the destination throws IoError.
    void Close() override;
    void WatchStop(const StopRequest* stop) override;

private:
    void Row(std::string_view line);
    void AddSheet();
    void WriteHeader();
    void FinishSheet();
    void Check(int error);
    [[noreturn]] void Fail(const std::string& reason);
    void Drop() noexcept;

    std::unique_ptr<TextFile> dest_;
    std::string dest_name_;
    WorkbookSetup setup_;
    std::unique_ptr<TemporaryFolder> folder_;
    std::string book_name_;
    lxw_workbook* book_ = nullptr;
    lxw_format* bold_ = nullptr;
    std::vector<lxw_worksheet*> sheets_;
    std::vector<bool> numbers_;  // by column: a number column
    std::vector<std::string> header_;
    bool has_header_ = false;
    std::uint32_t row_ = 0;            // the rows after the header on the current sheet
    std::vector<std::size_t> widths_;  // of the current sheet's columns, in characters
    std::vector<std::string> fields_;
    std::string pending_;  // text of a row not ended yet
    bool closed_ = false;
};
