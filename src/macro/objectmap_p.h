// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "kqt_export.h"

// An object map: a Python module of kqt targets, one entry per object a
// readable script acts on, each named for a reader (`details_button`) and
// headed by a comment holding the object path it was recorded at:
//
//   # [1]modalWindow:ModalWindow/[1]page:QWidget/[1]detailsButton:QPushButton
//   details_button = {'name': 'detailsButton', 'type': 'QPushButton', 'window': modal_window}
//
// An existing map is read for those comments and names only: an entry
// whose path comes again is used as it stands (edited by hand or not), and
// new entries are appended under names not yet taken.
class KQT_TESTS_EXPORT KQtObjectMap
{
public:
    // False with `problem` when an existing file cannot be read.
    bool load(const QString &fileName, QString *problem);
    // The entry for the object recorded at `path`, made when new. For an
    // object without a name: `text`, what a user sees on it (a button's),
    // or `label`, what names an input field (its form label).
    QString entryFor(const QString &path, const QString &text = {}, const QString &label = {});
    // A path the recording's activation events went to: a window of its
    // own, as Qt said when recording (the recorder writes the window
    // system's events only, and those go to windows), whatever its class.
    void addRecordedWindow(const QString &path);
    // The module name scripts import it by.
    static QString moduleName(const QString &fileName);
    bool save(QString *problem) const;
    int addedEntries() const { return int(m_added.size()); }

private:
    struct Element
    {
        QString name;
        QString className;
        int number = 1;
    };
    static QList<Element> elements(const QString &path);
    QString newName(const QString &wanted, const QString &windowEntry);

    QString m_fileName;
    QByteArray m_existing; // the file as read
    QHash<QString, QString> m_byPath;
    QSet<QString> m_names;
    QSet<QString> m_windows; // paths of recorded windows
    QStringList m_added; // the new entries' text, in order
};
