#include "designtree/kqdesignviewtreewidgetitem_p.h"

#include "designtree/kqdesignviewtreeitem.h"

namespace {

bool isTextRole(int role)
{
    return role == Qt::DisplayRole || role == Qt::EditRole;
}

} // namespace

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
    return own;
}

const QString &KQDesignViewTreePlaceholder::text()
{
    static const QString text = QStringLiteral("<Dummy Item>");
    return text;
}

QVariant KQDesignViewTreePlaceholder::data(int column, int role) const
{
    QVariant own = QTreeWidgetItem::data(column, role);
    if (!own.isValid() && column == 0 && isTextRole(role))
        return text();
    return own;
}
