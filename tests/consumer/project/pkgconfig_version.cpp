// SPDX-License-Identifier: BSD-3-Clause
// Built with nothing but what pkg-config says: prints the version the
// headers carry and calls into the library.
#include <KQt/app/kq8bittext.h>
#include <KQt/kqtversion.h>

#include <cstdio>

static_assert(KQT_VERSION == KQT_VERSION_CHECK(KQT_VERSION_MAJOR, KQT_VERSION_MINOR, KQT_VERSION_PATCH));
static_assert(KQT_VERSION_CHECK(1, 10, 0) > KQT_VERSION_CHECK(1, 9, 255));
static_assert(KQT_VERSION_CHECK(2, 0, 0) > KQT_VERSION_CHECK(1, 255, 255));

int main()
{
    // The default 8-bit text is Latin-1.
    if (!KQ8BitText::isLatin1())
        return 1;
    std::printf("%s %d.%d.%d\n", KQT_VERSION_STR, KQT_VERSION_MAJOR, KQT_VERSION_MINOR, KQT_VERSION_PATCH);
    return 0;
}
