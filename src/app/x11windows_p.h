// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QWidget>

// Window-system queries about native host windows. They work on the xcb
// platform; elsewhere (offscreen) they answer as if no foreign window exists.
namespace KQX11 {

// The top-level ancestor of a native window (the window itself when it is
// one, or when the window system cannot tell).
WId topLevelAncestor(WId window);

// The first top-level window, in stacking order from the bottom, whose title
// contains `fragment`; 0 when there is none.
WId findWindowByTitle(const QByteArray &fragment);

} // namespace KQX11
