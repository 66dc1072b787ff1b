// SPDX-License-Identifier: BSD-3-Clause
// What a user sees on a widget, for the dumps, the XML snapshot and kqt.
#include "macro/widgetinspection_p.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

namespace KQInspection {

QWidget *dialogOrMainWindow(QObject *object)
{
    // Returns the same object as a widget, or null for any other object, null included.
    if (qobject_cast<QDialog *>(object) || qobject_cast<QMainWindow *>(object))
        return static_cast<QWidget *>(object);
    return nullptr;
}

QString withoutMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // An ampersand with a character after it is dropped, and that character is kept as it is.
        // "&&" thus becomes "&", and "Save && &Quit" gives "Save & Quit". A final lone "&" stays.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain;
}

QString visibleText(const QObject *object)
{
    // The first matching type wins. A label's text keeps its ampersands, and a line edit gives its
    // text rather than its display text.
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
    // The variant's type depends on the widget. Checkable buttons and actions give a bool, the
    // others their text.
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
    // QSpinBox and QDoubleSpinBox are tested apart to keep int and double values. QAbstractSlider
    // also covers scroll bars and dials.
    if (const auto *spinBox = qobject_cast<const QSpinBox *>(object))
        return spinBox->value();
    if (const auto *doubleSpinBox = qobject_cast<const QDoubleSpinBox *>(object))
        return doubleSpinBox->value();
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(object))
        return slider->value();
    // With no current tab, index -1 gives an empty text.
    if (const auto *tabs = qobject_cast<const QTabWidget *>(object))
        return tabs->tabText(tabs->currentIndex());
    // Only the row of the current index is kept, and -1 means no current item.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(object))
        return view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    if (const auto *widget = qobject_cast<const QWidget *>(object); widget && widget->isWindow())
        return widget->windowTitle();
    // Any other object gives an invalid QVariant.
    return QVariant();
}

QString valueText(const QObject *object)
{
    if (const auto *comboBox = qobject_cast<const QComboBox *>(object))
        return comboBox->currentText();
    // A spin box's text includes its prefix and suffix, unlike the value naturalValue gives.
    if (const auto *spinBox = qobject_cast<const QAbstractSpinBox *>(object))
        return spinBox->text();
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(object))
        return QString::number(slider->value());
    if (const auto *textEdit = qobject_cast<const QTextEdit *>(object))
        return textEdit->toPlainText();
    if (const auto *plainEdit = qobject_cast<const QPlainTextEdit *>(object))
        return plainEdit->toPlainText();
    // An empty result is how other code here tells that a widget has no value: addShownFacts
    // writes no "value" key then.
    return QString();
}

} // namespace KQInspection
