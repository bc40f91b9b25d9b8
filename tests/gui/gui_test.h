// The base of every window test class: the application prepared once (the pictures, no quit
// when a window closes), and a folder of the test function's own, made before it and removed
// after it. A class derives from it instead of QObject and declares no initTestCase, init or
// cleanup of its own; files that all its test functions need come from PrepareFolder.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "support/test_support.h"

namespace gui_testing {

class GuiTest : public QObject {
    Q_OBJECT

protected:
    // The folder of the running test function.
    const testing_support::TempDir& Folder() const { return *folder_; }
    // A name in it, with the host's separator.
    std::string Path(const std::string& name) const { return *folder_ / name; }
    QString QPath(const std::string& name) const { return QString::fromStdString(Path(name)); }
    // Fills each test function's new folder before it runs; nothing by default.
    virtual void PrepareFolder() {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    std::unique_ptr<testing_support::TempDir> folder_;
};

}  // namespace gui_testing
