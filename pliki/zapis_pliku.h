#pragma once

#include <string>
#include <string_view>

namespace czasomer {

enum class BladZapisu {
    Brak,
    FolderNieIstnieje,
    BrakUprawnien,
    TylkoDoOdczytu,
    BrakMiejsca,
    NieJestPlikiem, // a pipe, a device or a socket by the file's name
    Inny,
};

struct WynikZapisu {
    BladZapisu blad = BladZapisu::Brak;
    int kod = 0;             // errno
    std::string opisSystemu; // the system's own text of the failure

    bool udany() const { return blad == BladZapisu::Brak; }
};

// Replaces the file at sciezka with bajty as one step: the bytes go to a new
// file beside it, reach the disk, and only then take the old file's name. On
// any failure the old file stays as it was and nothing new is left behind.
// Where the folder takes no new file but the file may be written, it is
// written in place, and only once the new bytes are known to fit. What is not
// a regular file (a pipe, a device) is refused without being opened. The new
// bytes are never readable by others before they take the name: the file
// beside is its owner's alone until its permission bits are set, last.
WynikZapisu zapiszAtomowo(const std::string& sciezka, std::string_view bajty);
// The same for the program's own files of people's names: they end their
// owner's alone to read, whatever the umask and the old file's bits.
WynikZapisu zapiszDlaWlasciciela(const std::string& sciezka, std::string_view bajty);

} // namespace czasomer
