// The forms that s12conv writes its outputs in, one table of them: how the command line chooses
// each, the extension of a derived destination, the encoding of its text, what the converters
// and answers write for it, which outputs it takes, the destination a conversion in it needs
// and the writer that goes in front of that destination. A new form is a row of the table and,
// when the lines that the converters and answers write are not its bytes already, a writer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/output_shape.h"
#include "common/summary_item.h"
#include "shell/files/descriptor_io.h"
#include "shell/run/file_layer.h"
#include "shell/workbook/workbook_columns.h"

namespace s12conv {

// What a form's writer may need to know of the output it writes.
struct OutputFacts {
    std::string shown;        // the destination as messages name it ("standard output" for "-")
    std::string title;        // what the rows are of: the source's sheet name, "totals", ...
    WorkbookColumns columns;  // what each column of the CSV's rows holds
    // What the summary line says, asked once the rows are written, with the rows below the
    // header; none: the count of the rows alone.
    std::function<std::vector<SummaryItem>(std::uint64_t rows)> summary;
};

// The writer of a form: the destination made, wrapped so that the lines written in the form's
// shape reach it as the form's bytes.
using FormWriter = std::unique_ptr<TextFile> (*)(std::unique_ptr<TextFile> dest, OutputFacts facts);

struct OutputForm {
    // How the command line chooses it: its own flag ("--csv"); a boxed table by the name of its
    // encoding, the value of --encoding ("UTF-8"), the first row being the default form.
    const char* option;
    const char* extension;  // of a derived destination: ".txt"
    descriptor_io::TextEncoding encoding;
    // What the converter or the answer writes for it. The converters and answers write a boxed
    // table in code page 866: a boxed form in UTF-8 has it recoded, for a conversion on the
    // converting threads.
    OutputShape shape;
    bool conversions;  // a conversion may be written in it
    bool answers;      // an answer over whole sources (--diff, --totals, --statement) may
    // The destination of a conversion in this form: in place, or replaced at commit for a form
    // that is whole only at its end. An answer always replaces its destination at commit.
    DestinationKind destination;
    FormWriter writer;  // none: the lines are the form's bytes as they are written
    // Whether it may be written to a terminal: a workbook, a zip archive, would only garble it.
    bool on_terminal;
    const char* help;  // its lines in the help, after the option's column
};

// The table, the default form first.
const std::vector<OutputForm>& OutputForms();
const OutputForm& DefaultForm();

// Whether the form is chosen by a flag of its own, not by --encoding.
inline bool ChosenByFlag(const OutputForm& form) {
    return form.shape != OutputShape::kBoxedTable;
}
// Whether the form's lines are the converters' boxed table recoded from code page 866.
inline bool RecodesBoxedTable(const OutputForm& form) {
    return form.shape == OutputShape::kBoxedTable &&
           form.encoding != descriptor_io::TextEncoding::kCodePage866;
}
// "UTF-8 is always UTF-8": whether the form's text is UTF-8.
inline bool InUtf8(const OutputForm& form) {
    return form.encoding == descriptor_io::TextEncoding::kUtf8;
}

// The one way a destination becomes a form's: `dest`, just made, in front of which the form's
// writer goes (the workbook of the CSV's rows); `dest` itself for a form without a writer.
std::unique_ptr<TextFile> WrapDestination(const OutputForm& form, std::unique_ptr<TextFile> dest,
                                          OutputFacts facts);

// The destination named `name` as messages and a form's writer name it: "standard output" for
// "-".
std::string ShownDestination(const std::string& name);

}  // namespace s12conv
