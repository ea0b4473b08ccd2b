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
    Inny,
};

struct WynikZapisu {
    BladZapisu blad = BladZapisu::Brak;
    std::string opisSystemu; // the system's own text of the failure

    bool udany() const { return blad == BladZapisu::Brak; }
};

// Replaces the file at sciezka with bajty as one step: the bytes go to a new
// file beside it, reach the disk, and only then take the old file's name. On
// any failure the old file stays as it was and nothing new is left behind.
WynikZapisu zapiszAtomowo(const std::string& sciezka, std::string_view bajty);

} // namespace czasomer
