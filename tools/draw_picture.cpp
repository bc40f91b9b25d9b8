// draw_picture: draws the 80 x 80 picture of a window program and writes it as a PNG of 256
// colours: a tape of charging data running into a boxed table sheet, and the file type.
//   draw_picture 800|803 OUTPUT.png
// Built on request only (target draw_picture); the pictures in apps/ were made with it:
//   QT_QPA_PLATFORM=offscreen build-dir/bin/draw_picture 800 apps/orvane800/orvane800.png
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

void DrawSheet(QPainter& p) {
    // The sheet with a folded corner and shadow.
    const QPolygonF sheet(
        {QPointF(20, 8), QPointF(60, 8), QPointF(68, 16), QPointF(68, 58), QPointF(20, 58)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawPolygon(sheet.translated(2, 2));
    p.setBrush(QColor(252, 252, 244));
    p.setPen(QPen(QColor(40, 40, 60), 1));
    p.drawPolygon(sheet);
    p.setBrush(QColor(200, 200, 188));
    p.drawPolygon(QPolygonF({QPointF(60, 8), QPointF(60, 16), QPointF(68, 16)}));

    // The boxed table on it: frame, heading separator, columns and rows.
    const QRectF table(24, 19, 40, 35);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 40, 150), 1));
    p.drawRect(table);
    p.drawLine(QPointF(24, 25), QPointF(64, 25));
    for (double x : {31.0, 42.0, 53.0}) p.drawLine(QPointF(x, 19), QPointF(x, 54));
    p.setPen(QPen(QColor(120, 130, 170), 1));
    for (double y = 29; y < 54; y += 4) {
        for (double x0 : {25.5, 32.5, 43.5, 54.5}) p.drawLine(QPointF(x0, y), QPointF(x0 + 4, y));
    }
}

void DrawTape(QPainter& p) {
    // A reel of tape at the lower left, its band running up into the sheet.
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(90, 90, 100));
    p.drawEllipse(QPointF(17, 50), 12, 12);
    p.setBrush(QColor(170, 170, 180));
    p.drawEllipse(QPointF(17, 50), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 210));
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(17, 50);
        p.rotate(i * 120);
        p.drawRect(QRectF(-1.5, -10.5, 3, 5));
        p.restore();
    }
}

void DrawNumber(QPainter& p, const QString& number) {
    const QRectF band(10, 63, 60, 13);
    p.setPen(QPen(QColor(120, 70, 0), 1));
    p.setBrush(QColor(255, 200, 40));
    p.drawRoundedRect(band, 3, 3);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QColor(30, 20, 0));
    p.drawText(band, Qt::AlignCenter, QStringLiteral("S12 \u00b7 ") + number);
}

// The 256 most frequent colours of the picture, each bin of 5 bits a channel averaged.
QList<QRgb> PopularColours(const QImage& image) {
    struct Bin {
        long count = 0, r = 0, g = 0, b = 0;
    };
    std::map<unsigned, Bin> bins;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            Bin& bin = bins[(qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3)];
            ++bin.count, bin.r += qRed(c), bin.g += qGreen(c), bin.b += qBlue(c);
        }
    }
    std::vector<Bin> sorted;
    for (const auto& entry : bins) sorted.push_back(entry.second);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Bin& a, const Bin& b) { return a.count > b.count; });
    QList<QRgb> colours;
    for (const Bin& bin : sorted) {
        if (colours.size() == 256) break;
        colours.push_back(qRgb(bin.r / bin.count, bin.g / bin.count, bin.b / bin.count));
    }
    return colours;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_picture 800|803 OUTPUT.png\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 80);
    sky.setColorAt(0, QColor(60, 120, 200));
    sky.setColorAt(1, QColor(20, 50, 110));
    p.setPen(QPen(QColor(10, 30, 70), 1));
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(0.5, 0.5, 79, 79), 9, 9);

    DrawSheet(p);
    DrawTape(p);
    DrawNumber(p, QString::fromLocal8Bit(argv[1]));
    p.end();

    // 256 colours, without dithering: every pixel takes the nearest of the most frequent.
    const QImage indexed =
        image.convertToFormat(QImage::Format_Indexed8, PopularColours(image), Qt::ThresholdDither);
    if (!indexed.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "draw_picture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
