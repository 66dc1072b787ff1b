// SPDX-License-Identifier: BSD-3-Clause
#include "pythonowner_p.h"

#include <Python.h>

#include "settings/kqsettings.h"

#include <QFileInfo>
#include <QStringList>

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace {

// Returns the path of the loaded object that holds `address`, as dladdr reports it, or an empty
// string when dladdr finds no object or no file name.
QString objectOf(const void *address)
{
    Dl_info info = {};
    return dladdr(address, &info) && info.dli_fname ? QString::fromLocal8Bit(info.dli_fname) : QString();
}

// Only the last part of the path is tested, so a folder whose name begins with "libpython" does
// not count.
bool isLibPython(const QString &path)
{
    return QFileInfo(path).fileName().startsWith(QLatin1String("libpython"));
}

struct Search
{
    QStringList ours; // objects whose libpython is the library's own
    // The name of the first object outside `ours` that needs libpython; it stays empty when the
    // scan finds none.
    QString found;
};

// Walks each PT_DYNAMIC segment twice: the first pass finds the string table, and the second reads
// each DT_NEEDED name out of it.
bool needsLibPython(const dl_phdr_info *info)
{
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type != PT_DYNAMIC)
            continue;
        const auto *dynamic = reinterpret_cast<const ElfW(Dyn) *>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        const char *strings = nullptr;
        for (const ElfW(Dyn) *entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_STRTAB) {
                // The loader relocates the address in place, except in objects
                // it did not load itself.
                ElfW(Addr) address = entry->d_un.d_ptr;
                if (address < info->dlpi_addr)
                    address += info->dlpi_addr;
                strings = reinterpret_cast<const char *>(address);
            }
        }
        if (!strings)
            return false;
        for (const ElfW(Dyn) *entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
            // Compares exactly the 9 characters of "libpython", so any version suffix after them
            // still matches.
            if (entry->d_tag == DT_NEEDED && std::strncmp(strings + entry->d_un.d_val, "libpython", 9) == 0)
                return true;
        }
    }
    return false;
}

// The callback for dl_iterate_phdr. Returning 1 stops the iteration at the first object found;
// returning 0 goes on to the next object.
int visit(dl_phdr_info *info, size_t, void *data)
{
    auto *search = static_cast<Search *>(data);
    QString name = QString::fromLocal8Bit(info->dlpi_name);
    // The main program's entry has an empty name, so its path is taken from the target of
    // /proc/self/exe.
    if (name.isEmpty())
        name = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // Canonical paths are compared, so a path reached through a symlink still matches this library
    // or KQt.
    if (search->ours.contains(QFileInfo(name).canonicalFilePath()) || !needsLibPython(info))
        return 0;
    search->found = name;
    return 1;
}

} // namespace

QString programPythonOwner()
{
    if (Py_IsInitialized())
        return QStringLiteral("an interpreter runs already");
    // When dladdr finds nothing, `definer` is empty, isLibPython fails, and the empty result means
    // no owner.
    const QString definer = objectOf(reinterpret_cast<const void *>(&Py_Initialize));
    if (!isLibPython(definer))
        return definer;
    Search search;
    // The objects defining this function and KQSettingsInit are left out, so the libpython linked
    // by this library and KQt is not reported.
    search.ours = { QFileInfo(objectOf(reinterpret_cast<const void *>(&programPythonOwner))).canonicalFilePath(),
        QFileInfo(objectOf(reinterpret_cast<const void *>(&KQSettingsInit))).canonicalFilePath() };
    dl_iterate_phdr(&visit, &search);
    return search.found;
}
