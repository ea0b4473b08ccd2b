#pragma once

#include "pliki/lista_startowa_csv.h"

#include <QString>

namespace czasomer::ui {

// A start list file as it was read: the list and what was told of its rows,
// or why nothing could be read, as a whole Polish sentence that names the file.
struct PlikListy {
    OdczytListy odczyt;
    QString blad;
};

// Reads a start list from a file: CSV (see czytajListeStartowa), or the first
// sheet of a spreadsheet (.xlsx, .ods), whatever the file's name says. Only a
// regular file is read, without waiting on it (a pipe, a device or a folder
// is refused at once), and no more of it than the largest list
// (NajwiekszaListaStartowa), counted as it is read.
PlikListy czytajPlikListy(const QString& plik);

// The rows of a spreadsheet's first sheet, each with its row number, its
// cells as text (a whole number as its digits); nullopt when the bytes are no
// spreadsheet of either kind. `blad` says why a spreadsheet could not be read.
std::optional<std::vector<WierszCsv>> wierszeArkusza(const QByteArray& bajty, QString& blad);

// Where the list lasts between runs: $XDG_DATA_HOME/czasomer/lista-startowa.
QString plikListyStartowej();
// The list kept there; an empty one when there is none or it cannot be read.
ListaStartowa zapisanaLista();
// Keeps the list there; false when it could not be written.
bool zachowajListe(const ListaStartowa& lista);

} // namespace czasomer::ui
