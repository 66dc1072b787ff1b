// SPDX-License-Identifier: BSD-3-Clause
#include "python/kqtscreenshots_p.h"

#include "macro/wholefile_p.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

namespace {

// Used only to name a non-widget target in error messages.
QString className(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

// Beside the baseline: "board.png" gives "board-diff.png".
QString besideBaseline(const QString &baseline, const QString &suffix)
{
    const QFileInfo info(baseline);
    // completeBaseName drops only the last suffix, and the result is always ".png". For example,
    // "shots/board.v2.png" gives "shots/board.v2-diff.png".
    return info.dir().filePath(info.completeBaseName() + suffix + QLatin1String(".png"));
}

// Writes the picture whole or not at all, then reads it back: a full disk
// or a file that does not read back is an error with its reason, never a
// file said written.
QString writePicture(const QImage &picture, const QString &fileName)
{
    // Encoded first, so that a failed write says why the disk refused it.
    QByteArray png;
    QBuffer buffer(&png);
    // The picture is encoded in memory first, so a write failure below can only come from the file
    // system.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return QStringLiteral("cannot encode the picture for %1").arg(fileName);
    if (QString error; !KQtWholeFile::replace(fileName, png, &error))
        return QStringLiteral("cannot write %1: %2").arg(fileName, error);
    QImageReader reader(fileName, "PNG");
    // Only the header is read to get the size. An unreadable file reports an invalid size, so it
    // too fails here, with the reader's reason.
    if (reader.size() != picture.size())
        return QStringLiteral("%1 was written but does not read back as the picture: %2")
            .arg(fileName, reader.errorString());
    return QString();
}

} // namespace

namespace KQtScreenshots {

QString save(QObject *target, const QString &fileName)
{
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget)
        return QStringLiteral("%1 is not a widget and has no picture").arg(className(target));
    return writePicture(widget->grab().toImage(), fileName);
}

Comparison compare(QObject *target, const QString &baseline, double tolerance)
{
    Comparison result;
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget) {
        result.message = QStringLiteral("%1 is not a widget and has no picture").arg(className(target));
        return result;
    }
    // Both pictures are converted to RGB32 so that their scanlines share one 32-bit pixel layout
    // for the loop below.
    const QImage actual = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!QFileInfo::exists(baseline)) {
        const QString problem = writePicture(actual, baseline);
        // A missing baseline never passes: passed stays false whether or not the new baseline was
        // written.
        result.message = problem.isEmpty()
            ? QStringLiteral("baseline %1 was missing; it has been written from this run's picture, "
                             "check it and keep it")
                  .arg(baseline)
            : QStringLiteral("baseline %1 is missing and this run's picture could not take its place: %2")
                  .arg(baseline, problem);
        return result;
    }
    const QImage expected = QImage(baseline).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull()) {
        result.message = QStringLiteral("baseline %1 is not a readable picture").arg(baseline);
        return result;
    }
    // With differing sizes no pixel is compared. Only "-actual" is written, no "-diff" picture,
    // and the fraction stays 0.
    if (expected.size() != actual.size()) {
        const QString problem = writePicture(actual, besideBaseline(baseline, QStringLiteral("-actual")));
        result.message = QStringLiteral("picture is %1x%2, baseline %3 is %4x%5")
                             .arg(actual.width())
                             .arg(actual.height())
                             .arg(baseline)
                             .arg(expected.width())
                             .arg(expected.height());
        if (!problem.isEmpty())
            result.message += QStringLiteral(" (%1)").arg(problem);
        return result;
    }
    QImage difference(actual.size(), QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const auto *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        auto *d = reinterpret_cast<QRgb *>(difference.scanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            // Each pixel is rebuilt with qRgb, which sets alpha to 255, so only red, green and
            // blue count and transparency differences are ignored.
            if (qRgb(qRed(a[x]), qGreen(a[x]), qBlue(a[x])) != qRgb(qRed(e[x]), qGreen(e[x]), qBlue(e[x]))) {
                d[x] = qRgb(255, 0, 0);
                ++differing;
            } else {
                // Unchanged pixels are faded toward white so the red stands out: black becomes 128
                // and white becomes 128 + 255/2 = 255.
                const int grey = 128 + qGray(e[x]) / 2;
                d[x] = qRgb(grey, grey, grey);
            }
        }
    }
    const qint64 pixels = qint64(actual.width()) * actual.height();
    // For example, 40 differing pixels out of 100x100 give 0.004, which passes a tolerance of
    // 0.01. A zero-size picture counts as 0.
    result.differingFraction = pixels ? double(differing) / double(pixels) : 0.0;
    result.passed = result.differingFraction <= tolerance;
    QString problem;
    // Both pictures are written whenever any pixel differs, even when the comparison passes. The
    // diff picture's write error is reported ahead of the actual picture's.
    if (differing > 0) {
        problem = writePicture(difference, besideBaseline(baseline, QStringLiteral("-diff")));
        const QString actualProblem = writePicture(actual, besideBaseline(baseline, QStringLiteral("-actual")));
        if (problem.isEmpty())
            problem = actualProblem;
    }
    // A passing comparison leaves the message empty, even when difference pictures were written.
    if (!result.passed) {
        result.message = QStringLiteral("%1 of %2 pixels differ from baseline %3 (fraction %4, tolerance %5); "
                                        "difference picture %6")
                             .arg(differing)
                             .arg(pixels)
                             .arg(baseline)
                             .arg(result.differingFraction, 0, 'g', 4)
                             .arg(tolerance)
                             .arg(besideBaseline(baseline, QStringLiteral("-diff")));
        if (!problem.isEmpty())
            result.message += QStringLiteral(" (%1)").arg(problem);
    }
    return result;
}

} // namespace KQtScreenshots
