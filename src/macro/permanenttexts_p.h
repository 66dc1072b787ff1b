#pragma once

#include <QByteArrayView>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

// Texts made once and kept by a table that lives until the program ends.
// Each is raw data (NUL-terminated) in one block the table owns, so copying
// one counts no references: for the keys, numbers and names that every
// replayed event repeats, that spares an atomic operation at every copy and
// every release. Copies must not outlive the table.
//
// A text is found by its length first: most lengths have a handful of
// texts, told apart by comparing them, where a hash would hash every text
// looked up and compare it with a key of its own elsewhere in memory.
class PermanentTexts
{
public:
    explicit PermanentTexts(const QList<QByteArrayView> &latin1);

    const QString &at(qsizetype i) const { return m_texts.at(i); }
    qsizetype size() const { return m_texts.size(); }

    // The index of the first text equal to `text`, or -1.
    qsizetype indexOf(QStringView text) const { return find(text); }
    qsizetype indexOf(QLatin1String text) const { return find(text); }

private:
    template <typename Text> qsizetype find(Text text) const
    {
        if (size_t(text.size()) >= m_byLength.size())
            return -1;
        for (qsizetype i : m_byLength[size_t(text.size())]) {
            if (m_texts.at(i) == text)
                return i;
        }
        return -1;
    }

    std::unique_ptr<char16_t[]> m_storage; // before the texts, which view it
    QList<QString> m_texts;
    std::vector<QList<qsizetype>> m_byLength; // the indexes of the texts of each length
};
