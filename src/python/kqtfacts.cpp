#include "python/kqtfacts_p.h"

#include "app/kqapplication.h"
#include "macro/keltaqtmacro.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace KQtFacts {

QString withoutMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain;
}

QString visibleText(const QObject *object)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(object))
        return withoutMnemonic(button->text());
    if (const auto *label = qobject_cast<const QLabel *>(object))
        return label->text();
    if (const auto *action = qobject_cast<const QAction *>(object))
        return withoutMnemonic(action->text());
    if (const auto *menu = qobject_cast<const QMenu *>(object))
        return withoutMnemonic(menu->title());
    if (const auto *lineEdit = qobject_cast<const QLineEdit *>(object))
        return lineEdit->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(object))
        return withoutMnemonic(group->title());
    if (const auto *widget = qobject_cast<const QWidget *>(object); widget && widget->isWindow())
        return widget->windowTitle();
    return QString();
}

QVariant naturalValue(const QObject *object)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(object))
        return button->isCheckable() ? QVariant(button->isChecked()) : QVariant(withoutMnemonic(button->text()));
    if (const auto *action = qobject_cast<const QAction *>(object))
        return action->isCheckable() ? QVariant(action->isChecked()) : QVariant(withoutMnemonic(action->text()));
    if (const auto *lineEdit = qobject_cast<const QLineEdit *>(object))
        return lineEdit->text();
    if (const auto *textEdit = qobject_cast<const QTextEdit *>(object))
        return textEdit->toPlainText();
    if (const auto *plainEdit = qobject_cast<const QPlainTextEdit *>(object))
        return plainEdit->toPlainText();
    if (const auto *label = qobject_cast<const QLabel *>(object))
        return label->text();
    if (const auto *comboBox = qobject_cast<const QComboBox *>(object))
        return comboBox->currentText();
    if (const auto *spinBox = qobject_cast<const QSpinBox *>(object))
        return spinBox->value();
    if (const auto *doubleSpinBox = qobject_cast<const QDoubleSpinBox *>(object))
        return doubleSpinBox->value();
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(object))
        return slider->value();
    if (const auto *tabs = qobject_cast<const QTabWidget *>(object))
        return tabs->tabText(tabs->currentIndex());
    if (const auto *view = qobject_cast<const QAbstractItemView *>(object))
        return view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    if (const auto *widget = qobject_cast<const QWidget *>(object); widget && widget->isWindow())
        return widget->windowTitle();
    return QVariant();
}

bool isVisible(const QObject *object)
{
    if (const auto *widget = qobject_cast<const QWidget *>(object))
        return widget->isVisible();
    if (const auto *action = qobject_cast<const QAction *>(object))
        return action->isVisible();
    return false;
}

bool isEnabled(const QObject *object)
{
    if (const auto *widget = qobject_cast<const QWidget *>(object))
        return widget->isEnabled();
    if (const auto *action = qobject_cast<const QAction *>(object))
        return action->isEnabled();
    return false;
}

QObject *windowOf(const QObject *object)
{
    for (const QObject *at = object; at; at = at->parent()) {
        if (const auto *widget = qobject_cast<const QWidget *>(at))
            return widget->window();
    }
    return nullptr;
}

namespace {

void collect(void *context, QObject *object, int)
{
    if (object->isWidgetType() || qobject_cast<QAction *>(object))
        static_cast<QList<QObject *> *>(context)->append(object);
}

} // namespace

QList<QObject *> allObjects()
{
    QList<QObject *> objects;
    KeltaQtMacro::enumerateAllQObjects(&collect, &objects);
    return objects;
}

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(qMax(0, ms), &loop, &QEventLoop::quit);
    loop.exec();
    if (theQApp)
        theQApp->deleteDeferredObjects();
}

} // namespace KQtFacts
