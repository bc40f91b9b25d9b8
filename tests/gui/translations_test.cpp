// Qt's own texts follow the user's locale: the file dialogs' titles and the dialog buttons come
// from Qt's translations, installed at the start of the program and taken away after it.
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "gui_fixture.h"
#include "gui_support.h"
#include "shell/window/qt_translations.h"

class TranslationsTest : public gui_testing::GuiTest {
    Q_OBJECT

private slots:
    void QtTextsFollowTheLocale() {
        {
            const QtTranslations russian(QLocale(QLocale::Russian, QLocale::Russia));
            QVERIFY(russian.Installed());
            QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"),
                     QStringLiteral("Сохранить как"));
            QCOMPARE(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Открыть"));
            QDialogButtonBox buttons(QDialogButtonBox::Cancel);
            QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        }
        // Taken away with the object: Qt's own English again.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Save As"));
    }

    // The program passes the system's locale, which Qt reads from LANG: run under
    // LANG=ru_RU.UTF-8 by CTest (gui.translations_test.russian_locale).
    void TheSystemLocaleIsTheUsers() {
        if (qEnvironmentVariable("LANG") != QStringLiteral("ru_RU.UTF-8")) {
            QSKIP("run under LANG=ru_RU.UTF-8 by its own CTest entry");
        }
        const QtTranslations system(QLocale::system());
        QVERIFY(system.Installed());
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"),
                 QStringLiteral("Сохранить как"));
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
