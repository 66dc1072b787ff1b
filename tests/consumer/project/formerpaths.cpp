// SPDX-License-Identifier: BSD-3-Clause
// Headers that moved to another area still build at the paths code was
// written against: below KQt/, and below the compat folder of KQt::Compat.
#include <KQt/app/kqassert.h>
#include <KQt/app/kqassertconsoledialog.h>
#include <KQt/app/kqassertdialog.h>
#include <KQt/designtree/kqnaturalorder.h>
#include <KQt/macro/macroplayevent.h>
#include <KQt/macro/q3listbox.h>

#include <app/kqassert.h>
#include <designtree/kqnaturalorder.h>
#include <macro/macroplayevent.h>
#include <macro/q3listbox.h>

#include <type_traits>

static_assert(std::is_base_of_v<KQDialog, KQ_ASSERT_dialog>);
static_assert(std::is_base_of_v<KQDialog, KQ_ASSERT_console_dialog>);
static_assert(std::is_base_of_v<QAbstractScrollArea, Q3ListBox>);

bool formerPathsDeclare(const QString &a, const QString &b)
{
    KQ_ASSERT(!a.isNull());
    return macroplayEvent().params().isEmpty() && kqNaturalLessThan(a, b);
}
