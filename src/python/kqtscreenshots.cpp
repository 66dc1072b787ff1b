#include "python/kqtscreenshots_p.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {

QString className(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

// Beside the baseline: "board.png" gives "board-diff.png".
QString besideBaseline(const QString &baseline, const QString &suffix)
{
    const QFileInfo info(baseline);
    return info.dir().filePath(info.completeBaseName() + suffix + QLatin1String(".png"));
}

} // namespace

namespace KQtScreenshots {

QString save(QObject *target, const QString &fileName)
{
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget)
        return QStringLiteral("%1 is not a widget and has no picture").arg(className(target));
    if (!widget->grab().save(fileName, "PNG"))
        return QStringLiteral("cannot write %1").arg(fileName);
    return QString();
}

Comparison compare(QObject *target, const QString &baseline, double tolerance)
{
    Comparison result;
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget) {
        result.message = QStringLiteral("%1 is not a widget and has no picture").arg(className(target));
        return result;
    }
    const QImage actual = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!QFileInfo::exists(baseline)) {
        result.message = actual.save(baseline, "PNG")
            ? QStringLiteral("baseline %1 was missing; it has been written from this run's picture, "
                             "check it and keep it")
                  .arg(baseline)
            : QStringLiteral("baseline %1 is missing and cannot be written").arg(baseline);
        return result;
    }
    const QImage expected = QImage(baseline).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull()) {
        result.message = QStringLiteral("baseline %1 is not a readable picture").arg(baseline);
        return result;
    }
    if (expected.size() != actual.size()) {
        actual.save(besideBaseline(baseline, QStringLiteral("-actual")), "PNG");
        result.message = QStringLiteral("picture is %1x%2, baseline %3 is %4x%5")
                             .arg(actual.width())
                             .arg(actual.height())
                             .arg(baseline)
                             .arg(expected.width())
                             .arg(expected.height());
        return result;
    }
    QImage difference(actual.size(), QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const auto *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        auto *d = reinterpret_cast<QRgb *>(difference.scanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            if (qRgb(qRed(a[x]), qGreen(a[x]), qBlue(a[x])) != qRgb(qRed(e[x]), qGreen(e[x]), qBlue(e[x]))) {
                d[x] = qRgb(255, 0, 0);
                ++differing;
            } else {
                const int grey = 128 + qGray(e[x]) / 2;
                d[x] = qRgb(grey, grey, grey);
            }
        }
    }
    const qint64 pixels = qint64(actual.width()) * actual.height();
    result.differingFraction = pixels ? double(differing) / double(pixels) : 0.0;
    result.passed = result.differingFraction <= tolerance;
    if (differing > 0) {
        difference.save(besideBaseline(baseline, QStringLiteral("-diff")), "PNG");
        actual.save(besideBaseline(baseline, QStringLiteral("-actual")), "PNG");
    }
    if (!result.passed)
        result.message = QStringLiteral("%1 of %2 pixels differ from baseline %3 (fraction %4, tolerance %5); "
                                        "difference picture %6")
                             .arg(differing)
                             .arg(pixels)
                             .arg(baseline)
                             .arg(result.differingFraction, 0, 'g', 4)
                             .arg(tolerance)
                             .arg(besideBaseline(baseline, QStringLiteral("-diff")));
    return result;
}

} // namespace KQtScreenshots
