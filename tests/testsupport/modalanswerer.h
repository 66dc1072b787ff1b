// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers modal dialogs while a test sits in exec(): each queued action runs
// once against the active modal widget, one action per timer tick, so an
// action that leaves the dialog open (Help, Console) is followed by the next
// one on the same dialog. The title of every modal dialog that appears is
// recorded; one that finds no action left is rejected and recorded as such,
// so an unexpected dialog shows up in the record instead of blocking the run.
class ModalAnswerer : public QObject
{
public:
    using Action = std::function<void(QWidget *modal)>;

    ModalAnswerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }

    void enqueue(Action action) { m_actions.append(std::move(action)); }
    int pendingActions() const { return m_actions.size(); }
    // Window titles of the modal dialogs met, in order.
    QStringList seen() const { return m_seen; }

    static QAbstractButton *button(QWidget *dialog, const QString &text)
    {
        const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
        for (QAbstractButton *b : buttons) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }

    // An action that clicks the button with this text.
    static Action click(const QString &text)
    {
        return [text](QWidget *dialog) {
            QAbstractButton *b = button(dialog, text);
            QVERIFY2(b, qPrintable(QStringLiteral("no button \"%1\"").arg(text)));
            QTest::mouseClick(b, Qt::LeftButton);
        };
    }

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal != m_current) {
            m_current = modal;
            m_seen.append(modal->windowTitle());
        }
        if (m_actions.isEmpty()) {
            m_seen.append(QStringLiteral("(unanswered)"));
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        const Action action = m_actions.takeFirst();
        action(modal);
    }

    QTimer m_timer;
    QList<Action> m_actions;
    QPointer<QWidget> m_current;
    QStringList m_seen;
};
