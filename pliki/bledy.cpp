/*
 * Turns an errno value into a Polish sentence through one switch, where codes that call for the
 * same advice share a text.
 */
#include "bledy.h"

#include <cerrno>
#include <system_error>

namespace czasomer {

std::string powodPoPolsku(int kod) {
    switch (kod) {
    case ENOENT:
        return "Plik lub folder nie istnieje.";
    case ENOTDIR:
        return "Część ścieżki nie jest folderem.";
    case EISDIR:
        return "To jest folder, nie plik.";
    case EACCES:
    case EPERM:
        return "Brak uprawnień.";
    case EROFS:
        return "Nośnik jest tylko do odczytu.";
    case ENOSPC:
    case EDQUOT:
        return "Brak miejsca na dysku.";
    case EEXIST:
        return "Plik już istnieje.";
    // Besides a chain of too many links, open() with O_NOFOLLOW gives ELOOP when the path's last
    // part is a symbolic link.
    case ELOOP:
        return "Ścieżka prowadzi przez dowiązanie symboliczne.";
    case ENAMETOOLONG:
        return "Nazwa jest zbyt długa.";
    case EIO:
        return "Błąd odczytu lub zapisu nośnika.";
    case EMFILE:
    case ENFILE:
        return "Otwartych jest zbyt wiele plików.";
    case EBUSY:
    case ETXTBSY:
        return "Plik jest zajęty.";
    // EAGAIN has this same value on Linux, so a case of its own would not compile.
    case EWOULDBLOCK:
        return "Plik jest zablokowany przez inny program.";
    default:
        return "Błąd systemu: " + std::system_category().message(kod) + ".";
    }
}

} // namespace czasomer
