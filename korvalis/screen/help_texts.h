// The texts of the two help rows: row 24 (a one-line help) and row 25 (the key
// hints). In the hint lines the bytes 18h, 19h, 1Ah, 1Bh and 1Dh are the PC's
// arrows up, down, right, left and left-right.
#pragma once
#include <cstdint>
#include <string_view>

#include "console/text/cp437_literal.h"
#include "console/input/keys.h"

namespace HelpLineTable {

// One stretch of a hint line in one colour.
struct HintPiece {
    // Written byte by byte by write_text at the cursor, so a stretch running past the last column
    // is cut there.
    std::string_view text;
    // Any colour set_text_color takes. Values of 16 and up would blink on a colour adapter and be
    // skipped on monochrome; the pieces here use 14 and 7.
    int color;
};

// On monochrome set_text_color folds 14 into bright 15, so key names still stand out.
constexpr int yellow = 14;
// Stays 7 on monochrome too: normal text beside the bright key names.
constexpr int grey = 7;

// Row 25 while the menu bar has the keys.
inline const HintPiece main_hints[] = {
    {"\x1b", yellow},
    {",", grey},
    {"\x1a", yellow},
    {CP437(" - fömenüváltás, "), grey},
    {"ENTER", yellow},
    {CP437(" - kiválasztás, vagy "), grey},
    {"S, F, T, L, M, O, B", yellow},
    {CP437(" - a fömenük."), grey},
};

// Row 25 while a pull-down has the keys.
inline const HintPiece pull_down_hints[] = {
    {"\x18", yellow},
    {",", grey},
    {"\x19", yellow},
    {CP437(" - almenüpontok, "), grey},
    {"ENTER", yellow},
    {CP437(" - kiválasztás, "), grey},
    {"\x1b", yellow},
    {",", grey},
    {"\x1a", yellow},
    {CP437(" - almenüváltás, "), grey},
    {"ESC", yellow},
    {CP437(" - FÖMENÜ."), grey},
};

// Row 24 while the menu bar has the keys, by main menu.
inline const std::string_view main_help[8] = {
    "",
    CP437("Adatbázis létrehozása vagy meglevö betöltése, átnevezése, törlése. Mezök."),
    CP437("Adatok bevitele, módosítása az adatbázisban."),
    CP437("A bevitt hibás vagy felesleges adatok törlése az adatbázisból."),
    CP437("Adat részletlista összeállítás, összegzés, gyüjtés, rendezés."),
    CP437("A memóriában levö (szürt)adatbázis, kimentése, vagy másolat készítés róla."),
    CP437("Hang, hibahang, havazás ellenörzés, listacél, keretszín, kurzorméret beállítás."),
    CP437("Kilépés a rendszerböl."),
};

// Row 24 while a pull-down has the keys, by main menu and entry.
inline const std::string_view item_help[8][7] = {
    {},
    {"",
     CP437("Az adatbázis betöltése a memóriába a munka megkezdéséhez."),
     CP437("új adatbázis készítése más adatok tárolására."),
     CP437("A bentlevö adatbázis nevének (azonosító) és fejlécének megváltoztatása."),
     CP437("Adatbázis törlése a lemezröl. Vigyázat, végleg elvész az adatbázis!"),
     CP437("Adatbázismezök (oszlopok) hosszának és fejlécének megadása.")},
    {"",
     CP437("Adatok felvitele és módosítása (bövítés, csere, másolás)."),
     CP437("Számok automatikus jobbraigazítása bevitelkor.")},
    {"",
     CP437("Kiválasztott sorok törlése az adatbázisból."),
     CP437("Teljes adatbázis törlése a memóriából. Az adatbázis mentés után végleg elvész!"),
     CP437("Egyedi törlésnél megkérdezze-e, hogy biztos törölni akarsz?")},
    {"",
     CP437("Lista a teljes adatbázisról képernyöre vagy nyomtatóra."),
     CP437("Valamilyen szempont szerinti részletlista készítése képernyöre vagy nyomtatóra."),
     CP437("Számokat tartalmazó mezö (oszlop) adatainak összegzése. Csak képernyöre."),
     CP437("Valamilyen részadat adatbázisban való elöfordulásának megszámlálása."),
     CP437("Az adatbázis rendezése valamelyik mezö (oszlop) szerint.")},
    {"",
     CP437("Az adatbázisban bekövetkezett változások kimentése lemezre."),
     CP437("A memóriában levö adatbázisról másolat készítés másik könyvtárba v. lemezre."),
     CP437("Az adatbázis szerkezetét leíró formaadatok kimentése lemezre."),
     CP437("Az adatbázis és a formaadatok kimentése új néven(a régi nevüek is megmaradnak)."),
     CP437("Szürt lista kimentése lemezre.")},
    {"",
     CP437("Legyen-e minden fontosabb funkció müködésekor hang."),
     CP437("Legyen-e hiba elkövetésekor figyelmeztetö hang."),
     CP437("Havazás elkerülése (csak CGA kártya és XT gép esetén lényeges!)"),
     CP437("A listázás eredménye a képrnyöre vagy a nyomtatóra kerüljön."),
     CP437("A képernyö keretszínének beállítása (Hercules kártyán nem mükdik!)."),
     CP437("A kurzor méretének beállítása.")},
    {"",
     CP437("A munka folytatása."),
     CP437("Kilépés a rendszerböl vissza a DOS-ba.")},
};

// Key-hint lines shared by several command contexts.
inline const std::string_view hint_a =
    CP437("Nyilak-mozog, PgUp,PgDn-lapoz, Home-eleje, End-vége, Enter-kiválaszt, Esc-kilép");
// Used by eleven contexts: 2, 3, 5, 13, 17, 18, 21, 25, 26, 30 and 31. Traced through
// write_context_hints, "Del," stays yellow, the arrow byte after it is yellow, and only "-töröl"
// turns grey, so one explanation serves two keys. The backslash in "Ins-ráír\beszúr" switches
// nothing and stays grey.
inline const std::string_view hint_b = CP437(
    "Ctrl+" "\x1d" "-mozog, Ins-ráír\\beszúr, Del," "\x1b"
    "-töröl, Ctrl+Home,End-eleje\\vége, Esc-kilép");
// Used by contexts 9 and 10. Each letter is yellow, and its "-" turns the rest grey up to the
// comma. After the comma the colour is yellow again, so " N" is written yellow.
inline const std::string_view hint_c = CP437("I-igen, N-nem");
// Used by contexts 11, 22 and 27. In "Ctrl+G,F,L-keres" the commas keep the colour yellow, so all
// of "Ctrl+G,F,L" is one yellow stretch. G, F and L have no entry in key_names; as single capitals
// after the prefix, each is taken with Ctrl.
inline const std::string_view hint_d = CP437(
    "\x18" "," "\x19" "-fel\\le, PgUp,PgDn-lapoz, Home,End-eleje\\vége, Ctrl+G,F,L-keres, Esc-kilép");
// Used by contexts 24 and 29. Unlike hint_a, it names only Enter, the two arrows and Esc.
inline const std::string_view hint_e = CP437("Enter-kiválasztás, " "\x18" "," "\x19" "-fel\\le, Esc-kilépés");

// Row 24 while a command runs, by context number.
inline const std::string_view context_help[32] = {
    "",
    CP437("A betöltendö adatbázis kiválasztása, betöltése."),
    CP437("új adatbázis nevének (azonosító) és fejlécének megadása."),
    CP437("A bentlevö adatbázis nevének(azonosító) és fejlécének módosítása."),
    CP437("A törlendö adatbázis kiválasztása, törlése."),
    CP437("Az adatbázis mezöhosszainak és a mezök fejlécének megadása, módosítása."),
    CP437("A képernyökeret színének beállítása (Hercules kártyán nem müködik!)."),
    CP437("A kurzor méretének beállítása."),
    CP437("Ctrl+ B-beszúr G-ugrás F-keres L-következö A-csere K-kijelöl C-másol N-megnéz"),
    CP437("Az adatbázist leíró, megváltoztatott formaadatok kimentése lemezre."),
    CP437("A megváltoztatott adatbázis kimentése lemezre."),
    CP437("A teljes - memóriában levö - adatbázis listázása képernyöre."),
    CP437("A keresési hely kiválasztása (melyik mezöben keressen)."),
    CP437("A keresendö adat vagy adatrész megadása."),
    CP437("Adatrész kijelölés másoláshoz a felvitel kurzorpozíciójától."),
    CP437("A kijelölt adatrész megnézése."),
    CP437("Minden csere elött megkérdezze, hogy cseréljen-e, vagy menjen végig magától?"),
    CP437("Mire cseréljen? Vigyázat, ha túl hosszút adunk meg lemaradhat a vége!"),
    CP437("A másolat mentéséhez útvonal megadás. Ha az eredeti megfelel üss Enter-t!"),
    CP437("Az adatbázis egy sorának törlése a memóriából."),
    CP437("Növekvö vagy csökkenö sorrendben rendezzen?"),
    CP437("Mi szerint szürje a listát? (Pl.: \"??A\" - minden, aminek a 3. karaktere \"A\".)"),
    CP437("A maszk alapján szürt adatbázis listázása."),
    CP437("Adatbázis nyomtatása."),
    CP437("A szürés bizonyos sorszámu sorokra vagy bizonyos adatu sorokra történjen?"),
    CP437("Mi legyen a sorszám szerint szürt adatbázis elsö rekordja?"),
    CP437("Mi legyen a sorszám szerint szürt adatbázis utolsó rekordja?"),
    CP437("Sorszám szerint szürt adatbázis listázása."),
    CP437("Tájékoztató a programról."),
    CP437("A tejes adatatbázist rendezze, vagy csak egy részét?"),
    CP437("Az elsö rendezendö sor megadása."),
    CP437("Az utolsó rendezendö sor megadása."),
};

// Row 25 while a command runs, by context number. Written from yellow: a "-"
// turns the colour grey before it, a "," back to yellow after it.
inline const std::string_view context_hints[32] = {
    "",
    hint_a,
    hint_b,
    hint_b,
    hint_a,
    hint_b,
    CP437("Nyilak fel,le - szinállítás, Enter, Esc - befejezés"),
    CP437("Nyilak fel,le - méretállítás, Enter, Esc - befejezés"),
    CP437("Nyilak-mozgás, Home,End-eleje\\vége, PgUp,PgDn-lapozás, +szerk.gombok, Esc-kilép"),
    hint_c,
    hint_c,
    hint_d,
    CP437("PgUp,PgDn-keresési hely váltás, Enter-kiválasztás, " "\x18" "," "\x19"
          "-fel\\le, Esc-befejezés"),
    hint_b,
    CP437("\x1d" "-kijelölés növelés\\csökkentés, Enter-kijelölés befejezése, Esc-kilép"),
    CP437("Folytatáshoz nyomj egy gombot!"),
    CP437("PgUp,PgDn-igen\\nem váltás, Enter-kiválasztás, " "\x18" "," "\x19" "-fel\\le, Esc-kilépés"),
    hint_b,
    hint_b,
    CP437("Enter-töröl, " "\x18" "," "\x19"
          "-fel\\le, PgUp,PgDn-lapoz, Home,End-eleje\\vége, Ctrl+G,F,L-keres"),
    CP437("PgUp,PgDn-növekvö\\csökkenö váltás, Enter-kiválasztás, " "\x18" "," "\x19"
          "-fel\\le, Esc-kilépés"),
    hint_b,
    hint_d,
    CP437("Esc - gombra megszakítom a nyomtatást!"),
    hint_e,
    hint_b,
    hint_b,
    hint_d,
    CP437("Ha elolvastad nyomj le egy tetszöleges gombot!"),
    hint_e,
    hint_b,
    hint_b,
};

// The key names of the hint lines (the yellow words of row 25) and the keys
// a click on them gives; a single capital letter is that letter, and after
// "Ctrl+" every name of the same stretch is taken with Ctrl.
struct KeyName {
    // Compared with the words drawn on row 25. Both spellings are listed because the menu hint
    // lines write ENTER and ESC in capitals, while the context hints write Enter and Esc.
    std::string_view name;
    // True when code is taken as a scan code, as for the arrows and PgUp; false when it is a plain
    // ASCII code such as Enter or Esc.
    bool extended;
    // A value from console::ascii or console::scan, as extended says.
    uint8_t code;
};
// Several names can give one key, such as the up-arrow byte and "fel", or "ENTER" and "Enter". The
// left-right arrow byte 1Dh has no entry here.
inline const KeyName key_names[] = {
    {"ENTER", false, console::ascii::enter},
    {"Enter", false, console::ascii::enter},
    {"ESC", false, console::ascii::esc},
    {"Esc", false, console::ascii::esc},
    {"Tab", false, console::ascii::tab},
    {"PgUp", true, console::scan::page_up},
    {"PgDn", true, console::scan::page_down},
    {"Home", true, console::scan::home},
    {"End", true, console::scan::end},
    {"Ins", true, console::scan::insert},
    {"Del", true, console::scan::del},
    {"\x18", true, console::scan::up},
    {"\x19", true, console::scan::down},
    {"\x1b", true, console::scan::left},
    {"\x1a", true, console::scan::right},
    {"fel", true, console::scan::up},
    {"le", true, console::scan::down},
    {"F1", true, console::scan::f1},
    {"F2", true, console::scan::f2},
    {"F3", true, console::scan::f3},
    {"F4", true, console::scan::f4},
    {"F5", true, console::scan::f5},
    {"F6", true, console::scan::f6},
    {"F7", true, console::scan::f7},
    {"F8", true, console::scan::f8},
    {"F9", true, console::scan::f9},
    {"F10", true, console::scan::f10},
};
// Opens a stretch whose names all take Ctrl. In hint_b, "Ctrl+Home,End" makes both Home and End
// Ctrl keys, while the Home and End of hint_d, with no prefix, stay plain.
inline const std::string_view ctrl_prefix = "Ctrl+";

}  // namespace HelpLineTable
