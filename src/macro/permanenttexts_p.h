#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>

// Texts made once and kept by a table that lives until the program ends.
// Each is raw data (NUL-terminated) in one block the table owns, so copying
// one counts no references: for the keys and numbers that every replayed
// event repeats, that spares an atomic operation at every copy and every
// release. Copies must not outlive the table.
class PermanentTexts
{
public:
    explicit PermanentTexts(const QList<QByteArrayView> &latin1);

    const QString &at(qsizetype i) const { return m_texts.at(i); }
    qsizetype size() const { return m_texts.size(); }

private:
    std::unique_ptr<char16_t[]> m_storage; // before the texts, which view it
    QList<QString> m_texts;
};
