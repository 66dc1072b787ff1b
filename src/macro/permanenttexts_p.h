#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// Texts made once that live as long as the process. Each is raw data (and
// NUL-terminated), so copying one counts no references: for the keys and
// numbers that every replayed event repeats, that spares an atomic
// operation at every copy and every release.
QList<QString> permanentTexts(const QList<QByteArrayView> &latin1);
