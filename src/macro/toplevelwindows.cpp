// SPDX-License-Identifier: BSD-3-Clause
#include "macro/toplevelwindows_p.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace KQT::Lookup {

namespace {

// Follows the application's parentless widgets through the events that Qt
// sends to every widget while it makes it one or stops it being one: Create
// at the end of the constructor (the parent is set by then), ParentChange
// after every QWidget::setParent (setWindowFlags goes through it too) and
// Destroy from the destructor. It holds each widget that had no parent when
// last seen, a superset of the parentless windows; the callers apply the
// exact test. The widgets are filed under their object names, which they
// report through objectNameChanged, so that finding the windows of one name
// touches neither the other windows nor anything they hold. Filled from one
// walk over all widgets when made, it lives as a child of the application and
// so never outlives the widgets it knows. QPointer guards against a Destroy
// that some other application filter swallowed.
class ParentlessWidgetSet : public QObject
{
public:
    explicit ParentlessWidgetSet(QCoreApplication *application)
        : QObject(application)
    {
        application->installEventFilter(this);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->parent())
                add(widget);
        }
    }

    static ParentlessWidgetSet *instance()
    {
        static QPointer<ParentlessWidgetSet> s_instance;
        QCoreApplication *application = QCoreApplication::instance();
        if (!s_instance && application)
            s_instance = new ParentlessWidgetSet(application);
        return s_instance;
    }

    template <typename Visit> void forEachNamed(const QString &name, Visit visit) const
    {
        const auto found = m_byName.constFind(name);
        if (found == m_byName.cend())
            return;
        for (const QPointer<QWidget> &widget : *found) {
            if (widget)
                visit(widget.data());
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Create:
        case QEvent::ParentChange:
            if (watched->isWidgetType()) {
                auto *widget = static_cast<QWidget *>(watched);
                remove(widget); // also a stale entry at the same address
                if (!widget->parent())
                    add(widget);
            }
            break;
        case QEvent::Destroy:
            if (watched->isWidgetType())
                remove(static_cast<QWidget *>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void add(QWidget *widget)
    {
        const QString name = widget->objectName();
        m_names.insert(widget, name);
        m_byName[name].append(widget);
        connect(widget, &QObject::objectNameChanged, this, [this, widget] {
            unfile(widget);
            const QString renamed = widget->objectName();
            m_names.insert(widget, renamed);
            m_byName[renamed].append(widget);
        });
    }

    void remove(QWidget *widget)
    {
        if (!m_names.contains(widget))
            return;
        unfile(widget);
        m_names.remove(widget);
        disconnect(widget, &QObject::objectNameChanged, this, nullptr);
    }

    // Takes the widget out of the list of the name it was filed under, with
    // any entry whose widget died unannounced.
    void unfile(QWidget *widget)
    {
        const auto filed = m_byName.find(m_names.value(widget));
        if (filed == m_byName.end())
            return;
        filed->removeIf([widget](const QPointer<QWidget> &entry) { return !entry || entry.data() == widget; });
        if (filed->isEmpty())
            m_byName.erase(filed);
    }

    // The name each widget is filed under in m_byName.
    QHash<QWidget *, QString> m_names;
    QHash<QString, QList<QPointer<QWidget>>> m_byName;
};

// Made with the application: made later, the set would install its filter
// while a path is written inside another application filter (a recorder),
// and Qt, which puts a new filter first in the list it is walking, would
// call that filter a second time for the same event.
void makeParentlessWidgetSet()
{
    ParentlessWidgetSet::instance();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(makeParentlessWidgetSet)

bool isParentlessWindow(const QWidget *widget)
{
    return widget->isWindow() && widget->windowType() != Qt::Desktop && !widget->parent();
}

LikeWindows parentlessWindowsLike(const QString &name, const QString &className, const QObject *except)
{
    LikeWindows like;
    const auto collect = [&](QWidget *widget) {
        if (widget != except && className == QLatin1String(widget->metaObject()->className())
            && isParentlessWindow(widget))
            like.append(widget);
    };
    if (ParentlessWidgetSet *set = ParentlessWidgetSet::instance())
        set->forEachNamed(name, collect);
    return like;
}

} // namespace KQT::Lookup
