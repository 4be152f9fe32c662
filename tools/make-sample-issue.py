#!/usr/bin/env python3
"""Writes the sample issue of the magazine, examples/issue01/pc1 .. pc8.

Most articles are plain text in code page 437, as the magazine always wrote
them: ő and ű as the codes 147 and 150 (ô and û in the plain code page), Ő
and Ű as Ö and Ü, Á as 143, Í Ó Ú as I O U. Two are saved as a text editor
of today saves them, in UTF-8 with every Hungarian letter as it is: pc6
with a byte-order mark and CR LF line ends, pc8 without a mark and with LF.
magreader shows both kinds.

Run from anywhere: python3 tools/make-sample-issue.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.join(HERE, "..", "examples", "issue01")

LINE_WIDTH = 80
MAX_LINES = 451

FOLD = str.maketrans({"ő": "ô", "ű": "û", "Ő": "Ö", "Ű": "Ü", "Á": "Å", "Í": "I", "Ó": "O", "Ú": "U"})


# The articles saved in UTF-8: name -> (byte-order mark, line end).
UTF8_ARTICLES = {"pc6": (True, "\r\n"), "pc8": (False, "\n")}

# The magazine's ô and û are ő and ű in a UTF-8 article.
UNFOLD = str.maketrans({"ô": "ő", "û": "ű"})


def encode(text):
    return text.translate(FOLD).encode("cp437")


def file_bytes(name, lines):
    if name not in UTF8_ARTICLES:
        return b"".join(encode(line) + b"\n" for line in lines)
    mark, end = UTF8_ARTICLES[name]
    text = "".join(line.translate(UNFOLD) + end for line in lines)
    return (b"\xef\xbb\xbf" if mark else b"") + text.encode("utf-8")


def rule(ch="─"):
    return ch * LINE_WIDTH


def centered(text):
    return text.center(LINE_WIDTH).rstrip()


# ---- pc1: exactly 11 lines, one page --------------------------------------
PC1 = [
    centered("EGY KIS BEVEZETÖ"),
    "",
    "Szia, kedves Olvasó! Ez a KREMOL NEWS elsô száma, egy lemezen érkezô újság,",
    "amelyet gépen olvasol, és amelyet bátran másolhatsz a barátaidnak.",
    "",
    "A menüben a nyilakkal választasz, Enterrel nyitod meg a cikket. A cikkben",
    "a nyilak soronként, a Page Up és a Page Down oldalanként lapoznak; a szóköz",
    "visz vissza a menübe. Az Esc a menüben búcsúzik el tôled.",
    "",
    "Jó olvasást kíván:",
    "                                              a KREMOL NEWS szerkesztôsége",
]

# ---- pc2: exactly 451 lines, the longest an article may be ------------------
PC2_INTRO = [
    centered("A TIKKASZTÁS MAGASISKOLÁJA"),
    centered("avagy hogyan éljük túl a nyári programozást"),
    "",
    "Nyáron a szobában áll a levegô, a gép ventilátora zúg, és a programozó lassan",
    "maga is felforrósodik. Ez a cikk egy teljes nyár naplója: minden napra jut egy",
    "jó tanács, egy kudarc és egy apró gyôzelem. Olvasd lassan, mert hosszú, és",
    "ne feledd, hogy a cikk alján már a következô nyárra készülünk.",
    "",
]
PC2_MORNING = [
    "Reggel hatkor még hûvös van, ilyenkor érdemes a nehéz részeket írni.",
    "Kinyitottam az ablakot, és a friss levegôvel együtt egy darázs is bejött.",
    "A kávé mellé ma hideg vizet is töltöttem, mert a kávé egyedül nem elég.",
    "Korán keltem, de a gép lassabban melegedett be, mint én.",
    "Ma a fürdôszobából hoztam egy vizes törölközôt a nyakamba.",
]
PC2_WORK = [
    "A rajzoló rutin végre kirajzolja a keretet, de a sarkai még elcsúsznak.",
    "A billentyûkezelés kész: a nyilak mennek, csak a szóköz nem akar.",
    "Átírtam a menüt, most már nem villog, amikor a kiemelés lejjebb lép.",
    "A fájlbetöltés gyorsabb lett, mert egyszerre olvasom be az egészet.",
    "Kiderült, hogy a hosszú sorokat eddig csendben levágtam. Már szólok érte.",
    "A képernyô alján maradt egy sor szemét; egy elfelejtett törlés volt az oka.",
    "Az óra most már minden másodpercben frissül, és közben a gép pihen.",
]
PC2_TIP = [
    "Tanács: a legmelegebb órákban ne írj új kódot, inkább olvasd át a régit.",
    "Tanács: a hibát este keresd, amikor a fejed is lehûlt egy kicsit.",
    "Tanács: minden javítás után próbáld ki az egész programot, ne csak a részt.",
    "Tanács: jegyezd fel, mit csináltál, mert holnapra úgyis elfelejted.",
    "Tanács: ha valami harmadszor sem megy, sétálj egyet a fák alatt.",
    "Tanács: a gépnek is jár szünet; a forró gép többet hibázik.",
]
PC2_EVENING = [
    "Este a teraszon olvastam a listát, és két hibát papíron találtam meg.",
    "Vihar jött, a villany egy percre elment. Szerencsére mentettem elôtte.",
    "A nap végén minden teszt zöld lett, és ez többet ért egy fagylaltnál.",
    "Estére a szoba is lehûlt, én viszont még mindig a menün gondolkodtam.",
    "Lefekvés elôtt még egyszer végiglapoztam az összes cikket.",
]


def pc2():
    lines = list(PC2_INTRO)
    day = 1
    while len(lines) + 11 <= MAX_LINES - 3:
        lines.append(f"{day}. nap" + (" " * 4) + "-" * 20)
        lines.append("")
        lines.append(PC2_MORNING[day % len(PC2_MORNING)])
        lines.append(PC2_WORK[day % len(PC2_WORK)])
        lines.append(PC2_WORK[(day + 3) % len(PC2_WORK)])
        lines.append("")
        lines.append(PC2_TIP[day % len(PC2_TIP)])
        lines.append("")
        lines.append(PC2_EVENING[(day * 2) % len(PC2_EVENING)])
        lines.append(f"A hômérséklet délben: {28 + day % 9} fok. Megírt sorok: {40 + (day * 37) % 160}.")
        lines.append("")
        day += 1
    ending = [
        "Itt a nyár vége, és itt a napló vége is. Jövôre ugyanitt, hûvösebb szobában!",
    ]
    while len(lines) + len(ending) < MAX_LINES:
        lines.append("")
    return lines + ending


# ---- pc3: the reader's keys, with a line of exactly 80 characters --------------
PC3 = [
    centered("HELP"),
    rule(),
    "",
    "  A MENÜBEN",
    "    Fel, Le ........... a kiemelés egy sorral feljebb vagy lejjebb lép",
    "    Enter ............. a kiemelt cikk megnyitása",
    "    Esc ............... kilépés az újságból",
    "",
    "  A CIKKBEN",
    "    Fel, Le ........... egy sorral vissza vagy elôre",
    "    Page Up ........... egy oldallal (11 sorral) vissza",
    "    Page Down ......... egy oldallal (11 sorral) elôre",
    "    Szóköz ............ vissza a menübe",
    "",
    "  A panel felsô részén az órát és a mai dátumot látod. \"A szöveg teljes",
    "  hossza\" a cikk utolsó sorának száma, az \"Aktuális sor\" pedig a képernyô",
    "  legalsó sorában álló soré. Mindkettô nullától számol.",
    "",
    "  Az újság a saját könyvtárából olvassa a cikkeket, ezért abból a könyvtárból",
    "  indítsd, ahol a pc1 ... pc8 fájlok vannak.",
    "",
    rule(),
]

# ---- pc4: news -------------------------------------------------------------------
PC4 = [
    centered("VADONAT ÚJ STUFFOK"),
    "",
    "Ebben a rovatban a legfrissebb programokról írunk, amelyek a szerkesztôség",
    "asztalára kerültek. Mindegyik kitalált cím, de a játékosok ismerni fogják",
    "a fajtájukat.",
    "",
    "  ÉJFÉLI POSTAS",
    "  Egy levélkihordó fut a sötét városban, és minden házhoz idôben kell érnie.",
    "  A grafika egyszerû, a zene viszont fülbemászó. Osztályzat: 4",
    "",
    "  KÖDLÁMPA",
    "  Szöveges kalandjáték egy világítótoronyról. A parancsokat magyarul is",
    "  megérti, és a rejtvények végre nem a véletlenre épülnek. Osztályzat: 5",
    "",
    "  TÉGLAFAL 3000",
    "  A régi falbontó játék új köntösben: több labda, gyorsuló ütô, titkos",
    "  pályák. A negyedik pályán van egy rejtett ajtó, keresd! Osztályzat: 4",
    "",
    "  CSILLAGTÉRKÉP",
    "  Nem játék: kirajzolja az égboltot bármelyik estére. Tanulni is lehet",
    "  belôle, és a nyomtatója is tud. Osztályzat: 5",
    "",
    "Ha te is írtál valamit, amit megmutatnál, küldd el nekünk a Contacts",
    "rovatban leírt módon. A legjobbakat a következô számban bemutatjuk.",
]

# ---- pc5: a game description -------------------------------------------------------
PC5 = [
    centered("OIL IMPERIUM LEIRÁS"),
    "",
    "Az olajbirodalmas játékokban egy kis cég élén kezdesz, és a cél az, hogy a",
    "vetélytársak elôtt a piac élére kerülj. Ez a leírás a saját tapasztalatainkat",
    "foglalja össze; nem hivatalos útmutató.",
    "",
    "  1. A kezdés",
    "  Az elsô hónapokban ne költs mindent fúrótornyokra. Tarts meg egy kis",
    "  tartalékot, mert egy rosszul sikerült fúrás az egész évet elviheti.",
    "",
    "  2. A kutatás",
    "  Mielôtt fúrsz, vizsgáltasd meg a területet. A drágább vizsgálat többet",
    "  mutat, és hosszú távon olcsóbb, mint a száraz kutak.",
    "",
    "  3. A szállítás",
    "  A kitermelt olajat el is kell juttatni a vevôkhöz. A csôvezeték drága,",
    "  de biztos; a tartálykocsi olcsó, de lassú.",
    "",
    "  4. A piac",
    "  Figyeld az árakat! Ha az ár lent van, tárolj, ha fent, adj el. A tárolás",
    "  is pénzbe kerül, ezért ne várj túl sokáig.",
    "",
    "  5. A vetélytársak",
    "  A többi cég sem alszik. Ha valamelyikük túl gyorsan nô, érdemes a közelében",
    "  olcsón földet venni, mielôtt ô teszi meg.",
    "",
    "Sok sikert, és ne feledd: a legjobb kút az, amelyiket nem kellett kétszer",
    "megfúrni!",
]

# ---- pc6: eternal lives, with ő and ű ------------------------------------------------
PC6 = [
    centered("ÖRÖKÉLETEK"),
    "",
    "Ebben a rovatban azokat a trükköket gyûjtjük össze, amelyekkel a hôs",
    "nem fogy ki az életekbôl. Mind kitalált játékokhoz tartoznak, úgyhogy",
    "ne keresd ôket a boltban: inkább a saját játékaidban próbálj hasonlót!",
    "",
    "  ŰRHAJÓS KALAND",
    "  A címképernyôn üsd le egymás után: K, R, E, M. A fôhôs űrhajója ettôl",
    "  kezdve nem sérül, csak a pontszámod nem kerül a dicsôséglistára.",
    "",
    "  VÁRKASTÉLY",
    "  A második szint kapujában állj meg, és várj egy teljes percet. Egy",
    "  őrző jelenik meg, aki kilenc életet ad, ha háromszor meghajolsz elôtte.",
    "",
    "  MOCSÁRJÁRÓ",
    "  Ha a térképen a bal felsô sarokba lépsz, és ott leülsz, a számláló",
    "  megáll. Vigyázz, a mentést ilyenkor a játék nem engedi!",
    "",
    "Ha te is tudsz ilyen trükköt, írd meg nekünk. A legszebbet közöljük.",
]

# ---- pc7: contacts, imaginary -------------------------------------------------------
PC7 = [
    centered("CONTACTS"),
    "",
    "Levelet, cikket, programot szívesen fogadunk. Mivel a KREMOL NEWS egy",
    "kitalált újság, a címe is kitalált:",
    "",
    "        KREMOL NEWS szerkesztôség",
    "        Képzeletbeli utca 0.",
    "        Seholsincs",
    "",
    "Lemezt ne küldj oda, mert a postás sem találja. Ha mégis olvasnál tôlünk",
    "még, várd meg a következô számot, amelyben minden kiderül.",
    "",
    "Üdvözlünk minden olvasót, aki eddig eljutott!",
]

# ---- pc8: a few words about the editor ------------------------------------------------
PC8 = [
    centered("MAGAMROL NÉHÁNY SZOT"),
    "",
    "A szerkesztô vagyok, aki ezt az újságot éjszakánként összerakta. A nevem",
    "nem fontos; a lap fejlécében álló Vombix a gépem neve, nem az enyém.",
    "",
    "Régóta programozom, elôbb csak játékokat másoltam le újságokból, aztán",
    "magam is írtam. Az elsô programom egy szám kitalálós játék volt, amely",
    "mindig ugyanazt a számot gondolta. Azóta sokat tanultam.",
    "",
    "Ezt az újságot azért kezdtem el, mert szerettem volna, ha a barátaim is",
    "megmutatnák, min dolgoznak. Ha tetszett, add tovább, és írj bele a",
    "következô számba te is!",
]


def articles():
    return {
        "pc1": PC1,
        "pc2": pc2(),
        "pc3": PC3,
        "pc4": PC4,
        "pc5": PC5,
        "pc6": PC6,
        "pc7": PC7,
        "pc8": PC8,
    }


def main():
    texts = articles()
    assert len(texts["pc1"]) == 11, len(texts["pc1"])
    assert len(texts["pc2"]) == MAX_LINES, len(texts["pc2"])
    for name, lines in texts.items():
        for number, line in enumerate(lines):
            assert len(line) <= LINE_WIDTH, (name, number, len(line))
    assert any(len(line) == LINE_WIDTH for line in texts["pc3"])
    pc6 = b"\n".join(encode(line) for line in texts["pc6"])
    assert b"\x93" in pc6 and b"\x96" in pc6

    os.makedirs(TARGET, exist_ok=True)
    for name, lines in texts.items():
        with open(os.path.join(TARGET, name), "wb") as out:
            out.write(file_bytes(name, lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
