// SPDX-License-Identifier: BSD-3-Clause
#include <Python.h>
#include <marshal.h>

#include "scriptcodecache_p.h"

#include "kqtlogging.h"
#include "macro/wholefile_p.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Below this many bytes Python compiles the text faster than an entry is
// found and read.
constexpr qsizetype kSmallestKeptText = 4096;
// Entries beyond this many are removed, oldest first, down to kKeptAfterPruning.
constexpr int kMostEntries = 512;
constexpr int kKeptAfterPruning = 384;
// The entry format; a change to it changes every key.
const char kFormat[] = "kqt-script-code-1";

struct PyDecRef
{
    void operator()(PyObject *object) const { Py_XDECREF(object); }
};
using PyRef = std::unique_ptr<PyObject, PyDecRef>;

long optimisationLevel()
{
    PyObject *flags = PySys_GetObject("flags"); // borrowed
    PyRef level(flags ? PyObject_GetAttrString(flags, "optimize") : nullptr);
    const long value = level && PyLong_Check(level.get()) ? PyLong_AsLong(level.get()) : 0;
    PyErr_Clear();
    return value;
}

bool writingForbidden()
{
    PyObject *dontWrite = PySys_GetObject("dont_write_bytecode"); // borrowed
    return dontWrite && PyObject_IsTrue(dontWrite) == 1;
}

QString folder()
{
    PyObject *prefix = PySys_GetObject("pycache_prefix"); // borrowed
    if (prefix && PyUnicode_Check(prefix)) {
        PyRef encoded(PyUnicode_EncodeFSDefault(prefix));
        if (encoded) {
            const QByteArray bytes(PyBytes_AS_STRING(encoded.get()), PyBytes_GET_SIZE(encoded.get()));
            return QFile::decodeName(bytes) + QStringLiteral("/kqt-scripts");
        }
        PyErr_Clear();
        return QString();
    }
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/kqt/scripts");
}

// Whether `path` is a folder of this user that nobody else may write to.
bool isPrivateFolder(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The cache folder, made when `create` and missing; empty when there is none
// fit to use.
QString usableFolder(bool create)
{
    const QString path = folder();
    if (path.isEmpty())
        return QString();
    if (create && !QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).path());
        ::mkdir(QFile::encodeName(path).constData(), 0700);
    }
    if (!isPrivateFolder(path)) {
        qCDebug(lcMacroScript) << "not using the script code cache" << path << "(missing or not private)";
        return QString();
    }
    return path;
}

QString entryPath(const QString &folder, const QByteArray &key)
{
    return folder + QLatin1Char('/') + QString::fromLatin1(key.toHex()) + QStringLiteral(".code");
}

// The whole of a regular file of this user, never through a link.
bool readOwnFile(const QString &path, QByteArray *bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat status
    {
    };
    QFile file;
    const bool own = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()
        && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (!own) {
        ::close(fd);
        return false;
    }
    *bytes = file.readAll();
    return true;
}

void prune(const QString &folder)
{
    QDir dir(folder);
    QFileInfoList entries = dir.entryInfoList({ QStringLiteral("*.code") }, QDir::Files, QDir::Time);
    if (entries.size() <= kMostEntries)
        return;
    // Newest first: what is beyond the kept ones goes.
    for (qsizetype i = kKeptAfterPruning; i < entries.size(); ++i)
        QFile::remove(entries.at(i).filePath());
}

} // namespace

namespace ScriptCodeCache {

QByteArray key(const QByteArray &utf8, const QByteArray &fileName, int firstLine, int compilerFlags)
{
    if (utf8.size() < kSmallestKeptText)
        return QByteArray();
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const QByteArray facts = QByteArray(kFormat) + ' ' + QByteArray::number(PyImport_GetMagicNumber()) + ' '
        + QByteArray::number(optimisationLevel()) + ' ' + QByteArray::number(compilerFlags) + ' '
        + QByteArray::number(firstLine) + ' ' + QByteArray::number(fileName.size()) + ' ';
    digest.addData(facts);
    digest.addData(fileName);
    digest.addData(utf8);
    return digest.result();
}

PyObject *find(const QByteArray &key)
{
    if (key.isEmpty())
        return nullptr;
    const QString folder = usableFolder(false);
    QByteArray bytes;
    if (folder.isEmpty() || !readOwnFile(entryPath(folder, key), &bytes))
        return nullptr;
    // The entry is the code's marshalled form behind its own digest, so a
    // damaged or cut entry is never unmarshalled.
    const qsizetype digestSize = QCryptographicHash::hashLength(QCryptographicHash::Sha256);
    const QByteArray payload = bytes.mid(digestSize);
    if (bytes.size() <= digestSize
        || QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != bytes.left(digestSize)) {
        qCDebug(lcMacroScript) << "a damaged script code cache entry is compiled again";
        return nullptr;
    }
    PyRef code(PyMarshal_ReadObjectFromString(payload.constData(), payload.size()));
    if (!code || !PyCode_Check(code.get())) {
        PyErr_Clear();
        return nullptr;
    }
    return code.release();
}

void keep(const QByteArray &key, PyObject *code)
{
    if (key.isEmpty() || writingForbidden())
        return;
    const QString folder = usableFolder(true);
    if (folder.isEmpty())
        return;
    PyRef marshalled(PyMarshal_WriteObjectToString(code, Py_MARSHAL_VERSION));
    if (!marshalled || !PyBytes_Check(marshalled.get())) {
        PyErr_Clear();
        return;
    }
    const QByteArray payload(PyBytes_AS_STRING(marshalled.get()), PyBytes_GET_SIZE(marshalled.get()));
    QString error;
    if (!KQtWholeFile::replace(
            entryPath(folder, key), QCryptographicHash::hash(payload, QCryptographicHash::Sha256) + payload, &error)) {
        qCDebug(lcMacroScript) << "script code not kept:" << error;
        return;
    }
    prune(folder);
}

} // namespace ScriptCodeCache
