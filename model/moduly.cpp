/*
 * Finds a function in a module's shared library, loading the library at the first request. The
 * folder is the program's own unless ustawFolderModulow() named another, which has to happen
 * before the first lookup meant to use it.
 */
#include "moduly.h"

#include <QCoreApplication>
#include <QLibrary>

#include <cstdio>
#include <map>

namespace czasomer {

namespace {

QString& folderModulow() {
    static QString folder;
    return folder;
}

} // namespace

void ustawFolderModulow(QString folder) {
    folderModulow() = std::move(folder);
}

QFunctionPointer funkcjaModulu(const char* modul, const char* funkcja, QString* blad) {
    // Each file tried once: one that could not be loaded is not tried again.
    static std::map<QString, QString> bledy;
    const QString folder =
        folderModulow().isEmpty() ? QCoreApplication::applicationDirPath() : folderModulow();
    const QString plik =
        folder + QStringLiteral("/czasomer-") + QString::fromLatin1(modul) + QStringLiteral(".so");
    if (const auto b = bledy.find(plik); b != bledy.end()) {
        if (blad) {
            *blad = b->second;
        }
        return nullptr;
    }
    // QLibrary's destructor does not unload the library, so the returned pointer stays valid after
    // this local object is gone.
    QLibrary biblioteka(plik);
    if (const QFunctionPointer f = biblioteka.resolve(funkcja)) {
        return f;
    }
    const QString powod = biblioteka.errorString();
    bledy.emplace(plik, powod);
    std::fprintf(stderr, "czasomer: %s\n", qPrintable(powod));
    if (blad) {
        *blad = powod;
    }
    return nullptr;
}

} // namespace czasomer
