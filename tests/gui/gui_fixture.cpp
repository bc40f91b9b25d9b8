/*
 * Prepares the application, then makes the class folder, and only then calls PrepareCaseFolder,
 * which can therefore write into it.
 */
#include "gui_fixture.h"

#include "gui_support.h"

namespace gui_testing {

void GuiTest::initTestCase() {
    PrepareApplication();
    case_folder_ = std::make_unique<testing_support::TempDir>();
    PrepareCaseFolder();
}

void GuiTest::cleanupTestCase() {
    case_folder_.reset();
}

void GuiTest::init() {
    folder_ = std::make_unique<testing_support::TempDir>();
}

void GuiTest::cleanup() {
    folder_.reset();
}

}  // namespace gui_testing
