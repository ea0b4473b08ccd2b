// The printer module: Qt Print Support, loaded by the program only when
// something is first printed.
#include "drukarka.h"

#include <QPrintDialog>
#include <QPrinter>

extern "C" Q_DECL_EXPORT int czasomerDrukuj(QWidget* rodzic, const QString& tytul,
                                            const QString& dokument,
                                            const std::function<int(QPagedPaintDevice&)>& rysuj) {
    QPrinter drukarka(QPrinter::HighResolution);
    drukarka.setPageSize(QPageSize(QPageSize::A4));
    drukarka.setDocName(dokument);
    QPrintDialog okno(&drukarka, rodzic);
    okno.setWindowTitle(tytul);
    if (okno.exec() != QDialog::Accepted) {
        return -1;
    }
    return rysuj(drukarka);
}
