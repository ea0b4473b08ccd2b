#pragma once

#include "export/zapis_pliku.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <thread>

namespace czasomer::ui {

// Writes the times file off the user-interface thread, so that the window
// keeps ticking and recording presses while the disk works. One save at a
// time: a save asked for meanwhile waits for the one under way; the program's
// end waits for both.
class ZapisWTle : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ZapisWTle)

public:
    explicit ZapisWTle(QObject* rodzic = nullptr);
    ~ZapisWTle() override;

    // `bajty` are the file as it is to be: taken when the save is asked for.
    void zapisz(std::string sciezka, std::string bajty);
    bool trwa() const { return trwa_; }
    // Waits for the save under way and any waiting one, delivering their
    // results at once: for the program's end.
    void dokoncz();

signals:
    // On the user-interface thread, once the file is in place or the save failed.
    void zakonczony(const std::string& sciezka, const czasomer::WynikZapisu& wynik);

private:
    struct Zlecenie {
        std::string sciezka;
        std::string bajty;
    };
    void rozpocznij(Zlecenie zlecenie);
    void poZapisie(const std::string& sciezka, const WynikZapisu& wynik);

    std::thread watek_;
    bool trwa_ = false;
    std::optional<Zlecenie> czekajacy_;
};

} // namespace czasomer::ui
