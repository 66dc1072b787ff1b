// SPDX-License-Identifier: BSD-3-Clause
// The ordered list of widget kinds: the host's own first, then the built-in
// kinds. Process-wide, like the engine that reads it.
#include "macro/widgetkinds/kqwidgetkind.h"
#include "macro/widgetkinds/widgetkindregistry_p.h"

#include "eventrecord/macroplayevent.h"

#include "macro/widgetkinds/buttonkind.h"
#include "macro/widgetkinds/comboboxkind.h"
#include "macro/widgetkinds/headerviewkind.h"
#include "macro/widgetkinds/itemviewkind.h"
#include "macro/widgetkinds/lineeditkind.h"
#include "macro/widgetkinds/linkbrowserkind.h"
#include "macro/widgetkinds/listboxkind.h"
#include "macro/widgetkinds/menukind.h"
#include "macro/widgetkinds/scrollbarkind.h"
#include "macro/widgetkinds/spinboxkind.h"
#include "macro/widgetkinds/tabbarkind.h"
#include "macro/widgetkinds/texteditkind.h"

#include <algorithm>
#include <vector>

namespace {

using Kinds = std::vector<std::unique_ptr<KQWidgetKind>>;

// The list is built once. Lookups walk it in order and stop at the first kind whose claims()
// accepts.
Kinds makeBuiltIns()
{
    // Order matters only where claims overlap: header viewports are item
    // view viewports too, and the library's link browser is a text edit.
    Kinds kinds;
    kinds.push_back(std::make_unique<ScrollBarKind>());
    kinds.push_back(std::make_unique<ListBoxKind>());
    kinds.push_back(std::make_unique<TabBarKind>());
    kinds.push_back(std::make_unique<HeaderViewKind>());
    kinds.push_back(std::make_unique<ItemViewKind>());
    kinds.push_back(std::make_unique<LineEditKind>());
    kinds.push_back(std::make_unique<ButtonKind>());
    kinds.push_back(std::make_unique<MenuKind>());
    // TextEditKind claims every QTextEdit and QPlainTextEdit, so any kind for a subclass of them
    // has to come before it.
    kinds.push_back(std::make_unique<LinkBrowserKind>());
    kinds.push_back(std::make_unique<TextEditKind>());
    kinds.push_back(std::make_unique<ComboBoxKind>());
    kinds.push_back(std::make_unique<SpinBoxKind>());
    return kinds;
}

const Kinds &builtIns()
{
    // A function-local static: it is built on first use and never changes afterwards.
    static const Kinds kinds = makeBuiltIns();
    return kinds;
}

Kinds &hostKinds()
{
    // The host's kinds start empty. Only registerKind and unregisterKind change them, and the
    // registry owns each kind it holds.
    static Kinds kinds;
    return kinds;
}

} // namespace

namespace KQWidgetKinds {

void registerKind(std::unique_ptr<KQWidgetKind> kind)
{
    // A null kind is ignored. Kinds are appended, so among host kinds the one registered first
    // wins a lookup.
    if (kind)
        hostKinds().push_back(std::move(kind));
}

void unregisterKind(const KQWidgetKind *kind)
{
    Kinds &kinds = hostKinds();
    // Every entry at that address is destroyed. A pointer that kindFor returned for it then no
    // longer points at a live kind. An address that was never registered changes nothing.
    kinds.erase(
        std::remove_if(kinds.begin(), kinds.end(), [kind](const auto &k) { return k.get() == kind; }), kinds.end());
}

const KQWidgetKind *kindFor(const QObject *object)
{
    if (!object)
        return nullptr;
    // Host kinds come first, so a host kind can take over any widget a built-in kind would claim.
    for (const Kinds *kinds : { static_cast<const Kinds *>(&hostKinds()), &builtIns() }) {
        for (const auto &kind : *kinds) {
            if (kind->claims(object))
                return kind.get();
        }
    }
    return nullptr;
}

std::optional<QString> editedValue(const QObject *object)
{
    const KQWidgetKind *kind = kindFor(object);
    // An unclaimed object gives no value, just as a kind without one does.
    return kind ? kind->editedValue(object) : std::nullopt;
}

bool clickSetsValue(const QObject *object)
{
    const KQWidgetKind *kind = kindFor(object);
    return kind && kind->clickSetsValue(object);
}

KQWidgetKind::ReadableAction readableAction(const std::vector<macroplayEvent> &events, size_t first)
{
    for (const Kinds *kinds : { static_cast<const Kinds *>(&hostKinds()), &builtIns() }) {
        for (const auto &kind : *kinds) {
            // Each kind is asked whether or not it claims anything, since the action is read from
            // recorded events. The first action other than NoAction wins. The empty action comes
            // back when no kind gives one.
            KQWidgetKind::ReadableAction action = kind->readableAction(events, first);
            if (action.kind != KQWidgetKind::ReadableAction::NoAction)
                return action;
        }
    }
    return {};
}

bool hadViewportClass(const QObject *scrollArea, const QObject *container)
{
    for (const Kinds *kinds : { static_cast<const Kinds *>(&hostKinds()), &builtIns() }) {
        for (const auto &kind : *kinds) {
            if (kind->hadViewportClass(scrollArea, container))
                return true;
        }
    }
    return false;
}

std::optional<int> replayPause(const macroplayEvent &record, int eventType)
{
    for (const Kinds *kinds : { static_cast<const Kinds *>(&hostKinds()), &builtIns() }) {
        for (const auto &kind : *kinds) {
            // The test is whether a value is present, so a pause of 0 is still returned and stops
            // the search.
            if (const std::optional<int> pause = kind->replayPause(record, eventType))
                return pause;
        }
    }
    return std::nullopt;
}

const KQWidgetKind *deliveringKindFor(const QObject *object)
{
    // The first host kind that claims the object decides. If it does not deliver, the result is
    // null, and built-in kinds are not asked.
    for (const auto &kind : hostKinds()) {
        if (kind->claims(object))
            return kind->describesBeforeDelivery() ? kind.get() : nullptr;
    }
    for (const auto &kind : builtIns()) {
        // describesBeforeDelivery is tested first, so claims() is asked only of the built-ins that
        // deliver.
        if (kind->describesBeforeDelivery() && kind->claims(object))
            return kind.get();
    }
    return nullptr;
}

} // namespace KQWidgetKinds
