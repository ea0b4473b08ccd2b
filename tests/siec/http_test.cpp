/*
 * Checks the text a small HTTP server reads and writes, working on strings alone with no socket
 * opened. Request bytes go through czytajGlowe, which yields a state and, for a finished head, its
 * target; zasob and rozpoznaj then match such a target against a key in its first path segment.
 * The remaining tests cover the form of the keys, the head of a response, and the JSON that
 * carries the state to the page. The table-driven tests take their rows from the INSTANTIATE
 * lists, so a new case is usually one more row. The two key constants are shared by the path and
 * key tests and are not changed.
 */
#include "siec/http.h"
#include "siec/stan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace czasomer::siec;

namespace {

// One request head and what reading it must give. The last three fields have defaults, so a
// refused or unfinished head names its state alone.
struct PrzypadekGlowy {
    const char* opis;
    std::string bajty;
    Glowa::Stan stan;
    std::string cel = {};
    // Whether the connection stays open after the answer: HTTP/1.1 keeps it unless told to close,
    // HTTP/1.0 closes it unless told to keep it alive.
    bool zostaw = false;
    // The body length the head declares, not the bytes that have arrived: the 1 KiB case expects
    // 1024 with no body byte given.
    std::size_t tresc = 0;
};

class CzytanieGlowy : public testing::TestWithParam<PrzypadekGlowy> {};

TEST_P(CzytanieGlowy, ReadsWhatARequestHeadSaysAndRefusesTheRest) {
    const PrzypadekGlowy& p = GetParam();
    const Glowa g = czytajGlowe(p.bajty);
    EXPECT_EQ(g.stan, p.stan) << p.opis;
    // The other fields are compared for a finished head alone; for other states this test sets no
    // rule on what they hold.
    if (p.stan == Glowa::Stan::Gotowa) {
        EXPECT_EQ(g.cel, p.cel) << p.opis;
        EXPECT_EQ(g.zostaw, p.zostaw) << p.opis;
        // A reader cuts its buffer at dlugosc to go on, so it must not reach past the bytes given.
        EXPECT_LE(g.dlugosc, p.bajty.size()) << p.opis;
        EXPECT_EQ(g.tresc, p.tresc) << p.opis;
    }
}

// Thirty-two digits with the letters in lowercase, so the cases below can miss it by one digit too
// few, one too many, or by case alone.
const std::string Klucz = "0123456789abcdef0123456789abcdef";

// The limits are tried from both sides. A POST may declare 1024 bytes but not 1025, and a repeated
// length passes only when both agree. In the head limit cases the fixed text takes 23 bytes: 16
// for the request line with its line end, 3 for "X: " and 4 for the closing line ends. Filling
// with NajdluzszaGlowa - 23 letters therefore gives exactly the limit, and one letter more is
// refused although its end is there. A change to the request line or header name in those rows has
// to change the 23 and 22 too.
INSTANTIATE_TEST_SUITE_P(
    Glowy, CzytanieGlowy,
    testing::Values(
        PrzypadekGlowy{"a browser's GET",
                       "GET /k/stan.json HTTP/1.1\r\nHost: a\r\nAccept: */*\r\n\r\n",
                       Glowa::Stan::Gotowa, "/k/stan.json", true},
        PrzypadekGlowy{"bare line ends", "GET / HTTP/1.1\nHost: a\n\n", Glowa::Stan::Gotowa, "/",
                       true},
        PrzypadekGlowy{"HTTP/1.0 closes", "HEAD / HTTP/1.0\r\n\r\n", Glowa::Stan::Gotowa, "/",
                       false},
        PrzypadekGlowy{"HTTP/1.0 keep-alive", "GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n",
                       Glowa::Stan::Gotowa, "/", true},
        PrzypadekGlowy{"Connection: close", "GET / HTTP/1.1\r\nconnection: x, close\r\n\r\n",
                       Glowa::Stan::Gotowa, "/", false},
        PrzypadekGlowy{"a zero body is no body", "GET / HTTP/1.1\r\nContent-Length: 0\r\n\r\n",
                       Glowa::Stan::Gotowa, "/", true},
        PrzypadekGlowy{"not ended yet", "GET / HTTP/1.1\r\nHost: a\r\n", Glowa::Stan::Niepelna},
        PrzypadekGlowy{"nothing yet", "", Glowa::Stan::Niepelna},
        PrzypadekGlowy{"a POST's body", "POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcde",
                       Glowa::Stan::Gotowa, "/a", true, 5},
        PrzypadekGlowy{"a POST's 1 KiB",
                       "POST /a HTTP/1.1\r\nContent-Length: 1024\r\nContent-length: 1024\r\n\r\n",
                       Glowa::Stan::Gotowa, "/a", true, 1024},
        PrzypadekGlowy{"a POST's byte over 1 KiB",
                       "POST /a HTTP/1.1\r\nContent-Length: 1025\r\n\r\n", Glowa::Stan::ZaDuzo},
        PrzypadekGlowy{"two lengths that differ",
                       "POST /a HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n",
                       Glowa::Stan::Bledna},
        PrzypadekGlowy{"a length past 64 bits",
                       "POST /a HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
                       Glowa::Stan::Bledna},
        PrzypadekGlowy{"a GET's body", "GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcde",
                       Glowa::Stan::Bledna},
        PrzypadekGlowy{"a chunked POST", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
                       Glowa::Stan::Bledna},
        PrzypadekGlowy{"a chunked body", "GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
                       Glowa::Stan::Bledna},
        PrzypadekGlowy{"a length that is no number",
                       "GET / HTTP/1.1\r\nContent-Length: 0x0\r\n\r\n", Glowa::Stan::Bledna},
        PrzypadekGlowy{"HTTP/2's preface", "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", Glowa::Stan::Bledna},
        PrzypadekGlowy{"no version", "GET /\r\n\r\n", Glowa::Stan::Bledna},
        PrzypadekGlowy{"a target that is no path", "GET http://a/ HTTP/1.1\r\n\r\n",
                       Glowa::Stan::Bledna},
        PrzypadekGlowy{"a control byte in the target", std::string("GET /\x01 HTTP/1.1\r\n\r\n"),
                       Glowa::Stan::Bledna},
        PrzypadekGlowy{"two spaces", "GET  / HTTP/1.1\r\n\r\n", Glowa::Stan::Bledna},
        PrzypadekGlowy{"a header without a colon", "GET / HTTP/1.1\r\nHost a\r\n\r\n",
                       Glowa::Stan::Bledna},
        PrzypadekGlowy{"a header name with a space", "GET / HTTP/1.1\r\nHo st: a\r\n\r\n",
                       Glowa::Stan::Bledna},
        PrzypadekGlowy{"20 KiB of one header",
                       "GET / HTTP/1.1\r\nX: " + std::string(20 * 1024, 'a') + "\r\n\r\n",
                       Glowa::Stan::ZaDluga},
        PrzypadekGlowy{"8 KiB exactly, its end included",
                       "GET / HTTP/1.1\r\nX: " + std::string(NajdluzszaGlowa - 23, 'a') +
                           "\r\n\r\n",
                       Glowa::Stan::Gotowa, "/", true},
        PrzypadekGlowy{"one byte over, the end unseen",
                       "GET / HTTP/1.1\r\nX: " + std::string(NajdluzszaGlowa - 22, 'a') +
                           "\r\n\r\n",
                       Glowa::Stan::ZaDluga},
        PrzypadekGlowy{"8 KiB of a head not ended",
                       "GET / HTTP/1.1\r\nX: " + std::string(NajdluzszaGlowa, 'a'),
                       Glowa::Stan::ZaDluga}));

// A plain TEST can share the fixture's name, as the table's tests are registered under the prefix
// Glowy/.
TEST(CzytanieGlowy, TakesOneRequestAtATimeFromPipelinedBytes) {
    const std::string dwa = "GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n";
    const Glowa a = czytajGlowe(dwa);
    ASSERT_EQ(a.stan, Glowa::Stan::Gotowa);
    EXPECT_EQ(a.cel, "/a");
    // The second read starts where the first head ended, so dlugosc has to count the blank line as
    // well. Each head here is 15 characters and two line ends, 19 bytes; one byte less would leave
    // a stray line feed before the second GET.
    const Glowa b = czytajGlowe(std::string_view(dwa).substr(a.dlugosc));
    ASSERT_EQ(b.stan, Glowa::Stan::Gotowa);
    EXPECT_EQ(b.cel, "/b");
    // 19 + 19 = 38, the whole string: no byte is skipped between the heads or counted twice.
    EXPECT_EQ(a.dlugosc + b.dlugosc, dwa.size());
}

struct PrzypadekSciezki {
    std::string cel;
    Zasob zasob;
};

class Sciezki : public testing::TestWithParam<PrzypadekSciezki> {};

TEST_P(Sciezki, LeadOnlyUnderTheKey) {
    EXPECT_EQ(zasob(GetParam().cel, Klucz), GetParam().zasob) << GetParam().cel;
}

// What follows a question mark plays no part in the match. The rest is compared as it stands: a
// doubled slash, a dot segment, a trailing slash after a file name or a missing one after the key
// leads to Brak instead of being tidied into a known path.
INSTANTIATE_TEST_SUITE_P(
    Zasoby, Sciezki,
    testing::Values(PrzypadekSciezki{"/" + Klucz + "/", Zasob::Strona},
                    PrzypadekSciezki{"/" + Klucz + "/?odswiez=1", Zasob::Strona},
                    PrzypadekSciezki{"/" + Klucz + "/stan.json", Zasob::Stan},
                    PrzypadekSciezki{"/" + Klucz + "/zdarzenia", Zasob::Zdarzenia},
                    PrzypadekSciezki{"/" + Klucz + "/wyniki", Zasob::Wyniki},
                    PrzypadekSciezki{"/" + Klucz, Zasob::Brak},
                    PrzypadekSciezki{"/" + Klucz + "/inne", Zasob::Brak},
                    PrzypadekSciezki{"/" + Klucz + "/stan.json/", Zasob::Brak},
                    PrzypadekSciezki{"/" + Klucz + "//stan.json", Zasob::Brak},
                    PrzypadekSciezki{"/" + Klucz + "/../stan.json", Zasob::Brak},
                    PrzypadekSciezki{"/" + Klucz.substr(0, 31) + "/", Zasob::Brak},
                    PrzypadekSciezki{"/" + Klucz + "0/", Zasob::Brak},
                    PrzypadekSciezki{"/0123456789ABCDEF0123456789ABCDEF/", Zasob::Brak},
                    PrzypadekSciezki{"/stan.json", Zasob::Brak}, PrzypadekSciezki{"/", Zasob::Brak},
                    PrzypadekSciezki{"//", Zasob::Brak}));

// Also a well-formed key, and different from Klucz in every position, so neither can pass for the
// start of the other.
const std::string Pomocnika = "fedcba9876543210fedcba9876543210";

// The helper's key belongs to the case, so the same path can be tried against different settings
// of it.
struct PrzypadekCelu {
    std::string cel;
    std::string kluczPomocnika;
    Zasob zasob;
    bool pomocnik;
};

class Cele : public testing::TestWithParam<PrzypadekCelu> {};

// Both the resource and the flag are checked, since the two keys share some paths: the page under
// either key is Strona, and only pomocnik tells them apart.
TEST_P(Cele, TheHelpersKeyAloneActsAndTheReadoutsOnlyReads) {
    const Cel c = rozpoznaj(GetParam().cel, Klucz, GetParam().kluczPomocnika);
    EXPECT_EQ(c.zasob, GetParam().zasob) << GetParam().cel;
    EXPECT_EQ(c.pomocnik, GetParam().pomocnik) << GetParam().cel;
}

// czas and akcja exist under the helper's key alone; under the readout's key they are Brak, just
// like an unknown path. A path that leads nowhere also leaves pomocnik false.
INSTANTIATE_TEST_SUITE_P(
    Pomocnicy, Cele,
    testing::Values(PrzypadekCelu{"/" + Klucz + "/", Pomocnika, Zasob::Strona, false},
                    PrzypadekCelu{"/" + Klucz + "/zdarzenia", Pomocnika, Zasob::Zdarzenia, false},
                    PrzypadekCelu{"/" + Klucz + "/czas", Pomocnika, Zasob::Brak, false},
                    PrzypadekCelu{"/" + Klucz + "/akcja", Pomocnika, Zasob::Brak, false},
                    PrzypadekCelu{"/" + Pomocnika + "/", Pomocnika, Zasob::Strona, true},
                    PrzypadekCelu{"/" + Pomocnika + "/stan.json", Pomocnika, Zasob::Stan, true},
                    PrzypadekCelu{"/" + Pomocnika + "/czas", Pomocnika, Zasob::Czas, true},
                    PrzypadekCelu{"/" + Pomocnika + "/akcja?x", Pomocnika, Zasob::Akcja, true},
                    PrzypadekCelu{"/" + Pomocnika + "/akcja", "", Zasob::Brak, false},
                    PrzypadekCelu{"//akcja", "", Zasob::Brak, false},
                    PrzypadekCelu{"/" + Pomocnika + "/", "", Zasob::Brak, false}));

TEST(Klucz, IsThirtyTwoLowercaseHexDigits) {
    EXPECT_TRUE(poprawnyKlucz(Klucz));
    // Several of these have the right length, so that the alphabet alone must refuse them: a
    // letter past F, uppercase hex digits, and a space at the end.
    for (const std::string& zly :
         {std::string(), Klucz.substr(1), Klucz + "0", std::string(32, 'G'),
          std::string("0123456789ABCDEF0123456789abcdef"), std::string(31, 'a') + " "}) {
        EXPECT_FALSE(poprawnyKlucz(zly)) << zly;
    }
    // Bytes below 0x10 come first because they need their leading zero: 0x00 and 0x01 must give
    // "0001", or the key would fall short of 32 digits.
    const unsigned char bajty[16] = {0x00, 0x01, 0xab, 0xff, 0x10, 0x20, 0x30, 0x40,
                                     0x50, 0x60, 0x70, 0x80, 0x90, 0xa0, 0xb0, 0xc0};
    EXPECT_EQ(kluczZBajtow(bajty), "0001abff102030405060708090a0b0c0");
    EXPECT_FALSE(rowneWStalymCzasie("", ""));
    // The first sixteen digits agree with the key, so a comparison that stopped at the shorter
    // text would accept them.
    EXPECT_FALSE(rowneWStalymCzasie(Klucz.substr(0, 16), Klucz));
    EXPECT_TRUE(rowneWStalymCzasie(Klucz, Klucz));
}

TEST(Odpowiedz, KeepsThePageToItselfAndTellsHowItEnds) {
    const std::string g = glowaOdpowiedzi({404, "text/plain", 3, true, {}, {}});
    EXPECT_THAT(g, testing::StartsWith("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_THAT(g, testing::HasSubstr("Content-Length: 3\r\n"));
    EXPECT_THAT(g, testing::HasSubstr("Referrer-Policy: no-referrer\r\n"));
    EXPECT_THAT(g, testing::HasSubstr("Cache-Control: no-store\r\n"));
    EXPECT_THAT(g, testing::HasSubstr("Connection: close\r\n"));
    EXPECT_THAT(g, testing::EndsWith("\r\n\r\n"));
    // A stream's length is not known when its head is sent, so without a length there must be no
    // Content-Length line; a browser would stop reading at whatever number stood there.
    const std::string strumien =
        glowaOdpowiedzi({200, "text/event-stream", std::nullopt, true, {}, {}});
    EXPECT_THAT(strumien, testing::Not(testing::HasSubstr("Content-Length")));
    EXPECT_THAT(glowaOdpowiedzi({431, "", 0, true, {}, {}}),
                testing::StartsWith("HTTP/1.1 431 Request Header Fields Too Large\r\n"));
}

TEST(Json, NoTextEndsItsStringAScriptOrATag) {
    EXPECT_EQ(jsonTekst("a\"b\\c\nd"), R"("a\"b\\c\nd")");
    // The escapes read back as the same characters in JSON, while an HTML parser finds no closing
    // script tag in the text.
    EXPECT_EQ(jsonTekst("</script><b>&"), R"("\u003c/script\u003e\u003cb\u003e\u0026")");
    // JSON demands escapes below 0x20 only; 0x7f is escaped here as well.
    EXPECT_EQ(jsonTekst(std::string("\x01\x1f\x7f", 3)), R"("\u0001\u001f\u007f")");
    // Letters and signs beyond ASCII go through as their own bytes, unescaped. The minus here is
    // the typographic sign, not a hyphen.
    EXPECT_EQ(jsonTekst("Zostało −0,5"), "\"Zostało −0,5\"");
}

// The whole text is compared, so a field added, renamed or moved in stanJson must be changed here
// too. roznice and wyniki are left unset and appear with their defaults.
TEST(Json, TheStateHoldsEveryFieldThePageReads) {
    StanOdczytu s;
    s.wersja = 7;
    s.trwa = true;
    // The fractions used in this test are halves and quarters, which a double holds exactly, so no
    // rounding tail can appear in the text.
    s.odStartu = 12.5;
    s.chwilaMs = 1000;
    s.zapisow = 3;
    s.zapis = "Zapis 2: 1,5 s";
    // The number, its seconds, the difference from the previous one and the difference from the
    // average; the absent last one must be written as null, not left out.
    s.miedzyczas = StanOdczytu::Miedzyczas{2, 1.5, -0.25, std::nullopt};
    s.celSekund = 300;
    s.stanCelu = "przed";
    s.tekstCelu = "Zostało 4:48";
    s.separator = ",";
    s.nazwa = "Bieg \"Niepodległości\"";
    s.kategorie = {
        {"Dziewczęta", 65.5, {"12 Kowalska Zofia, 0:05:21,3, 1. miejsce w kategorii Dziewczęta"}},
        {"Chłopcy", std::nullopt, {}}};
    // stanJson leaves its object open, so the closing brace is added here; a caller has to do the
    // same before the text can be parsed.
    const std::string j = stanJson(s) + "}";
    EXPECT_EQ(j, R"({"wersja":7,"trwa":true,"odStartu":12.5,"chwila":1000,"zapisow":3,)"
                 R"("zapis":"Zapis 2: 1,5 s","roznice":"","miedzyczas":{"numer":2,"sekundy":1.5,)"
                 R"("odPoprzedniego":-0.25,"odSredniej":null},"cel":300,"stanCelu":"przed",)"
                 R"("tekstCelu":"Zostało 4:48","separator":",","nazwa":"Bieg \"Niepodległości\"",)"
                 R"("wyniki":false,"kategorie":[{"nazwa":"Dziewczęta","odStartu":65.5,"ostatni":)"
                 R"(["12 Kowalska Zofia, 0:05:21,3, 1. miejsce w kategorii Dziewczęta"]},)"
                 R"({"nazwa":"Chłopcy","odStartu":null,"ostatni":[]}]})");
}

} // namespace
