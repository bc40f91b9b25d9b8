// The base of every window test class: the application prepared once (the pictures, no quit
// when a window closes), a folder of each test function's own, made before it and removed
// after it, and a folder of the whole class for files that all its test functions read. A
// class derives from it instead of QObject and declares none of Qt Test's init or cleanup
// functions; it fills the class's folder in PrepareCaseFolder.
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
    // The folder of the whole class, made before its first test function.
    const testing_support::TempDir& CaseFolder() const { return *case_folder_; }
    // Fills CaseFolder once, before the first test function; nothing by default.
    virtual void PrepareCaseFolder() {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

private:
    std::unique_ptr<testing_support::TempDir> case_folder_;
    std::unique_ptr<testing_support::TempDir> folder_;
};

}  // namespace gui_testing
