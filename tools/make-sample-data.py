#!/usr/bin/env python3
"""Writes the sample korvalis database of examples/data: KONYVTAR.KFO (the
829-byte form record) and KONYVTAR.KDT (one 81-byte record per row), a home
library of 200 books: the fifteen rows below, then rows made from the name
and title lists by fixed arithmetic, so every run writes the same bytes.

The texts are written here in UTF-8 and stored in code page 437 as the
program keeps them: ő, ű and Á become 147, 150 and 143 (the codes of ô, û and Å).
"""
import os
import sys

IDENTIFIER = "KONYVTAR"
HEADER = "Házi könyvtár – a polc tartalma"
FIELDS = [("Szerzö", 20), ("Cím", 28), ("Kiadás", 6), ("Ár", 8)]
ROWS = [
    ("Bárány Kelemen", "A csendes tó titka", "1978", "120"),
    ("Cseri Ágota", "Versek a hegyekröl", "1983", "85.50"),
    ("Dobos Ödön", "Gépek és emberek", "1969", "64"),
    ("Erdei Zsófia", "Kertészkedés kezdöknek", "1990", "210"),
    ("Fazekas Lóránt", "A rádió története", "1975", "98"),
    ("Gál Emese", "Ünnepi sütemények", "1988", "145"),
    ("Hegyi Tamás", "Térképek és utazók", "1981", "176.40"),
    ("Ilosvai Béla", "Számítógép otthon", "1989", "249"),
    ("Juhász Iringó", "A folyó mentén", "1972", "56"),
    ("Kardos Ernö", "Csillagok útján", "1985", "132"),
    ("Lengyel Dóra", "Madarak a ház körül", "1979", "88"),
    ("Mészáros Ákos", "Sakkfeladványok", "1986", "115"),
    ("Nagy Örs", "Mesék az erdöböl", "1991", "74"),
    ("Orbán Ürsula", "Régi városok", "1968", "190"),
    ("Pap Gergely", "A fényképezés alapjai", "1984", "158"),
]

TOTAL_ROWS = 200
SURNAMES = [
    "Szőke", "Kőműves", "Győri", "Fűzi", "Erdős", "Csűrös", "Tőkés", "Szűcs",
    "Kővári", "Bűdi", "Várady", "Réti", "Sárközi", "Vörös", "Fehér", "Szép",
    "Bátori", "Kékesi", "Mérő", "Gyűrűs", "Széles", "Fenyő", "Ürögi", "Zöld",
]
GIVEN_NAMES = [
    "Gergő", "Enikő", "Előd", "Ernő", "Levente", "Tünde", "Réka", "Ildikó",
    "Áron", "Ádám", "Éva", "Dénes", "Csenge", "Bence", "Ödön", "Zsófia",
    "Kinga", "Lőrinc", "Hédi", "Márk", "Örs", "Nóra", "Benő", "Júlia", "Kund",
]
ADJECTIVES = [
    "Régi", "Csendes", "Álmos", "Fűszeres", "Hűvös", "Messzi", "Kék", "Zöldellő",
    "Ébredő", "Hegyvidéki", "Tűzpiros", "Szélfútta", "Bűvös", "Ködös", "Ezüst",
]
NOUNS = [
    "kertek", "utazások", "történetek", "dallamok", "receptek", "erdők", "tavak",
    "levelek", "esték", "mesék", "városok", "ünnepek", "csillagok", "versek",
    "tűzhelyek", "műhelyek", "hajnalok",
]


def generated_row(i):
    """Row i (from 0) of the made rows: author, title, year, price."""
    author = SURNAMES[(i * 7) % len(SURNAMES)] + " " + GIVEN_NAMES[(i * 11 + 3) % len(GIVEN_NAMES)]
    title = ADJECTIVES[(i * 4) % len(ADJECTIVES)] + " " + NOUNS[(i * 13 + 2) % len(NOUNS)]
    year = str(1950 + (i * 37) % 45)
    price = str(40 + (i * 53) % 400)
    if i % 4 == 1:
        price += ".50"
    return (author, title, year, price)


def all_rows():
    rows = list(ROWS)
    i = 0
    while len(rows) < TOTAL_ROWS:
        rows.append(generated_row(i))
        i += 1
    return rows

def cp437(text):
    text = text.replace("ő", "ô").replace("ű", "û").replace("Á", "Å")
    text = text.replace("–", "-")
    return text.encode("cp437")

def fixed(data, size):
    assert len(data) <= size, data
    return data + b" " * (size - len(data))

def form_record():
    ident = cp437(IDENTIFIER)
    header = cp437(HEADER)
    rec = bytes([len(ident)]) + fixed(ident, 8)
    rec += bytes([len(header)]) + fixed(header, 80)
    lengths = [length for _, length in FIELDS] + [0] * (9 - len(FIELDS))
    rec += bytes([len(FIELDS)]) + bytes(lengths)
    for i in range(9):
        heading = cp437(FIELDS[i][0]) if i < len(FIELDS) else b""
        rec += bytes([len(heading)]) + fixed(heading, 80)
    assert len(rec) == 829
    return rec

def data_record(values):
    row = b""
    for i, ((_, length), value) in enumerate(zip(FIELDS, values)):
        data = cp437(value)
        if i == len(values) - 1:
            data = data.rjust(length)  # a number, right-aligned as the grid keeps it
        row += fixed(data, length)
        if i < len(FIELDS) - 1:
            row += b"\xb3"
    row = fixed(row, 80)
    return bytes([80]) + row

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "examples", "data")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, IDENTIFIER + ".KFO"), "wb") as f:
        f.write(form_record())
    with open(os.path.join(out, IDENTIFIER + ".KDT"), "wb") as f:
        for values in all_rows():
            f.write(data_record(values))

if __name__ == "__main__":
    main()
