// The texts of the menu bar, the pull-down entries, their state words and the
// fixed screens (title box, main screen, information screen).
#pragma once
#include <string_view>

#include "console/text/cp437_literal.h"

namespace MenuTexts {

// The seven main menus; the first letter of each is its hotkey.
inline const std::string_view labels[8] = {
    "", CP437("Start"), CP437("Felvitel"), CP437("Törlés"), CP437("Listázás"),
    CP437("Mentés"), CP437("Opciók"), CP437("Befejezés"),
};

// Pull-down entries by menu and entry (1-based). Entries that carry a state
// word hold only the label here; the word follows it directly.
inline const std::string_view entries[8][7] = {
    {},
    {"", CP437("Adatbázis betöltés"), CP437("új adatbázis készítés"),
     CP437("Adatbázis átnevezés"), CP437("Adatbázis törlés"), CP437("Mezök hossza, fejléce")},
    {"", CP437("Felvitel, módosítás"), CP437("Jobbraigazítás   ")},
    {"", CP437("Egyedi törlés"), CP437("Teljes törlés"), CP437("Kérdezés   ")},
    {"", CP437("Teljes lista"), CP437("Szürt lista"), CP437("Összeg"), CP437("Gyüjtés"),
     CP437("Rendezés")},
    {"", CP437("Adatbázis aktualizálás"), CP437("Másolat készítés"),
     CP437("Formaadatok mentése"), CP437("Mentés új néven"), CP437("Szürt lista mentése")},
    {"", CP437("Hang         "), CP437("Hibahang     "), CP437("Snow check   "),
     CP437("Lista "), CP437("Keretszín állítás"), CP437("Kurzorméret állítás")},
    {"", CP437("Nem"), CP437("Igen")},
};

inline const std::string_view word_on = CP437("BE");
inline const std::string_view word_off = CP437("KI");
inline const std::string_view word_printer = CP437("nyomtatóra");
inline const std::string_view word_screen = CP437("képernyöre");

// Main screen.
inline const std::string_view title_row = CP437("KORVALIS - Adatnyilvántartó rendszer");
inline const std::string_view status_help = CP437(" Segítség ");
inline const std::string_view status_current_row = CP437(" Adatsor:    0. ");
inline const std::string_view status_row_count = CP437(" Adatszám:    0 ");

// Title box.
inline const std::string_view title_name = CP437("K O R V A L I S");
inline const std::string_view title_subtitle = CP437("Adatnyilvántartó rendszer");
inline const std::string_view title_version = CP437("Verzió: 1.6   1991.03.09.");
inline const std::string_view title_prompt = CP437("Nyomj le egy tetszöleges gombot!");

// Information screen: the heading at (30, 5), then rows 6-20 from column 3.
inline const std::string_view info_heading = CP437("T á j é k o z t a t ó");
inline const std::string_view info_lines[15] = {
    CP437(" KORVALIS adatnyilvántartó rendszer kisebb adatbázisok kezelésére alkalmas."),
    CP437("A program a memóriában dolgozik, ezért az általa kezelt adatbázis maximális"),
    CP437("mérete a memória méretétöl függ,  de semmikép nem haladhatja meg a 5000 re-"),
    CP437("kordot! Egy rekord maximum 9 mezöböl és 80 karakterböl állhat. Ezen belül a"),
    CP437("mezök számára és a hosszukra vonatkozó megkötés nincs."),
    CP437(" A rendszer minden segédprogram nélkül biztosítja az ékezetes betük haszná-"),
    CP437("latát:   [ = ö,  ] = ü,  ; = é,  ' = á,  ALT+u = ú,  ALT+i = í,  ALT+o = ó."),
    CP437("CTRL+o = ô, CTRL+u = û. SHIFT használata melett elérhetö még az:Ö, Ü, É, Å."),
    CP437("Az ékezet használatát a TAB gombbal lehet ki-be kapcsolni."),
    CP437(" A programba egy olyan rutin is be van építve, ami - ha nem nyúlnak a bil-"),
    CP437("lentyüzethez 2 percig - \"lekapcsolja\" a képernyöt. Valójában nem kapcsolja"),
    CP437("le a képernyöt, hanem letörli, és utánna egy \"kigyót\" mozgat rajta."),
    CP437("Erre azért van szükség, mert ha a képernyön huzamosabb ideig ugyanaz az áb-"),
    CP437("ra van, az eltávolíthatatlanul beleéghet a monitor képcsövébe. Az elmentett"),
    CP437("képernyö bármely gomb lenyomására visszakapható!"),
};

// Option dialogs.
inline const std::string_view border_dialog = CP437("Keretszin állitás");
inline const std::string_view cursor_dialog = CP437("Kurzor: ");

// Start-up refusal when not even one row fits in memory.
inline const std::string_view no_memory = CP437("Nincs elég memória a program futtatásához!");

}  // namespace MenuTexts
