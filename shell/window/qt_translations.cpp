/*
 * Holds Qt's own texts installed for this object's lifetime; the application must exist first,
 * because the translator is installed on it.
 */
#include "shell/window/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QtTranslations::QtTranslations(const QLocale& locale) {
    if (translator_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installed_ = QCoreApplication::installTranslator(&translator_);
    }
}

QtTranslations::~QtTranslations() {
    // Nothing was installed when loading failed, so nothing is taken back.
    if (installed_) QCoreApplication::removeTranslator(&translator_);
}
