// Qt's own texts (the file dialogs' titles, the buttons "Open", "Save", "Cancel") in the
// user's language, from the translations that come with Qt.
#pragma once

#include <QLocale>
#include <QTranslator>

class QtTranslations {
public:
    // Loads Qt's translation ("qtbase_<language>") for `locale` from Qt's translations folder
    // and installs it on the application when there is one; otherwise Qt's texts stay English.
    explicit QtTranslations(const QLocale& locale);
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    bool Installed() const { return installed_; }

private:
    QTranslator translator_;
    bool installed_ = false;
};
