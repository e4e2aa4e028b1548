#!/usr/bin/env python3
"""Writes the demo store beside this script: the host's profile files and a mail root
with three folders of messages, byte for byte. The files are Windows-1252 text with
CR LF line ends, as the terminal program stores them. Run it again after changing a
message; it replaces the whole store."""

import base64
import shutil
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
ME = '"J\u00f6rg Maa\u00df" <dl9xr@db0xr.ampr.org>'


def crlf(lines):
    return "".join(line + "\r\n" for line in lines)


def message(headers, body, read=False):
    """Header lines, an optional status line, the empty line and the body lines."""
    lines = list(headers)
    if read:
        lines.append("Status: Read")
    return crlf(lines + [""] + body).encode("cp1252")


def wrap76(data):
    text = base64.b64encode(data).decode("ascii")
    return [text[i:i + 76] for i in range(0, len(text), 76)]


def png_16x16():
    """A small mast with a yagi on blue sky; stored deflate blocks keep the bytes the same
    with every zlib."""
    sky, metal, ground = (96, 160, 224), (64, 64, 72), (72, 144, 56)
    rows = []
    for y in range(16):
        row = bytearray([0])
        for x in range(16):
            if y >= 13:
                colour = ground
            elif x == 7 or (y in (3, 4) and 3 <= x <= 11) or (y == 2 and x in (4, 7, 10)):
                colour = metal
            else:
                colour = sky
            row += bytes(colour)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    ihdr = struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 0)) + chunk(b"IEND", b""))


def inbox():
    fieldday_id = "<20240603184210.4711@db0ohr.ampr.org>"
    reply_id = "<20240603211502.17@db0xr.ampr.org>"
    boundary = "----=_Teil_20240607_0815"
    antenna = ("Daten der Antenne f\u00fcr den Fieldday\r\n"
               "Zweielement-Beam f\u00fcr 20 m, Boom 2,40 m, Elemente 10,05 m und 10,55 m\r\n"
               "Gr\u00f6\u00dfte Belastbarkeit: 750 W, Gewicht gesch\u00e4tzt 6 kg\r\n").encode("cp1252")
    long_line = (
        "Liebe Funkfreunde, der Ortsverbandsabend am Freitag war mit achtzehn Anwesenden so gut "
        "besucht wie lange nicht mehr, und das trotz der Hitze, die uns schon am Nachmittag die "
        "Lust auf den Aufbau der Vorf\u00fchrstation im Garten des Vereinsheims beinahe genommen "
        "h\u00e4tte; nach einer kurzen Begr\u00fc\u00dfung durch den Vorsitzenden berichtete Sabine "
        "ausf\u00fchrlich von ihrer Pr\u00fcfung bei der Au\u00dfenstelle, von den Fragen zu "
        "Betriebstechnik und Vorschriften, die ihr am meisten Kopfzerbrechen bereitet hatten, und "
        "von dem Gef\u00fchl, das erste eigene Rufzeichen in der Hand zu halten, worauf Karl-Heinz "
        "die Pl\u00e4ne f\u00fcr den Fieldday vorstellte, bei dem wir neben Kurzwelle diesmal auch "
        "Packet-Radio \u00fcber den neuen Digipeater vorf\u00fchren wollen, damit die G\u00e4ste "
        "sehen, dass Nachrichten auch ohne Internet ihren Weg von Mailbox zu Mailbox finden; zum "
        "Schluss wurde noch lange \u00fcber die Stra\u00dfenf\u00fchrung zum Standort, die "
        "Stromversorgung mit dem geliehenen Aggregat und die Frage diskutiert, wer den Grill "
        "mitbringt, und als die Letzten gegen Mitternacht gingen, war zwar nicht alles "
        "beschlossen, aber die Stimmung so gut, dass niemand an der Teilnahme zweifelt.")
    return {
        "00000001": message([
            'From: "Karl-Heinz Brenner" <dk4kb@db0ohr.ampr.org>',
            "To: dl9xr@db0xr.ampr.org",
            "Subject: Fieldday am Wochenende",
            "Date: Mon, 3 Jun 2024 18:42:10 +0200",
            "Message-ID: " + fieldday_id,
        ], [
            "Hallo J\u00f6rg,",
            "",
            "am Samstag bauen wir ab 9 Uhr auf dem Gel\u00e4nde an der Gro\u00dfen Wiese auf.",
            "Bringst du den Mast und das Koaxkabel mit? F\u00fcr Kaffee ist gesorgt.",
            "",
            "73, Karl-Heinz",
        ], read=True),
        "00000002": message([
            'From: "Sabine Kr\u00f6ger" <do1sk@db0ohr.ampr.org>',
            "To: dk4kb@db0ohr.ampr.org, dl9xr@db0xr.ampr.org",
            "Subject: Re: Fieldday am Wochenende",
            "Date: Tue, 4 Jun 2024 07:15:33 +0200",
            "Message-ID: <20240604071533.88@db0ohr.ampr.org>",
            "In-Reply-To: " + fieldday_id,
            "References: " + fieldday_id,
        ], [
            "Moin zusammen,",
            "",
            "> am Samstag bauen wir ab 9 Uhr auf dem Gel\u00e4nde an der Gro\u00dfen Wiese auf.",
            "",
            "ich komme gegen zehn und bringe den Laptop f\u00fcrs Logbuch mit.",
            "Soll ich auch das TNC f\u00fcr die Packet-Vorf\u00fchrung einpacken?",
            "",
            "Vy 73, Sabine",
        ]),
        "00000003": message([
            'From: "Relaisgruppe Hohe Warte" <db0hwx@db0ohr.ampr.org>',
            "Reply-To: dl3mw@db0ohr.ampr.org",
            "To: dl9xr@db0xr.ampr.org",
            "Subject: Wartung des Relais am 15. Juni",
            "Date: Wed, 5 Jun 2024 12:01:47 +0200",
            "Message-ID: <20240605120147.3@db0ohr.ampr.org>",
        ], [
            "Liebe Nutzer des Relais,",
            "",
            "am Samstag, dem 15. Juni, ist das Relais wegen Wartungsarbeiten an der",
            "Antennenweiche von 8 bis etwa 14 Uhr abgeschaltet.",
            "",
            "Antworten bitte an Martin (DL3MW), nicht an die Adresse des Relais.",
            "",
            "Die Relaisgruppe",
        ]),
        "00000004": message([
            'From: "Karl-Heinz Brenner" <dk4kb@db0ohr.ampr.org>',
            "To: dl9xr@db0xr.ampr.org",
            "Subject: Antennendaten und Logo",
            "Date: Fri, 7 Jun 2024 08:15:00 +0200",
            "Message-ID: <20240607081500.815@db0ohr.ampr.org>",
            "MIME-Version: 1.0",
            'Content-Type: multipart/mixed; boundary="' + boundary + '"',
        ], [
            "Dies ist eine Nachricht im MIME-Format mit mehreren Teilen.",
            "",
            "--" + boundary,
            "Content-Type: text/plain; charset=windows-1252",
            "Content-Transfer-Encoding: 8bit",
            "",
            "Hallo J\u00f6rg,",
            "",
            "anbei die Daten der Antenne und das Logo f\u00fcr das Schild am Zelt.",
            "",
            "73, Karl-Heinz",
            "",
            "--" + boundary,
            'Content-Type: text/plain; charset=windows-1252; name="antenne.txt"',
            "Content-Transfer-Encoding: base64",
            'Content-Disposition: attachment; filename="antenne.txt"',
            "",
        ] + wrap76(antenna) + [
            "",
            "--" + boundary,
            'Content-Type: image/png; name="logo.png"',
            "Content-Transfer-Encoding: base64",
            'Content-Disposition: attachment; filename="logo.png"',
            "",
        ] + wrap76(png_16x16()) + [
            "",
            "--" + boundary + "--",
        ]),
        "00000005": message([
            'From: "Sabine Kr\u00f6ger" <do1sk@db0ohr.ampr.org>',
            "To: ov-mitglieder@db0ohr.ampr.org",
            "Subject: Bericht vom Ortsverbandsabend",
            "Date: Sat, 8 Jun 2024 10:30:12 +0200",
            "Message-ID: <20240608103012.21@db0ohr.ampr.org>",
        ], [
            long_line,
            "",
            "Sabine (DO1SK)",
        ]),
        "00000006": message([
            "From: dk4kb@db0ohr.ampr.org (Karl-Heinz)",
            "To: dl9xr@db0xr.ampr.org",
            "Subject: Re: Re: Fieldday am Wochenende",
            "Date: Sun, 9 Jun 2024 19:05:41 +0200",
            "Message-ID: <20240609190541.5@db0ohr.ampr.org>",
            "In-Reply-To: " + reply_id,
            "References: " + fieldday_id + " " + reply_id,
        ], [
            "> Den Mast bringe ich mit, das Kabel leider nicht.",
            "",
            "Kein Problem, Sabine hat noch zwanzig Meter Aircell. Danke f\u00fcrs Helfen,",
            "es war ein sch\u00f6ner Tag!",
            "",
            "Karl-Heinz",
        ], read=True),
    }


def sent():
    return {
        "00000001": message([
            "From: " + ME,
            "To: dk4kb@db0ohr.ampr.org",
            "Subject: Re: Fieldday am Wochenende",
            "Date: Mon, 3 Jun 2024 21:15:02 +0200",
            "Message-ID: <20240603211502.17@db0xr.ampr.org>",
            "In-Reply-To: <20240603184210.4711@db0ohr.ampr.org>",
        ], [
            "Hallo Karl-Heinz,",
            "",
            "> Bringst du den Mast und das Koaxkabel mit?",
            "",
            "Den Mast bringe ich mit, das Kabel leider nicht.",
            "",
            "73, J\u00f6rg",
        ], read=True),
        "00000002": message([
            "From: " + ME,
            "To: do1sk@db0ohr.ampr.org",
            "Subject: Gl\u00fcckwunsch zur Pr\u00fcfung!",
            "Date: Thu, 6 Jun 2024 17:48:20 +0200",
            "Message-ID: <20240606174820.2@db0xr.ampr.org>",
        ], [
            "Hallo Sabine,",
            "",
            "herzlichen Gl\u00fcckwunsch zur bestandenen Pr\u00fcfung! Wir h\u00f6ren uns",
            "bestimmt bald auf dem Relais.",
            "",
            "J\u00f6rg",
        ], read=True),
    }


def bulletins():
    sender = '"Rundspruchdienst Oberland" <rundspruch@db0obl.ampr.org>'
    return {
        "00000001": message([
            "From: " + sender,
            "To: ALLE@OBL",
            "Subject: Rundspruch 22/2024",
            "Date: Thu, 30 May 2024 20:00:00 +0200",
            "Message-ID: <rs2224@db0obl.ampr.org>",
        ], [
            "Themen dieser Ausgabe:",
            "- Neuer Digipeater im S\u00fcden in Betrieb",
            "- Erinnerung: Beitr\u00e4ge f\u00fcr den n\u00e4chsten Rundspruch bis Dienstag",
        ]),
        "00000002": message([
            "From: " + sender,
            "To: ALLE@OBL",
            "Subject: Rundspruch 23/2024",
            "Date: Thu, 6 Jun 2024 20:00:00 +0200",
            "Message-ID: <rs2324@db0obl.ampr.org>",
        ], [
            "Themen dieser Ausgabe:",
            "- Fieldday-Wochenende: Stationen bitte vorher anmelden",
            "- Ausbreitung: gute \u00d6ffnungen auf 10 m am Nachmittag",
            "- Gr\u00fc\u00dfe an alle H\u00f6rer der Aussendung \u00fcber das Relais",
        ]),
        "00000003": message([
            "From: " + sender,
            "To: ALLE@OBL",
            "Subject: Hinweis: Wartung der Mailbox",
            "Date: Sat, 8 Jun 2024 06:00:00 +0200",
            "Message-ID: <rs-hinweis-0608@db0obl.ampr.org>",
        ], [
            "Die Mailbox ist am Montag zwischen 20 und 22 Uhr nicht erreichbar.",
            "Rundspr\u00fcche bleiben in diesem Ordner ungelesen markiert.",
        ]),
    }


def write_folder(root, name, messages, extra=None):
    folder = root / name
    folder.mkdir(parents=True)
    for file_name, data in messages.items():
        (folder / file_name).write_bytes(data)
    # The number the next stored message gets: one more than the highest one.
    (folder / "SEQ").write_bytes(struct.pack("<i", max(int(n) for n in messages) + 1))
    for file_name, data in (extra or {}).items():
        (folder / file_name).write_bytes(data)


def main():
    mail = HERE / "mail"
    if mail.exists():
        shutil.rmtree(mail)
    (HERE / "xr.ini").unlink(missing_ok=True)  # the first opening shows the defaults
    (HERE / "mail.ini").write_bytes(crlf(["[POP]", "m=mail"]).encode("cp1252"))
    (HERE / "texts.ini").write_bytes(crlf([
        "[N]",
        "A=In Ordner kopieren",
        "B=In Ordner verschieben",
        "C=Nachricht wirklich l\u00f6schen?",
    ]).encode("cp1252"))
    write_folder(mail, "Eingang", inbox())
    write_folder(mail, "Gesendet", sent())
    write_folder(mail, "Rundspruch", bulletins(),
                 {"NoMark": crlf(["Nachrichten in diesem Ordner bleiben ungelesen."]).encode("cp1252")})


if __name__ == "__main__":
    main()
