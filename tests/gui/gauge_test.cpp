// The gauge: its values after a sequence of changes, and its repaint at once.
#include "shell/window/gauge.h"

#include <QTest>
#include <cstdint>

#include "gui_fixture.h"

namespace {

// Counts its paints; its clock stands still unless the test moves it.
class CountingGauge : public TGauge {
public:
    int paints = 0;
    std::int64_t now = 1000;

    // Shown at the window's gauge size; false when the window system never exposed it.
    bool ShowExposed() {
        resize(273, 17);
        show();
        return QTest::qWaitForWindowExposed(this);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        TGauge::paintEvent(event);
    }
    std::int64_t Milliseconds() const override { return now; }
};

}  // namespace

class GaugeTest : public gui_testing::GuiTest {
    Q_OBJECT

private slots:
    void Values_data() {
        QTest::addColumn<QString>("changes");  // "max N" and "pos N", comma-separated
        QTest::addColumn<quint64>("max");
        QTest::addColumn<quint64>("progress");
        QTest::addColumn<int>("percent");
        QTest::newRow("at start") << "" << 100ull << 0ull << 0;
        QTest::newRow("position") << "pos 50" << 100ull << 50ull << 50;
        QTest::newRow("position above the maximum") << "pos 150" << 100ull << 100ull << 100;
        QTest::newRow("maximum below the position") << "pos 50, max 20" << 20ull << 20ull << 100;
        QTest::newRow("maximum above the position") << "pos 5, max 20" << 20ull << 5ull << 25;
        QTest::newRow("maximum 0 shows 0 %") << "max 0" << 0ull << 0ull << 0;
        QTest::newRow("maximum 0 after a full gauge") << "max 3, pos 3, max 0" << 0ull << 0ull << 0;
        QTest::newRow("position with maximum 0") << "max 0, pos 7" << 0ull << 0ull << 0;
        QTest::newRow("percent rounds down") << "max 3, pos 2" << 3ull << 2ull << 66;
        QTest::newRow("last block") << "max 7, pos 7" << 7ull << 7ull << 100;
        QTest::newRow("a new maximum keeps a lower position")
            << "max 3, pos 2, max 9" << 9ull << 2ull << 22;
        QTest::newRow("huge values") << "max 18446744073709551615, pos 18446744073709551615"
                                     << 18446744073709551615ull << 18446744073709551615ull << 100;
    }
    void Values() {
        QFETCH(QString, changes);
        TGauge gauge;
        for (const QString& change : changes.split(',', Qt::SkipEmptyParts)) {
            const QStringList words = change.trimmed().split(' ');
            const std::uint64_t value = words[1].toULongLong();
            if (words[0] == "max") gauge.SetMaxValue(value);
            if (words[0] == "pos") gauge.SetProgress(value);
        }
        QTEST(static_cast<quint64>(gauge.MaxValue()), "max");
        QTEST(static_cast<quint64>(gauge.Progress()), "progress");
        QTEST(gauge.PercentDone(), "percent");
    }

    // The run holds the event thread: a change of the percentage (the first one, 100 %, a new
    // maximum) must paint before the setter returns, without the event loop; a change that
    // keeps the percentage paints nothing.
    void RepaintsAtOnceWhenThePercentageChanges() {
        CountingGauge gauge;
        QVERIFY(gauge.ShowExposed());
        QCoreApplication::processEvents();

        gauge.SetMaxValue(1000);
        gauge.paints = 0;
        gauge.SetProgress(5);  // still 0 %
        QCOMPARE(gauge.paints, 0);
        gauge.SetProgress(500);
        QCOMPARE(gauge.paints, 1);
        gauge.SetMaxValue(500);  // 100 %
        QCOMPARE(gauge.paints, 2);
        gauge.SetMaxValue(0);  // 0 %
        QCOMPARE(gauge.paints, 3);
    }

    // A position that moves faster than the screen shows repaints at most once a frame; a
    // change that waits is painted by the first call a frame later, or by the event loop when
    // the run gives it back. 100 % and a new maximum are painted at once.
    void RepaintsAMovingPositionOnceAFrame_data() {
        QTest::addColumn<QString>("steps");   // "ms N" moves the clock, "pos N" / "max N" set
        QTest::addColumn<QString>("paints");  // the paint count after each step
        QTest::newRow("the first change at once") << "pos 10"
                                                  << "1";
        QTest::newRow("a change within the frame waits") << "pos 10, ms 5, pos 20, ms 5, pos 30"
                                                         << "1 1 1 1 1";
        QTest::newRow("a frame later the next change paints")
            << "pos 10, ms 10, pos 20, ms 6, pos 30"
            << "1 1 1 1 2";
        QTest::newRow("a frame later a call without a change paints what waits")
            << "pos 10, ms 5, pos 20, ms 11, pos 25"
            << "1 1 1 1 2";
        QTest::newRow("nothing waits: a call without a change paints nothing")
            << "pos 10, ms 50, pos 15"
            << "1 1 1";
        QTest::newRow("100 % at once") << "pos 10, ms 1, pos 1000"
                                       << "1 1 2";
        QTest::newRow("a new maximum at once") << "pos 10, ms 1, max 500"
                                               << "1 1 2";
    }
    void RepaintsAMovingPositionOnceAFrame() {
        QFETCH(QString, steps);
        QFETCH(QString, paints);
        CountingGauge gauge;
        QVERIFY(gauge.ShowExposed());
        QCoreApplication::processEvents();
        gauge.SetMaxValue(1000);
        QCoreApplication::processEvents();
        gauge.paints = 0;
        gauge.now += 1000;

        QStringList counts;
        for (const QString& step : steps.split(',')) {
            const QStringList words = step.trimmed().split(' ');
            const std::uint64_t value = words[1].toULongLong();
            if (words[0] == "ms") gauge.now += static_cast<std::int64_t>(value);
            if (words[0] == "pos") gauge.SetProgress(value);
            if (words[0] == "max") gauge.SetMaxValue(value);
            counts << QString::number(gauge.paints);
        }
        QCOMPARE(counts.join(' '), paints);
    }

    void AChangeThatWaitsIsPaintedByTheEventLoop() {
        CountingGauge gauge;
        QVERIFY(gauge.ShowExposed());
        gauge.SetMaxValue(1000);
        QCoreApplication::processEvents();
        gauge.SetProgress(100);
        gauge.SetProgress(420);  // within the frame: waits
        const int before = gauge.paints;
        QTRY_VERIFY(gauge.paints > before);
    }

    void DrawsThePercentageBlueOnWhite() {
        TGauge gauge;
        gauge.resize(200, 17);
        gauge.SetProgress(50);
        const QImage image = gauge.grab().toImage();
        QCOMPARE(image.pixelColor(0, 8), QColor(Qt::black));        // the border
        QCOMPARE(image.pixelColor(3, 3), QColor(0, 0, 255));        // the bar
        QCOMPARE(image.pixelColor(196, 3), QColor(255, 255, 255));  // the rest
        gauge.SetMaxValue(0);
        QCOMPARE(gauge.grab().toImage().pixelColor(3, 3), QColor(255, 255, 255));
    }
};

QTEST_MAIN(GaugeTest)
#include "gauge_test.moc"
