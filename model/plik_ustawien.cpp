/*
 * Names the settings file under the user's config folder, and creates or tightens it through one
 * open descriptor, so that the check and the change of its mode meet the same file.
 */
#include "plik_ustawien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace czasomer::ui {

QString plikUstawien() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/czasomer/czasomer.conf");
}

void przygotujUstawienia(const QString& plik) {
    QDir().mkpath(QFileInfo(plik).path());
    const int fd = ::open(QFile::encodeName(plik).constData(),
                          O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return; // the write that follows says why
    }
    struct stat st {};
    // The owner's bits stay, the group's and others' go: 0644 becomes 0600.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
        ::fchmod(fd, st.st_mode & 0700);
    }
    ::close(fd);
}

} // namespace czasomer::ui
