/*
 * Turns CSV text, arriving in chunks of any size, into a zipped workbook written to the wrapped
 * destination. Take cuts the text into lines; the first becomes the header, and Line gathers the
 * others into pieces that Submit hands to the workers. Workers make and deflate each piece's XML
 * in any order, while WriteDone, on the calling thread, writes the results in queue order, so only
 * that thread touches the zip. Close must be called to complete the workbook: it sends the last
 * piece, waits for all and adds the remaining parts.
 */
#include "shell/workbook/workbook_text_file.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "common/guarded_mutex.h"
#include "shell/workbook/deflate_pieces.h"
#include "shell/workbook/piece_workers.h"
#include "shell/workbook/sheet_names.h"
#include "shell/workbook/sheet_xml.h"

namespace {

// The CSV bytes of a piece: small enough that the workers' XML stays small, large enough that
// a piece's fresh start costs its compression little.
constexpr std::size_t kPieceBytes = 64 << 10;

// Compares without regard to ASCII case, so "SUMMARY" matches too: spreadsheets treat sheet names
// that differ only in case as the same.
bool IsSummaryName(const std::string& name) {
    const std::string summary = kSummarySheetName;
    if (name.size() != summary.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c =
            name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        const char s = summary[i] >= 'A' && summary[i] <= 'Z'
                           ? static_cast<char>(summary[i] - 'A' + 'a')
                           : summary[i];
        if (c != s) return false;
    }
    return true;
}

// A part made whole on the calling thread.
struct WholePart {
    // The checksum and size are those of the XML before compression, as a zip entry records them.
    std::string deflated;
    std::uint32_t crc;
    std::uint64_t size;
};

WholePart Deflated(std::string_view xml) {
    PieceDeflater deflater;
    WholePart part{{}, Crc32(0, xml), xml.size()};
    deflater.Compress(xml, true, part.deflated);
    return part;
}

}  // namespace

// Held by the workbook and by each posted job, so a job that finishes after the workbook is gone
// still has a mutex to lock.
struct WorkbookTextFile::Shared {
    GuardedMutex mutex;
    std::condition_variable done;
    bool dropped GUARDED_BY(mutex) = false;
};

// The calling thread fills the first fields before posting and then leaves the piece to its worker
// until `done`. Setting and reading `done` under the mutex is what makes the worker's unlocked
// results visible to the calling thread.
struct WorkbookTextFile::Piece {
    // Given:
    std::string member;  // not empty: the piece begins this member, with the sheet's head
    std::string rows;    // whole CSV lines
    std::string tail;    // not empty: the piece ends the sheet with it
    // Made by a worker, read once `done`:
    bool done = false;  // guarded by Shared::mutex
    std::exception_ptr error;
    std::string deflated;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
};

WorkbookTextFile::WorkbookTextFile(std::unique_ptr<TextFile> dest, std::string dest_name,
                                   WorkbookSetup setup, PieceWorkers* workers)
    : dest_(std::move(dest)),
      dest_name_(std::move(dest_name)),
      setup_(std::move(setup)),
      workers_(workers != nullptr ? *workers : PieceWorkers::Shared()),
      shared_(std::make_shared<Shared>()),
      zip_(*dest_) {
    // 0 stands for no limit of the caller's own, so it becomes the largest sheet allowed.
    if (setup_.rows_per_sheet == 0 || setup_.rows_per_sheet > kMaxRowsPerSheet) {
        setup_.rows_per_sheet = kMaxRowsPerSheet;
    }
}

WorkbookTextFile::~WorkbookTextFile() {
    // The workers skip what they have not begun; what they are doing ends on its own.
    const GuardedLock lock(shared_->mutex);
    shared_->dropped = true;
}

void WorkbookTextFile::WriteLine(std::string_view text) {
    Take(text);
    Take("\r\n");
}

void WorkbookTextFile::Take(std::string_view text) {
    if (closed_) throw std::logic_error("a workbook written after its close");
    // First completes a line left open by an earlier call: after "1," a chunk "2\r\n3" gives the
    // line "1,2\r\n", and the loop below keeps "3" as pending.
    if (!pending_.empty()) {
        const std::size_t end = text.find('\n');
        pending_.append(text.substr(0, end == std::string_view::npos ? text.size() : end + 1));
        if (end == std::string_view::npos) return;
        const std::string line = std::move(pending_);
        // A moved-from string has no certain content, and anything left in pending_ would be taken
        // for the start of the next line.
        pending_.clear();
        Line(line);
        text.remove_prefix(end + 1);
    }
    while (!text.empty()) {
        const void* found = std::memchr(text.data(), '\n', text.size());
        if (found == nullptr) {
            pending_.assign(text);
            return;
        }
        const std::size_t length =
            static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) + 1;
        Line(text.substr(0, length));
        text.remove_prefix(length);
    }
}

void WorkbookTextFile::Line(std::string_view line) {
    if (!xml_) {
        std::string_view header = line;
        if (!header.empty() && header.back() == '\n') header.remove_suffix(1);
        if (!header.empty() && header.back() == '\r') header.remove_suffix(1);
        xml_ = std::make_shared<const SheetXml>(setup_.columns, header, true);
        return;
    }
    if (sheets_.empty()) BeginSheet();
    // A full sheet is ended only when a further row arrives, so a row count that fills it exactly
    // leaves no empty sheet behind: with a limit of 2, 4 rows make two sheets.
    if (sheets_.back().rows == setup_.rows_per_sheet) {
        Submit(true);
        BeginSheet();
    }
    rows_.append(line);
    ++sheets_.back().rows;
    ++rows_written_;
    if (rows_.size() >= kPieceBytes) Submit(false);
}

void WorkbookTextFile::BeginSheet() {
    // If the sheets' name equals the summary's, numbering starts at 2, because the summary already
    // has that name.
    const std::size_t number = sheets_.size() + 1 + (IsSummaryName(setup_.sheet_name) ? 1 : 0);
    DataSheet sheet;
    sheet.name = NumberedSheetName(setup_.sheet_name, number);
    sheet.columns = xml_->ShownColumns();
    sheet.has_header = xml_->HasHeader();
    sheets_.push_back(std::move(sheet));
    sheet_begun_ = false;
}

void WorkbookTextFile::Submit(bool last) {
    auto piece = std::make_shared<Piece>();
    if (!sheet_begun_) {
        // sheets_ leaves out the summary, so the first data sheet (size 1) is part 2, as the
        // relationships expect.
        piece->member = SheetPartName(sheets_.size() + 1);
        sheet_begun_ = true;
    }
    piece->rows = std::move(rows_);
    rows_.clear();
    // The room beyond kPieceBytes is for the line that crosses the limit, which is added before
    // the piece is sent.
    rows_.reserve(kPieceBytes + 4096);
    // The tail needs the sheet's final row count, so it can be made only with the last piece.
    if (last) piece->tail = xml_->Tail(sheets_.back().rows);
    queue_.push_back(piece);
    workers_.Post([piece, xml = xml_, shared = shared_](PieceScratch* scratch) {
        {
            const GuardedLock lock(shared->mutex);
            if (shared->dropped) return;
        }
        try {
            // A worker without scratch memory reports it through the piece, and WriteDone throws
            // it on the calling thread.
            if (scratch == nullptr) throw std::bad_alloc();
            XmlBuffer& out = scratch->xml;
            out.Clear();
            if (!piece->member.empty()) out.Append(xml->Head());
            xml->AppendRows(piece->rows, out);
            out.Append(piece->tail);
            piece->crc = Crc32(0, out.View());
            piece->size = out.Size();
            scratch->deflated.clear();
            // Only the piece with the tail ends the deflate stream; the others leave it open for
            // the next piece of the same member.
            scratch->deflater.Compress(out.View(), !piece->tail.empty(), scratch->deflated);
            piece->deflated = scratch->deflated;
            // Frees the memory at once; clear() would keep it for as long as the piece waits in
            // the queue.
            std::string().swap(piece->rows);
        } catch (...) {
            piece->error = std::current_exception();
        }
        {
            const GuardedLock lock(shared->mutex);
            // Set after a failure too, or WriteDone would wait for this piece for ever.
            piece->done = true;
        }
        shared->done.notify_all();
    });
    // No more pieces waiting than the workers can take, and a few ready to be written.
    WriteDone(workers_.Threads() + 2);
}

void WorkbookTextFile::WriteDone(std::size_t most_waiting) {
    while (!queue_.empty()) {
        const std::shared_ptr<Piece> piece = queue_.front();
        {
            GuardedLock lock(shared_->mutex);
            if (!piece->done) {
                // An unfinished front piece is waited for only while the queue is over the limit:
                // with 4 threads Submit allows 6, so a seventh makes the caller wait. Close passes
                // 0 and so empties the queue.
                if (queue_.size() <= most_waiting) return;
                lock.Wait(shared_->done, [&]() NO_THREAD_SAFETY_ANALYSIS { return piece->done; });
            }
        }
        queue_.pop_front();
        if (piece->error) std::rethrow_exception(piece->error);
        if (!piece->member.empty()) {
            zip_.BeginMember(piece->member);
            member_crc_ = 0;
            member_size_ = 0;
        }
        zip_.Write(piece->deflated);
        // Each worker starts its checksum at 0, so the member's is joined from the pieces' in
        // order, using each piece's uncompressed size.
        member_crc_ = CombineCrc32(member_crc_, piece->crc, piece->size);
        member_size_ += piece->size;
        if (!piece->tail.empty()) zip_.EndMember(member_crc_, member_size_);
    }
}

void WorkbookTextFile::Close() {
    if (closed_) return;
    // The last line may come without a line end and is still waiting here.
    if (!pending_.empty()) {
        const std::string line = std::move(pending_);
        pending_.clear();
        Line(line);
    }
    // No line came at all: the workbook still gets one data sheet, without header or rows.
    if (!xml_) xml_ = std::make_shared<const SheetXml>(setup_.columns, "", false);
    if (sheets_.empty()) BeginSheet();
    Submit(true);
    WriteDone(0);
    closed_ = true;
    // Asked for only after all rows are written, which is why the summary, though sheet 1, goes
    // into the zip after the data sheets.
    std::vector<SummaryItem> items =
        setup_.summary ? setup_.summary(rows_written_)
                       : std::vector<SummaryItem>{SummaryItem::Count("Rows", rows_written_)};
    const std::size_t sheets = sheets_.size() + 1;
    const struct {
        std::string name;
        std::string xml;
    } parts[] = {
        {SheetPartName(1), SummarySheetXml(items)},
        {"xl/workbook.xml", WorkbookXml(sheets_)},
        {"xl/_rels/workbook.xml.rels", WorkbookRelationshipsXml(sheets)},
        {"xl/styles.xml", StylesXml()},
        {"_rels/.rels", PackageRelationshipsXml()},
        {"[Content_Types].xml", ContentTypesXml(sheets)},
    };
    for (const auto& part : parts) {
        const WholePart made = Deflated(part.xml);
        zip_.AddMember(part.name, made.deflated, made.crc, made.size);
    }
    zip_.Finish();
    dest_->Close();
}
