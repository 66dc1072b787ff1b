/*
 * Builds a KQApplication, then prints the string that KeltaQtMacro makes of a named QObject,
 * followed by the integer read for the key "absent" with 42 as its fallback. Run from outside the
 * library's build, it shows that an outside project can compile against the library's headers,
 * link to it and call into it.
 */
#include <app/kqapplication.h>
#include <macro/keltaqtmacro.h>
#include <settings/kqsettings.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    KQApplication app(argc, argv, "english", true, "Consumer", 1, 0);
    QObject object;
    object.setObjectName(QStringLiteral("probe"));
    std::printf("%s %d\n", qPrintable(KeltaQtMacro::convertQTObjectToString(&object)),
                KQSettingsReadIntQ(QStringLiteral("absent"), 42));
    return 0;
}
