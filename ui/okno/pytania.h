#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace czasomer::ui {

// The questions that the commands of the main window's menus ask, each in a
// dialog over `rodzic`, and each answered or cancelled (nullopt, or an
// empty text for a file or a folder).

// The file dialogs, each kept for the program's run once made: Qt's dialog
// writes its state to QtProject.conf when it is destroyed, behind a lock file,
// each flushed with fdatasync, and on a busy disk that held the window (its
// clock, its presses) for a sixth of a second and more at every dialog. Kept,
// it writes once, when the program ends.
struct OknaPlikow {
    QPointer<QFileDialog> csv;
    QPointer<QFileDialog> folder;
    QPointer<QFileDialog> normy;
    ~OknaPlikow();
};

// A folder for czasy.txt, from the file system's root.
QString wybierzFolder(OknaPlikow& okna, QWidget* rodzic);
// A CSV file to write, offered as czasy.csv in `folder`.
QString wybierzPlikCsv(OknaPlikow& okna, QWidget* rodzic, const QString& folder);
// A CSV file of norms to read ("Normy…").
QString wybierzNormy(OknaPlikow& okna, QWidget* rodzic);
// The target time, `przed` offered: a time or none (an empty field). A text
// that does not read as a time is told, and comes back in the dialog to be mended.
std::optional<std::optional<std::int32_t>> zapytajOCzasDocelowy(QWidget* rodzic,
                                                                std::optional<std::int32_t> przed);
// The note of record `i`, `przed` offered, at most `najdluzszy` characters.
std::optional<QString> zapytajOOpis(QWidget* rodzic, std::int32_t i, const QString& przed,
                                    int najdluzszy);

} // namespace czasomer::ui
