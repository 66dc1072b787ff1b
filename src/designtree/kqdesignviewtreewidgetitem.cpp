// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqdesignviewtreewidgetitem_p.h"

#include "designtree/kqdesignviewtreeitem.h"
#include "designtree/kqfixedsizepool_p.h"

namespace {

// Widget items come and go by the hundred thousand with the levels
// expanded and removed.
KQFixedSizePool &widgetItemPool()
{
    // The pool's block size is this final class's own size, so every widget item is served from
    // the pool. The pool is built on first use, and C++ makes that first construction happen once.
    static KQFixedSizePool pool(sizeof(KQDesignViewTreeWidgetItem));
    return pool;
}

// A separate pool, because a placeholder has its own size and a pool serves blocks of only one
// size.
KQFixedSizePool &placeholderPool()
{
    static KQFixedSizePool pool(sizeof(KQDesignViewTreePlaceholder));
    return pool;
}

// Display and edit roles read the same text, so an editor starts from the name the row shows.
bool isTextRole(int role)
{
    return role == Qt::DisplayRole || role == Qt::EditRole;
}

} // namespace

// Values set on the item itself win. Otherwise column 0 reads the name and column 1 reads the
// comment from m_shown on each call, so m_shown must be non-null and must outlive this item.
// Column 0 always answers with a string, even an empty one. An empty comment in column 1 falls
// through to the invalid own value, so that cell has no data at all.
QVariant KQDesignViewTreeWidgetItem::data(int column, int role) const
{
    QVariant own = QTreeWidgetItem::data(column, role);
    if (own.isValid())
        return own;
    if (isTextRole(role) && (column == 0 || column == 1)) {
        QString text = m_shown->text(column);
        if (column == 0 || !text.isEmpty())
            return text;
    } else if (role == Qt::DecorationRole && column == 0 && !m_shown->icon().isNull()) {
        return m_shown->icon();
    }
    // Here own is always invalid, because a valid value returned earlier.
    return own;
}

const QString &KQDesignViewTreePlaceholder::text()
{
    // A function-local static, so the returned reference stays valid for callers and is built
    // once.
    static const QString text = QStringLiteral("<Dummy Item>");
    return text;
}

QVariant KQDesignViewTreePlaceholder::data(int column, int role) const
{
    QVariant own = QTreeWidgetItem::data(column, role);
    // Only a text role on column 0 gets the fixed text, and only when nothing was set on the item.
    // Every other column and role reports what the item holds.
    if (!own.isValid() && column == 0 && isTextRole(role))
        return text();
    return own;
}

void *KQDesignViewTreeWidgetItem::operator new(std::size_t size)
{
    // The size passed here is the same one C++ passes to the sized delete, so release sends each
    // block back to the place allocate took it from.
    return widgetItemPool().allocate(size);
}

void KQDesignViewTreeWidgetItem::operator delete(void *block, std::size_t size)
{
    widgetItemPool().release(block, size);
}

void *KQDesignViewTreePlaceholder::operator new(std::size_t size)
{
    return placeholderPool().allocate(size);
}

void KQDesignViewTreePlaceholder::operator delete(void *block, std::size_t size)
{
    placeholderPool().release(block, size);
}
