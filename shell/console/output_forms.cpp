/*
 * Keeps the one table of output forms and puts a form's writer in front of a destination already
 * made. Command-line code holds pointers to rows of the table, so it is built once, on the first
 * call, and stays unchanged afterwards. Only the workbook row has a writer; for the others
 * WrapDestination hands the destination straight back.
 */
#include "shell/console/output_forms.h"

#include <utility>

#include "shell/files/standard_stream_layer.h"
#include "shell/workbook/workbook_text_file.h"

namespace s12conv {

namespace {

using descriptor_io::TextEncoding;

// The CSV's rows and header as the cells of a workbook.
std::unique_ptr<TextFile> Workbook(std::unique_ptr<TextFile> dest, OutputFacts facts) {
    WorkbookSetup setup;
    // `facts` is this function's own, so its parts can be moved out one by one; `shown` goes to
    // the workbook beside the setup, not in it.
    setup.sheet_name = std::move(facts.title);
    setup.columns = std::move(facts.columns);
    setup.summary = std::move(facts.summary);
    return std::make_unique<WorkbookTextFile>(std::move(dest), std::move(facts.shown),
                                              std::move(setup));
}

constexpr DestinationKind kInPlace = DestinationKind::kInPlace;
constexpr DestinationKind kReplaceAtCommit = DestinationKind::kReplaceAtCommit;

}  // namespace

const std::vector<OutputForm>& OutputForms() {
    // CP866 must stay first, as DefaultForm takes the front row. The initializers have to follow
    // the field order of OutputForm, and a field left out becomes null, false or zero: a row
    // without `on_terminal` would be refused on a terminal. UTF-8 has null help because the row
    // before it describes both encodings.
    static const std::vector<OutputForm> forms = {
        {.option = "CP866",
         .extension = ".txt",
         .encoding = TextEncoding::kCodePage866,
         .shape = OutputShape::kBoxedTable,
         .conversions = true,
         .answers = true,
         .destination = kInPlace,
         .writer = nullptr,
         .on_terminal = true,
         .help = "the boxed table's characters: CP866 (the default) or UTF-8"},
        {.option = "UTF-8",
         .extension = ".txt",
         .encoding = TextEncoding::kUtf8,
         .shape = OutputShape::kBoxedTable,
         .conversions = true,
         .answers = true,
         .destination = kInPlace,
         .writer = nullptr,
         .on_terminal = true,
         .help = nullptr},
        {.option = "--csv",
         .extension = ".csv",
         .encoding = TextEncoding::kUtf8,
         .shape = OutputShape::kCsvRows,
         .conversions = true,
         .answers = true,
         .destination = kInPlace,
         .writer = nullptr,
         .on_terminal = true,
         .help = "CSV in UTF-8 for spreadsheets instead of the boxed table"},
        {.option = "--xlsx",
         .extension = ".xlsx",
         .encoding = TextEncoding::kUtf8,
         .shape = OutputShape::kCsvRows,
         .conversions = true,
         .answers = true,
         .destination = kReplaceAtCommit,
         .writer = Workbook,
         .on_terminal = false,
         .help = "the CSV's rows as a workbook, DEST \".xlsx\", after a summary\n"
                 "sheet: counts and times as numbers, every other cell the\n"
                 "CSV's text (not with --csv)"},
        {.option = "--html",
         .extension = ".html",
         .encoding = TextEncoding::kUtf8,
         .shape = OutputShape::kPage,
         .conversions = false,
         .answers = true,
         .destination = kReplaceAtCommit,
         .writer = nullptr,
         .on_terminal = true,
         .help = "the answer or the statement as an HTML page to look at and\n"
                 "to print (A4), with charts"},
    };
    return forms;
}

const OutputForm& DefaultForm() {
    return OutputForms().front();
}

std::unique_ptr<TextFile> WrapDestination(const OutputForm& form, std::unique_ptr<TextFile> dest,
                                          OutputFacts facts) {
    // Without a writer `facts` is dropped and its `summary` never asked: "--csv" gets `dest`
    // itself back, "--xlsx" a WorkbookTextFile that is handed `dest`.
    if (form.writer == nullptr) return dest;
    return form.writer(std::move(dest), std::move(facts));
}

// Only the exact name "-" is replaced; any other comes back unquoted, unlike from DestLabel, so
// "my file.xlsx" stays as it is.
std::string ShownDestination(const std::string& name) {
    return name == StandardStreamLayer::kStreamName ? StandardStreamLayer::kOutputName : name;
}

}  // namespace s12conv
