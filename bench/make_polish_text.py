#!/usr/bin/env python3
"""Writes SIZE bytes (about) of Polish UTF-8 prose, lines of 6 to 16 words
ending in LF, using only characters that CP-1250 and ISO-8859-2 both hold
(plus a few typographic marks CP-1250 has when --cp1250 is given)."""
import random
import sys

# Common words in their natural spelling, with a few diacritic-heavy ones:
# about 9% of the characters come out non-ASCII (running Polish prose has 6-7%).
WORDS = """i w na z się nie że to do jest jak o po ale czy tak już od za co przez
dla jego jej był była było są może być tylko też przy które który która bardzo
gdy jeszcze oraz lub więc tym między według podczas żeby ponieważ również
to jest tego tej ten ta te ich im go mu pan pani rok lat czas dzień dnia ludzi
można trzeba będzie został została miał miała mają mieć wiele kilka wszystko
Polska Polski polskiego kraju miasta miasto roku wtedy teraz potem zawsze nigdy
dobrze źle dużo mało nowy nowa nowe stary stara duży mała wielki pierwszy drugi
praca pracy szkoła szkoły dom domu rodzina rodziny dziecko dzieci kobieta mężczyzna
człowiek życie świat świata sprawa sprawy pytanie odpowiedź wiadomość historia
rząd prawo prawa sąd wojna woda ziemia ręka głowa oko serce słowo język książka
Łódź Kraków Gdańsk Poznań Wrocław Warszawa Szczecin Lublin Białystok Katowice
mówi powiedział napisał chce chciał wie wiedział widzi zobaczył idzie poszedł
jeden dwa trzy cztery pięć sto tysiąc około prawie tylko nawet jednak przecież
zażółć gęślą jaźń łódź żółw źródło ściana miękki wąski dźwięk""".split()

def main():
    size = int(sys.argv[1])
    cp1250 = "--cp1250" in sys.argv
    crlf = "--crlf" in sys.argv
    rnd = random.Random(1250)
    marks = ["„", "”", "–", "…", "€"] if cp1250 else []
    end = "\r\n" if crlf else "\n"
    # A block of distinct random lines, repeated to the size wanted.
    lines = []
    block = 0
    while block < min(size, 4 << 20):
        n = rnd.randint(6, 16)
        words = [rnd.choice(WORDS) for _ in range(n)]
        if marks and rnd.random() < 0.2:
            words.insert(rnd.randrange(n), rnd.choice(marks))
        line = " ".join(words)
        line = line[0].upper() + line[1:] + rnd.choice([".", ",", "!", "?", ";", ":"])
        data = (line + end).encode("utf-8")
        lines.append(data)
        block += len(data)
    blob = b"".join(lines)
    out = sys.stdout.buffer
    written = 0
    while written + len(blob) <= size:
        out.write(blob)
        written += len(blob)
    for data in lines:
        if written + len(data) > size:
            break
        out.write(data)
        written += len(data)

main()
