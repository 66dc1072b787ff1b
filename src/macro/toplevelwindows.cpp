#include "macro/toplevelwindows_p.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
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
// exact test. Filled from one walk over all widgets when made, it lives as
// a child of the application and so never outlives the widgets it
// knows. QPointer guards against a Destroy that some other application
// filter swallowed.
class ParentlessWidgetSet : public QObject
{
public:
    explicit ParentlessWidgetSet(QCoreApplication *application)
        : QObject(application)
    {
        application->installEventFilter(this);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->parent())
                m_widgets.insert(widget, widget);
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

    template <typename Visit> void forEach(Visit visit) const
    {
        for (const QPointer<QWidget> &widget : m_widgets) {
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
                if (widget->parent())
                    m_widgets.remove(widget);
                else
                    m_widgets.insert(widget, widget);
            }
            break;
        case QEvent::Destroy:
            if (watched->isWidgetType())
                m_widgets.remove(static_cast<QWidget *>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Keyed by address; the value tells whether the widget still lives.
    QHash<QWidget *, QPointer<QWidget>> m_widgets;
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

QList<QWidget *> parentlessWindowsLike(const QString &name, const QString &className, const QObject *except)
{
    QList<QWidget *> like;
    // The name first: it rules out almost every window, and it is the test
    // that touches the least of a window's memory.
    const auto collect = [&](QWidget *widget) {
        if (widget != except && widget->objectName() == name
            && className == QLatin1String(widget->metaObject()->className()) && isParentlessWindow(widget))
            like.append(widget);
    };
    if (ParentlessWidgetSet *set = ParentlessWidgetSet::instance())
        set->forEach(collect);
    return like;
}

} // namespace KQT::Lookup
