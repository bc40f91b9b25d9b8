/*
 * Turns CSV lines into an xlsx workbook and hands the finished bytes to a destination TextFile.
 * Lines pass through Row, which splits them, keeps the first as the header of every sheet and
 * starts a new sheet when one is full. The workbook grows in a temporary folder, and the
 * destination receives its content only in Close. A failure detected here goes through Fail, which
 * discards the workbook before throwing, so writing cannot resume afterwards.
 */
#include "shell/workbook/workbook_text_file.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "common/guarded_mutex.h"
#include "shell/files/utf8_path.h"
#include "shell/workbook/csv_fields.h"
#include "shell/workbook/sheet_names.h"
#include "shell/workbook/temporary_folder.h"

namespace {

// Characters of a UTF-8 text: its bytes that start one.
std::size_t Characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A whole number that a cell holds exactly: an optional '-' and 1 to 15 digits.
bool IsWholeNumber(const std::string& field) {
    const std::size_t digits = field.size() - (!field.empty() && field[0] == '-' ? 1 : 0);
    // A double holds every integer up to 2^53, about 9.0e15, so 15 digits are exact while 16 may
    // not be.
    return digits >= 1 && digits <= 15 &&
           std::all_of(field.end() - static_cast<std::ptrdiff_t>(digits), field.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The width of a column for `characters` characters, with a little room for the bold header
// and the cell's margins.
double ColumnWidth(std::size_t characters) {
    return static_cast<double>(characters) + 2.0;
}

// libxlsxwriter's close writes the workbook's dates through gmtime, whose result is one buffer
// of the process: the workbooks of a batch, made on several threads, close one at a time.
GuardedMutex& WorkbookCloseMutex() {
    static GuardedMutex mutex;
    return mutex;
}

}  // namespace

WorkbookTextFile::WorkbookTextFile(std::unique_ptr<TextFile> dest, std::string dest_name,
                                   WorkbookSetup setup)
    : WorkbookTextFile(std::move(dest_name), std::move(setup)) {
    dest_ = std::move(dest);
}

// Without a destination the object can take rows, but one must be set before Close.
WorkbookTextFile::WorkbookTextFile(std::string dest_name, WorkbookSetup setup)
    : dest_name_(std::move(dest_name)), setup_(std::move(setup)) {
    if (setup_.rows_per_sheet == 0 || setup_.rows_per_sheet > kMaxRowsPerSheet) {
        setup_.rows_per_sheet = kMaxRowsPerSheet;
    }
    // Column numbers become flags indexed by column: 0 and 2 give true, false, true. Columns past
    // the end count as text.
    for (const std::size_t column : setup_.number_columns) {
        if (numbers_.size() <= column) numbers_.resize(column + 1);
        numbers_[column] = true;
    }
    try {
        folder_ = std::make_unique<TemporaryFolder>();
    } catch (const IoError& error) {
        Fail("cannot make the workbook's temporary folder" +
             (error.File().empty() ? "" : " " + error.File()) + ": " + error.Reason());
    }
    book_name_ = folder_->NameOf("workbook.xlsx");
    const std::string tmpdir = Utf8OfPath(folder_->Path());
    lxw_workbook_options options{};
    // Constant memory mode sends finished rows to a temporary file, so rows must be written in
    // ascending order and cannot be revisited.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmpdir.c_str());
    book_ = workbook_new_opt(book_name_.c_str(), &options);
    if (book_ == nullptr) Fail("libxlsxwriter cannot make a workbook");
    bold_ = workbook_add_format(book_);
    if (bold_ == nullptr) Fail("libxlsxwriter cannot make a format");
    format_set_bold(bold_);
    AddSheet();
}

WorkbookTextFile::~WorkbookTextFile() {
    Drop();
}

// Can run repeatedly: the destructor calls it again after Fail. The files are closed and the
// workbook freed before the folder goes, since Windows does not delete open files.
void WorkbookTextFile::Drop() noexcept {
    if (book_ != nullptr) {
        // The sheets' rows wait in files that freeing the workbook leaves open.
        for (lxw_worksheet* sheet : sheets_) {
            if (sheet->optimize_tmpfile != nullptr) std::fclose(sheet->optimize_tmpfile);
            sheet->optimize_tmpfile = nullptr;
            sheet->file = nullptr;
        }
        lxw_workbook_free(book_);
        book_ = nullptr;
    }
    sheets_.clear();
    folder_.reset();
}

// Drops first because a constructor that throws gets no destructor call, which would leak the
// workbook.
void WorkbookTextFile::Fail(const std::string& reason) {
    Drop();
    throw IoError(ErrnoCode(EIO), "write", dest_name_, reason);
}

void WorkbookTextFile::Check(int error) {
    if (error != LXW_NO_ERROR) {
        Fail(std::string("libxlsxwriter: ") + lxw_strerror(static_cast<lxw_error>(error)));
    }
}

// The sheet belongs to the workbook; sheets_ only points to it. The first sheet is made before any
// line has arrived, so its header is written later, by Row.
void WorkbookTextFile::AddSheet() {
    const std::string name = NumberedSheetName(setup_.sheet_name, sheets_.size() + 1);
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
    if (sheet == nullptr) {
        Fail("libxlsxwriter cannot add the sheet " + name +
             " (its temporary file cannot be made in " + Utf8OfPath(folder_->Path()) + ")");
    }
    sheets_.push_back(sheet);
    row_ = 0;
    if (has_header_) WriteHeader();
}

void WorkbookTextFile::WriteHeader() {
    lxw_worksheet* sheet = sheets_.back();
    // Widths start afresh on each sheet, from the header alone.
    widths_.assign(header_.size(), 0);
    for (std::size_t c = 0; c < header_.size(); ++c) {
        if (!header_[c].empty()) {
            Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), header_[c].c_str(),
                                         bold_));
        }
        widths_[c] = Characters(header_[c]);
    }
    worksheet_freeze_panes(sheet, 1, 0);
}

// Widths are set last, once the longest field of each column is known. Without any line there are
// no widths and the sheet stays empty.
void WorkbookTextFile::FinishSheet() {
    lxw_worksheet* sheet = sheets_.back();
    for (std::size_t c = 0; c < widths_.size(); ++c) {
        const auto column = static_cast<lxw_col_t>(c);
        Check(worksheet_set_column(sheet, column, column, ColumnWidth(widths_[c]), nullptr));
    }
}

void WorkbookTextFile::Row(std::string_view line) {
    SplitCsvLine(line, fields_);
    if (!has_header_) {
        header_ = fields_;
        has_header_ = true;
        WriteHeader();
        return;
    }
    // A new sheet waits for a row that needs it, so an exactly full sheet leaves no empty one
    // behind. With 3 rows per sheet, the fourth data row goes to row 1 of the second sheet.
    // FinishSheet must precede AddSheet, whose header resets the widths.
    if (row_ == setup_.rows_per_sheet) {
        FinishSheet();
        AddSheet();
    }
    // Row 0 is the header, so data starts at row 1.
    ++row_;
    lxw_worksheet* sheet = sheets_.back();
    // A line may have more fields than the header.
    if (widths_.size() < fields_.size()) widths_.resize(fields_.size(), 0);
    for (std::size_t c = 0; c < fields_.size(); ++c) {
        const std::string& field = fields_[c];
        // An empty field writes no cell, but the following fields keep their columns.
        if (field.empty()) continue;
        const auto column = static_cast<lxw_col_t>(c);
        if (c < numbers_.size() && numbers_[c] && IsWholeNumber(field)) {
            Check(worksheet_write_number(sheet, row_, column, std::stod(field), nullptr));
        } else {
            Check(worksheet_write_string(sheet, row_, column, field.c_str(), nullptr));
        }
        widths_[c] = std::max(widths_[c], Characters(field));
    }
}

// Completes whatever WriteText has gathered; without pending text the line is used directly, with
// no copy.
void WorkbookTextFile::WriteLine(std::string_view text) {
    if (pending_.empty()) {
        Row(text);
    } else {
        pending_.append(text);
        const std::string line = std::move(pending_);
        // A moved-from string has no guaranteed content, so it is cleared explicitly.
        pending_.clear();
        Row(line);
    }
}

// Only gathers text: a row ends at WriteLine or Close, not at a line break inside the text.
void WorkbookTextFile::WriteText(std::string_view text) {
    pending_.append(text);
}

void WorkbookTextFile::WatchStop(const StopRequest* stop) {
    if (dest_) dest_->WatchStop(stop);
}

void WorkbookTextFile::Close() {
    if (closed_) return;
    if (!dest_) throw std::logic_error("a workbook closed without its destination");
    if (book_ == nullptr) Fail("the workbook was dropped after a failure");
    // A last line left without its WriteLine still becomes a row.
    if (!pending_.empty()) {
        const std::string line = std::move(pending_);
        pending_.clear();
        Row(line);
    }
    FinishSheet();
    // libxlsxwriter writes the rows into its temporary files without asking how that went.
    for (lxw_worksheet* sheet : sheets_) {
        if (sheet->optimize_tmpfile != nullptr &&
            (std::fflush(sheet->optimize_tmpfile) != 0 || std::ferror(sheet->optimize_tmpfile))) {
            Fail("the workbook's temporary files in " + Utf8OfPath(folder_->Path()) +
                 " could not be written");
        }
    }
    lxw_workbook* book = book_;
    book_ = nullptr;  // closing frees it, whatever the outcome
    // These pointers die with the workbook, so a later Drop must not follow them.
    sheets_.clear();
    {
        // The lock covers only the library's close; copying to the destination runs outside it.
        const GuardedLock one_close(WorkbookCloseMutex());
        Check(workbook_close(book));
    }
    closed_ = true;
    // The whole workbook into the destination, through its own checked writes.
    std::ifstream in(*PathOfUtf8(book_name_), std::ios::binary);
    if (!in) Fail("cannot read the finished workbook " + book_name_);
    std::vector<char> chunk(1 << 20);
    // The last read usually comes up short and ends the stream, yet its bytes are still written:
    // 1.5 MiB arrives as 1 MiB, then 0.5 MiB.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::streamsize got = in.gcount();
        if (got > 0)
            dest_->WriteText(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    }
    if (in.bad()) Fail("cannot read the finished workbook " + book_name_);
    // Closed before the folder is removed, for the same reason as in Drop.
    in.close();
    folder_.reset();
    dest_->Close();
}
