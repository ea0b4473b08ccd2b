#include "dzwieki.h"

#include "model/moduly.h"

#include <QFile>

#include <cmath>
#include <numbers>

namespace czasomer::ui {

namespace {

constexpr int Probki = 44100;

void dopisz16(QByteArray& b, quint16 v) {
    b += char(v & 0xFF);
    b += char(v >> 8);
}
void dopisz32(QByteArray& b, quint32 v) {
    dopisz16(b, quint16(v & 0xFFFF));
    dopisz16(b, quint16(v >> 16));
}

} // namespace

QByteArray wavTonow(int hz, int ms, int ile, int przerwa) {
    QByteArray dane;
    const int dlugosc = Probki * ms / 1000;
    const int cisza = Probki * przerwa / 1000;
    const int zbocze = std::max(1, Probki * std::min(4, ms / 6) / 1000); // in and out: no crack
    for (int t = 0; t < ile; ++t) {
        if (t > 0) {
            dane.append(qsizetype(cisza) * 2, '\0');
        }
        for (int i = 0; i < dlugosc; ++i) {
            const double obwiednia =
                std::min({1.0, double(i) / zbocze, double(dlugosc - 1 - i) / zbocze});
            const double x = 0.6 * obwiednia * std::sin(2 * std::numbers::pi * hz * i / Probki);
            dopisz16(dane, quint16(qint16(std::lround(x * 32767))));
        }
    }
    // Silence after: the sound system plays a short sound's end only when
    // more follows it.
    dane.append(qsizetype(Probki) * 120 / 1000 * 2, '\0');
    QByteArray wav = "RIFF";
    dopisz32(wav, quint32(36 + dane.size()));
    wav += "WAVEfmt ";
    dopisz32(wav, 16);
    dopisz16(wav, 1); // PCM
    dopisz16(wav, 1); // mono
    dopisz32(wav, Probki);
    dopisz32(wav, Probki * 2);
    dopisz16(wav, 2);
    dopisz16(wav, 16);
    wav += "data";
    dopisz32(wav, quint32(dane.size()));
    return wav + dane;
}

Dzwieki::Dzwieki(const ModelPrzebiegu& model, QObject* rodzic) : QObject(rodzic), model_(model) {
    rodzaj_ = model_.stanCelu().rodzaj;
    connect(&model_, &ModelPrzebiegu::czasZmieniony, this, &Dzwieki::pokazCel);
    connect(&model_, &ModelPrzebiegu::celZmieniony, this, &Dzwieki::pokazCel);
    connect(&model_, &ModelPrzebiegu::zapisy, this, &Dzwieki::pokazZapisy);
}

Dzwieki::~Dzwieki() = default;

void Dzwieki::ustaw(bool sygnaly, bool klik) {
    sygnaly_ = sygnaly;
    klik_ = klik;
    if (!(sygnaly_ || klik_) || zaladowane_) {
        return;
    }
    // Made once, when first wanted: the sound system is not touched before.
    zaladowane_ = true;
    glosnik_ = zaladujGlosnik();
    if (!glosnik_) {
        return;
    }
    folder_ = std::make_unique<QTemporaryDir>();
    const auto dzwiek = [this](const char* nazwa, const QByteArray& wav) {
        const QString sciezka = folder_->filePath(QString::fromLatin1(nazwa));
        QFile f(sciezka);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(wav);
        }
        glosnik_->dodaj(sciezka);
    };
    // In the order of Dzwiek.
    dzwiek("bursztyn.wav", wavTonow(880, 150, 1, 0));
    dzwiek("czerwien.wav", wavTonow(660, 150, 2, 100));
    dzwiek("klik.wav", wavTonow(1500, 15, 1, 0));
    dzwiek("start.wav", wavTonow(1250, 600, 1, 0));
    // One effect for each second of the countdown, of the same file: an
    // effect asked to play again soon after it played is at times not played.
    dzwiek("odliczanie.wav", wavTonow(1000, 150, 1, 0));
    for (int k = 2; k <= 5; ++k) {
        glosnik_->dodaj(folder_->filePath(QStringLiteral("odliczanie.wav")));
    }
}

void Dzwieki::odliczanie(int sekund) {
    if (sygnaly_) {
        zagraj(sekund > 0 ? Dzwiek(Odliczanie + sekund - 1) : Start);
    }
}

void Dzwieki::zagraj(Dzwiek dzwiek) {
    if (glosnik_ && glosnik_->zagraj(dzwiek)) {
        ++zagrane_;
    }
}

std::unique_ptr<Glosnik> zaladujGlosnik() {
    const auto fabryka = funkcjaModulu<FabrykaGlosnika>("dzwieki", NazwaFabrykiGlosnika);
    return fabryka ? std::unique_ptr<Glosnik>(fabryka()) : nullptr;
}

void Dzwieki::pokazCel() {
    const StanCelu::Rodzaj teraz = model_.stanCelu().rodzaj;
    const StanCelu::Rodzaj przed = rodzaj_;
    rodzaj_ = teraz;
    // Only as the run passes into them, not when a target is set already past.
    if (!sygnaly_ || teraz == przed || !model_.trwa()) {
        return;
    }
    if (teraz == StanCelu::Rodzaj::Koncowka && przed == StanCelu::Rodzaj::Przed) {
        zagraj(Bursztyn);
    } else if (teraz == StanCelu::Rodzaj::Po &&
               (przed == StanCelu::Rodzaj::Przed || przed == StanCelu::Rodzaj::Koncowka)) {
        zagraj(Czerwien);
    }
}

void Dzwieki::pokazZapisy(const ZmianaZapisow& z) {
    rodzaj_ = model_.stanCelu().rodzaj;
    if (klik_ && z.dopisane && !z.nowe && model_.trwa()) {
        zagraj(Stuk);
    }
}

} // namespace czasomer::ui
