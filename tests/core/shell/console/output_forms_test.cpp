// The table of output forms as the command line and the runs rely on it: one option each, the
// boxed table's default first, the boxed forms told apart by their encoding alone, and the one
// way a destination becomes a form's.
#include "shell/console/output_forms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/files/file_layers.h"
#include "support/test_support.h"

namespace {

using s12conv::OutputForm;
using s12conv::OutputForms;
using testing_support::ReadFile;
using testing_support::TempDir;

TEST(OutputForms, EachFormIsChosenOnceAndTheDefaultIsTheCodePage866Table) {
    const OutputForm& first = s12conv::DefaultForm();
    EXPECT_EQ(&first, &OutputForms().front());
    EXPECT_EQ(first.shape, OutputShape::kBoxedTable);
    EXPECT_EQ(first.encoding, descriptor_io::TextEncoding::kCodePage866);
    EXPECT_TRUE(first.conversions && first.answers && first.on_terminal);
    std::set<std::string> options;
    std::set<descriptor_io::TextEncoding> boxed_encodings;
    for (const OutputForm& form : OutputForms()) {
        SCOPED_TRACE(form.option);
        EXPECT_TRUE(options.insert(form.option).second) << "given twice";
        const std::string extension = form.extension;
        ASSERT_FALSE(extension.empty());
        EXPECT_EQ(extension[0], '.');
        EXPECT_TRUE(form.conversions || form.answers) << "a form that nothing is written in";
        // A flag of its own begins with "--"; a boxed table is chosen by --encoding's value.
        EXPECT_EQ(s12conv::ChosenByFlag(form), std::string(form.option).rfind("--", 0) == 0);
        if (!s12conv::ChosenByFlag(form)) {
            EXPECT_TRUE(boxed_encodings.insert(form.encoding).second)
                << "two boxed tables of one encoding";
        }
        EXPECT_EQ(s12conv::RecodesBoxedTable(form),
                  form.shape == OutputShape::kBoxedTable &&
                      form.encoding == descriptor_io::TextEncoding::kUtf8);
    }
}

TEST(OutputForms, ADestinationIsWrappedByItsFormsWriterOnly) {
    TempDir dir;
    for (const OutputForm& form : OutputForms()) {
        SCOPED_TRACE(form.option);
        const std::string name = dir / (std::string("out") + form.extension);
        std::unique_ptr<TextFile> made =
            HostFileLayer().CreateDestination(name, DestinationKind::kInPlace, {});
        TextFile* const dest = made.get();
        s12conv::OutputFacts facts;
        facts.shown = name;
        facts.title = "rows";
        std::unique_ptr<TextFile> out = s12conv::WrapDestination(form, std::move(made), facts);
        EXPECT_EQ(out.get() == dest, form.writer == nullptr);
        out->WriteLine("a,b");
        out->WriteLine("1,2");
        out->Close();
        const std::string bytes = ReadFile(name);
        if (form.writer == nullptr) {
            EXPECT_EQ(bytes, "a,b\r\n1,2\r\n");
        } else {
            EXPECT_NE(bytes, "a,b\r\n1,2\r\n");
            EXPECT_FALSE(bytes.empty());
        }
    }
}

TEST(OutputForms, StandardOutputIsShownByName) {
    EXPECT_EQ(s12conv::ShownDestination("-"), "standard output");
    EXPECT_EQ(s12conv::ShownDestination("a/-"), "a/-");
    EXPECT_EQ(s12conv::ShownDestination("out.txt"), "out.txt");
}

}  // namespace
