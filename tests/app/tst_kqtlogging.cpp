// SPDX-License-Identifier: BSD-3-Clause
// A host's own logging categories and the library's stay apart, even where
// they share a name.
#include "app/kqapplication.h"

#include "kqtestmain.h"

#include <QLoggingCategory>
#include <QTest>

// The host's category, under the name the library uses internally.
Q_LOGGING_CATEGORY(lcApp, "host.app")

namespace {

struct Message
{
    QString category;
    QString text;
};

QList<Message> messages;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    messages.append({ QString::fromLatin1(context.category), text });
}

QStringList categoriesOf(const QString &fragment)
{
    QStringList categories;
    for (const Message &message : std::as_const(messages)) {
        if (message.text.contains(fragment))
            categories << message.category;
    }
    return categories;
}

} // namespace

class tst_KQtLogging : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void hostCategoryDoesNotCaptureLibraryMessages();
};

void tst_KQtLogging::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("kqt.app.debug=true\nhost.app.debug=true"));
    previousHandler = qInstallMessageHandler(collect);
}

void tst_KQtLogging::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

void tst_KQtLogging::hostCategoryDoesNotCaptureLibraryMessages()
{
    messages.clear();
    // The library traces a translation it cannot find under "kqt.app".
    QCOMPARE(theQApp->initTranslation("no-such-language"), 0);
    qCDebug(lcApp) << "the host's own trace";
    QCOMPARE(categoriesOf(QStringLiteral("no translation at")), QStringList { QStringLiteral("kqt.app") });
    QCOMPARE(categoriesOf(QStringLiteral("the host's own trace")), QStringList { QStringLiteral("host.app") });
}

KQT_TEST_MAIN(tst_KQtLogging)
#include "tst_kqtlogging.moc"
