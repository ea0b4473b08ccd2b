#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace czasomer::ui {

// How many lines each row of the list takes, known once the row was laid out
// (until then taken for one), and where each row starts: a Fenwick tree of
// the lines beyond the first, so that the line of a row and the row of a line
// cost a few steps whether few or all of 32,767 rows wrap.
class LinieWierszy {
public:
    int ilosc() const { return int(linie_.size()); }

    // n rows, of which the first `zostaja` keep their lines.
    void zmienIlosc(int n, int zostaja) {
        const int bylo = ilosc();
        zostaja = std::clamp(zostaja, 0, std::min(bylo, n));
        linie_.resize(std::size_t(zostaja));
        linie_.resize(std::size_t(n), 0);
        if (zostaja == bylo) {
            // Rows appended: each new node sums the rows it covers.
            drzewo_.resize(std::size_t(n) + 1, 0);
            for (int i = bylo + 1; i <= n; ++i) {
                drzewo_[std::size_t(i)] = suma(i - 1) - suma(i - (i & -i));
            }
            return;
        }
        drzewo_.assign(std::size_t(n) + 1, 0);
        for (int i = 1; i <= n; ++i) {
            drzewo_[std::size_t(i)] += dodatkowe(i - 1);
            if (const int j = i + (i & -i); j <= n) {
                drzewo_[std::size_t(j)] += drzewo_[std::size_t(i)];
            }
        }
    }

    // Lines of row r; 0 while it was not laid out.
    int linie(int r) const { return linie_[std::size_t(r)]; }

    void ustaw(int r, int linii) {
        const int zmiana = std::max(0, linii - 1) - dodatkowe(r);
        linie_[std::size_t(r)] = std::uint8_t(linii);
        for (int i = r + 1; i <= ilosc(); i += i & -i) {
            drzewo_[std::size_t(i)] += zmiana;
        }
    }

    // The first line of row r (of the row after the last for r = ilosc()).
    int liniaWiersza(int r) const { return r + suma(r); }
    int razem() const { return liniaWiersza(ilosc()); }

    // The row that line l belongs to and the line within it.
    std::pair<int, int> wierszNaLinii(int l) const {
        int r = 0; // the largest row whose first line is at most l
        int przed = 0;
        int krok = 1;
        while (krok * 2 <= ilosc()) {
            krok *= 2;
        }
        for (; krok > 0; krok /= 2) {
            const int nastepny = r + krok;
            if (nastepny <= ilosc() && nastepny + przed + drzewo_[std::size_t(nastepny)] <= l) {
                r = nastepny;
                przed += drzewo_[std::size_t(nastepny)];
            }
        }
        r = std::clamp(r, 0, std::max(0, ilosc() - 1));
        return {r, std::max(0, l - liniaWiersza(r))};
    }

private:
    int dodatkowe(int r) const { return std::max(0, int(linie_[std::size_t(r)]) - 1); }

    // Lines beyond the first of the rows before row k.
    int suma(int k) const {
        int s = 0;
        for (int i = k; i > 0; i -= i & -i) {
            s += drzewo_[std::size_t(i)];
        }
        return s;
    }

    std::vector<std::uint8_t> linie_;
    std::vector<int> drzewo_{0};
};

} // namespace czasomer::ui
