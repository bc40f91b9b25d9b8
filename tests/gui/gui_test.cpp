/*
 * Gives each test function a new folder before PrepareFolder fills it, and drops it afterwards.
 */
#include "gui_test.h"

#include "gui_support.h"

namespace gui_testing {

void GuiTest::initTestCase() {
    PrepareApplication();
}

void GuiTest::init() {
    folder_ = std::make_unique<testing_support::TempDir>();
    PrepareFolder();
}

void GuiTest::cleanup() {
    folder_.reset();
}

}  // namespace gui_testing
