#!/usr/bin/env python3
"""Writes a mail folder of N messages for the mail store benchmarks: realistic header
blocks of 15 to 25 lines, bodies of 1 to 4 KiB, a fifth of the messages unread, CR LF
line ends, eight-digit names and a SEQ file holding the next number. The same seed gives
the same bytes."""

import argparse
import os
import random
import struct

FIRST = ["Erika", "Max", "Jutta", "Klaus", "Sabine", "Uwe", "Petra", "Horst", "Anke", "Dieter"]
LAST = ["Muster", "Schmidt", "Becker", "Wagner", "Hoffmann", "Koch", "Richter", "Wolf"]
CALLS = ["dl1abc", "db0xyz", "dk5kl", "do7mm", "df3qq", "dg2uu", "dh8rr", "dj4pp"]
WORDS = ("packet radio digipeater mailbox knoten frequenz relais antenne bake funk verbindung "
         "treffen ortsverband rundspruch bulletin aktivitaet wetter kontest diplom qsl karte "
         "software update termin bericht frage antwort hinweis").split()
DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def sentence(rng, words):
    return " ".join(rng.choice(WORDS) for _ in range(words)).capitalize()


def address(rng):
    return f"{rng.choice(CALLS)}@{rng.choice(CALLS)}.ampr.org"


def date(rng):
    return (f"{rng.choice(DAYS)}, {rng.randint(1, 28)} {rng.choice(MONTHS)} {rng.randint(1995, 2025)} "
            f"{rng.randint(0, 23):02}:{rng.randint(0, 59):02}:{rng.randint(0, 59):02} +0100")


def header(rng, number):
    sender = address(rng)
    lines = []
    for hop in range(rng.randint(2, 5)):
        lines.append(f"Received: from {rng.choice(CALLS)}.ampr.org by {rng.choice(CALLS)}.ampr.org "
                     f"with SMTP id {rng.randint(10**8, 10**9)}; {date(rng)}")
    lines += [
        f"Return-Path: <{sender}>",
        f"From: \"{rng.choice(FIRST)} {rng.choice(LAST)}\" <{sender}>",
        f"To: {address(rng)}",
        f"Subject: {sentence(rng, rng.randint(2, 8))}",
        f"Date: {date(rng)}",
        f"Message-ID: <{number}.{rng.randint(10**6, 10**7)}@{rng.choice(CALLS)}.ampr.org>",
        "MIME-Version: 1.0",
        "Content-Type: text/plain; charset=iso-8859-1",
        "Content-Transfer-Encoding: 8bit",
        f"X-Mailer: Terminal {rng.randint(1, 9)}.{rng.randint(0, 99)}",
    ]
    optional = [
        f"Cc: {address(rng)}",
        f"Reply-To: {address(rng)}",
        "X-Priority: 3",
        f"Organization: OV {rng.choice(LAST)}",
        f"X-BBS-Route: {'!'.join(rng.sample(CALLS, 4))}",
        f"References: <{rng.randint(10**6, 10**7)}@{rng.choice(CALLS)}.ampr.org>",
        f"In-Reply-To: <{rng.randint(10**6, 10**7)}@{rng.choice(CALLS)}.ampr.org>",
        "Lines: 40",
        "X-Spam-Level: 0",
    ]
    if rng.random() >= 0.2:
        lines.append("Status: RO")
    rng.shuffle(optional)
    target = rng.randint(15, 25)
    lines += optional[:max(0, target - len(lines))]
    while len(lines) < target:
        lines.append(f"X-Comment: {sentence(rng, 6)}")
    return lines


def body(rng):
    size = rng.randint(1024, 4096)
    lines, total = [], 0
    while total < size:
        line = sentence(rng, rng.randint(4, 12)) + "."
        lines.append(line)
        total += len(line) + 2
    return lines


def message(rng, number):
    return ("\r\n".join(header(rng, number)) + "\r\n\r\n" + "\r\n".join(body(rng)) + "\r\n").encode("latin-1")


def write_folder(folder, count, seed=1):
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(seed)
    for number in range(1, count + 1):
        with open(os.path.join(folder, f"{number:08}"), "wb") as out:
            out.write(message(rng, number))
    with open(os.path.join(folder, "SEQ"), "wb") as out:
        out.write(struct.pack("<i", count + 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", help="the mail folder to write (created when missing)")
    parser.add_argument("count", type=int, help="number of messages")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    write_folder(args.folder, args.count, args.seed)


if __name__ == "__main__":
    main()
