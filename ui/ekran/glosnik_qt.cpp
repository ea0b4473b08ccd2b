// The speaker module: QtMultimedia's sound effects, loaded by the program
// only when sound is first switched on.
#include "glosnik.h"

#include <QSoundEffect>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

class GlosnikQt final : public czasomer::ui::Glosnik {
public:
    void dodaj(const QString& sciezka) override {
        // Each sound is held by pointer, so a growing list moves only pointers and leaves the
        // effects where they are.
        auto dzwiek = std::make_unique<QSoundEffect>();
        dzwiek->setSource(QUrl::fromLocalFile(sciezka));
        dzwieki_.push_back(std::move(dzwiek));
    }
    bool zagraj(int ktory) override {
        // Numbers follow the order of the dodaj calls, from 0; with three sounds added, 3 and -1
        // are both refused.
        if (ktory < 0 || std::size_t(ktory) >= dzwieki_.size()) {
            return false;
        }
        QSoundEffect& dzwiek = *dzwieki_[std::size_t(ktory)];
        // QSoundEffect may load in the background, so a sound not Ready yet is skipped, not
        // queued.
        if (dzwiek.status() != QSoundEffect::Ready) {
            return false;
        }
        dzwiek.play();
        return true;
    }

private:
    std::vector<std::unique_ptr<QSoundEffect>> dzwieki_;
};

} // namespace

// C linkage keeps the exported name unmangled, to match NazwaFabrykiGlosnika.
extern "C" Q_DECL_EXPORT czasomer::ui::Glosnik* czasomerGlosnik() {
    return new GlosnikQt;
}
