#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/ (the target
fuzz_<target>.cpp).

Every seed is made here from literal bytes, so the corpora can be rebuilt at will:
python3 fuzz/make_corpus.py. Seeds are small; the fuzzers grow them.
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

MESSAGES = [
    b"",
    b"Subject: Hallo\r\nFrom: \"Erika Muster\" <erika.muster>\r\nDate: Mon, 3 Feb 2025 10:00\r\n\r\nbody\r\n",
    b"From: erika.muster (Erika)\r\nReply-To: antwort\r\nStatus: RO\r\n\r\ntext\r\n\r\nmore\r\n",
    b"subject: one\r\nSUBJECT: two\r\nfrom: \"\"\r\nFrom: second\r\nStatus: O\r\n\r\n",
    b"Subject: bare CR\rFrom: x\r\rbody\r",
    b"Subject: line feeds only\nFrom: x\n\nbody\n",
    b"\n\n\nSubject: starts with line feeds\r\n\n\r\nbody\r\n",
    b"Subject: no empty line\r\nFrom: a\r\nDate: Tue, 4 Feb",
    b"Subject: " + b"x" * 300 + b"\r\n\r\n" + b"y" * 300,
    b"Subject: \x00nul\r\nFrom: \x00\x01\xff\r\n\r\n\x00\x00\r\n",
]

MULTIPART = [
    b"Subject: parts\r\nContent-Type: multipart/mixed; boundary=\"XyZ\"\r\n\r\npreamble\r\n"
    b"--XyZ\r\nContent-Type: text/plain\r\n\r\nfirst part\r\n"
    b"--xyz\r\nContent-Transfer-Encoding: base64\r\n\r\nSGFsbG8=\r\nSGFsbG8=\r\n--XyZ--\r\nepilogue\r\n",
    b"Content-Transfer-Encoding: BASE64\r\n\r\nSGFsbG8gV2VsdA==\r\n",
    b"Content-Type: multipart/mixed; boundary=\"\"\r\n\r\n--\r\n\r\n--a\r\nb\r\n",
    b"Content-Type: multipart/mixed;\r\n boundary=\"folded\"\r\n\r\n--folded\r\nx\r\n",
    b"Subject: tabs\tand blanks\r\n\r\n" + b"word " * 80 + b"\r\n\tx\ty\t\tz\r\n" + b"a" * 500 + b"\r\n",
    b"DKIM-Signature: v=1; a=rsa-sha256;\r\n b=" + b"Qk" * 150 + b"\r\n"
    b"Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\nbody\r\n"
    b"--b\r\nContent-Type: application/pdf;\r\n name=\"" + b"n" * 200 + b".pdf\" x=1\r\n\r\nJVBE\r\n",
]

# Internet mail for the converter into the store's character set: encodings, charsets,
# encoded words, nested multiparts, attachments, and structure with faults.
INTERNET = [
    b"Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?=\r\nFrom: =?utf-8?q?M=C3=BCller=2C_Hans?= <h@x.de>\r\n"
    b"MIME-Version: 1.0\r\nContent-Type: text/plain; charset=\"utf-8\"; format=flowed\r\n"
    b"Content-Transfer-Encoding: quoted-printable\r\n\r\nK=C3=A4se =E2=82=AC=\r\n und mehr\r\n",
    b"Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: base64\r\n\r\nZWlucwp6d2VpDWRyZWkK\r\n",
    b"Content-Type: multipart/mixed; boundary=\"o\"\r\n\r\npre\r\n--o\r\n"
    b"Content-Type: multipart/alternative; boundary=alt\r\n\r\n--alt\r\n"
    b"Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\nw6Qgw7YK\r\n--alt\r\n"
    b"Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n<b>=D0=96</b>\r\n"
    b"--alt--\r\n\r\n--o\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"a.pdf\"\r\n"
    b"Content-Transfer-Encoding: base64\r\n\r\nJVBERi0K\r\n--o\r\nContent-Type: message/rfc822\r\n\r\n"
    b"Subject: =?utf-8?q?x?=\r\n\r\ninner\r\n--o--\r\nepilogue\r\n",
    b"Content-Type: multipart/signed; boundary=\"s\"\r\n\r\n--s\r\nContent-Type: text/plain; charset=utf-8\r\n"
    b"Content-Transfer-Encoding: quoted-printable\r\n\r\n=C3=A4\r\n--s\r\nContent-Type: application/pgp-signature\r\n\r\nx\r\n--s--\r\n",
    b"Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain; charset=utf-8\r\n"
    b"Content-Transfer-Encoding: base64\r\n\r\nw6QKLS1iCg==\r\n--b\r\n--b\r\n\r\nno header\r\n",
    b"Content-Type: text/plain; charset=koi8-r\r\nContent-Transfer-Encoding: 8bit\r\n\r\n\xf0\xd2\xc9\xd7\xc5\xd4\r\n",
    b"To: =?utf-8?q?Gr=C3=BCppe?=: a@x, \"Dr.\" =?iso-8859-1?q?J=F6rg?= <j@x>;\r\nCc: j@x (=?utf-8?q?K=C3=B6ln?=)\r\n\r\nx",
    b"Content-Type: text/plain; charset=utf-16le\r\nContent-Transfer-Encoding: base64\r\n\r\nSADkAAoA\r\n",
]

PROFILES = [
    b"[XR]\r\nA=100\r\nD=Mail:priv\r\nF=\"DejaVu Sans\"\r\n\r\n[M]\r\nS=subject\r\n",
    b"[POP]\nm=mail\n[pop]\nm=other\n",
    b"key without section=1\r\n[s]\r\nno equals sign\r\n = \r\nx=  -12abc  \r\ny='quoted'\r\n[s]\r\nz=2",
    b"[\x00bin]\r\n\x01\x02=\xff\xfe\r\n[open\r\nk=v\r",
    b"",
]

TEXTS = [b"  42", b"42 ", b"-$10", b"$1f", b"$FFFFFFFF", b"2147483648", b"-2147483647", b"+7", b"", b"$", b"- 1"]

PATHS = [  # flag byte, length of the base, base and value
    b"\x01\x09C:\\host\\mail",
    b"\x00\x09C:\\host\\D:\\post",
    b"\x01\x06/host/\\post",
    b"\x01\x00",
    b"\x00\x06/host/x",
]


M64 = (1 << 64) - 1


def mix(lane, word):
    lane ^= (word * 0x9FB21C651E98DF25) & M64
    lane = ((lane << 31) | (lane >> 33)) & M64
    return (lane * 0xC2B2AE3D27D4EB4F) & M64


def cache_checksum(data):
    """The summary cache's checksum (mailstore/cache_format.cpp), over all of `data`."""
    word = lambda b, i: int.from_bytes(b[i:i + 8], "little")  # noqa: E731
    lanes = [0x9E3779B97F4A7C15, 0xC2B2AE3D27D4EB4F, 0x165667B19E3779F9, 0x27D4EB2F165667C5]
    whole = len(data) - len(data) % 32
    for at in range(0, whole, 32):
        lanes = [mix(lanes[k], word(data, at + 8 * k)) for k in range(4)]
    h = (len(data) * 0x9E3779B97F4A7C15) & M64
    for lane in lanes:
        h = mix(h, lane)
    tail = data[whole:] + bytes(32 - (len(data) - whole))
    for k in range(4):
        h = mix(h, word(tail, 8 * k))
    return (h ^ (h >> 29)).to_bytes(8, "little")


def cache_file(entries, version=1, path=b"/home/erika/mail/Eingang/"):
    """A summary cache: its header, the entries (name, subject, from, reply-to, date, read)
    and its checksum."""
    n = lambda v, k: v.to_bytes(k, "little")  # noqa: E731
    out = b"DHSUMCCH" + n(version, 4) + n(0xFE00, 4) + n(0xA7C0AE, 8) + n(len(path), 2) + path
    for i, (name, subject, sender, reply, date, read) in enumerate(entries):
        out += bytes([len(name)]) + name + n(1000 + i, 8) + n(0xFE00, 8) + n(len(subject) * 7, 8)
        out += n(133000000000000000 + i, 8) + n(133000000000000000 + i, 8) + bytes([read])
        for text in (subject, sender, reply, date):
            out += bytes([len(text)]) + text
    return out + cache_checksum(out)


CACHE_ENTRIES = [
    (b"00000001", b"Rundspruch", b"Erika Muster", b"erika@db0xyz", b" 3 Feb 2025 10:00", 0),
    (b"00000002", b"x" * 100, b"", b"\x00nul", b"", 1),
    (b"17", b"Subject with \xe4", b"dl1abc (Station)", b"dl1abc (Station)", b" 1 Jan 1995", 0),
]


def cache_seeds():
    """Flag byte 0: the file as it stands; 1: its checksum made right (fuzz_summary_cache.cpp).
    A small cache damaged at every byte in turn, cut at every length, of another version."""
    good = cache_file(CACHE_ENTRIES)
    small = cache_file(CACHE_ENTRIES[:1])
    seeds = [b"\x00" + good, b"\x01" + good, b"\x00" + cache_file([]), b"\x00" + cache_file(CACHE_ENTRIES, 2)]
    seeds += [b"\x00" + small[:i] + bytes([small[i] ^ 0x01]) + small[i + 1:] for i in range(len(small))]
    seeds += [b"\x00" + small[:i] for i in range(0, len(small), 7)]
    seeds += [b"\x01" + good[:i] + b"\xff" + good[i + 1:] for i in range(40, len(good), 23)]
    return seeds


def write(target, seeds):
    folder = os.path.join(CORPUS, target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for n, seed in enumerate(seeds):
        with open(os.path.join(folder, "seed%02d" % n), "wb") as f:
            f.write(seed)


def main():
    write("summary", MESSAGES)
    # A first byte with its top bit set puts the rest on the seam of MarkRead's 64 KiB
    # read blocks, a few bytes before it (fuzz_mark_read.cpp).
    seams = [bytes([0x80 | n]) + message for n, message in enumerate(MESSAGES) if message]
    write("mark_read", MESSAGES + seams)
    # The viewer's first three bytes: switches and font, pane width, pane height.
    viewer = []
    for n, message in enumerate(MESSAGES + MULTIPART):
        viewer.append(bytes([n % 16, 40 + 23 * n % 200, 60 + n]) + message)
    write("viewer", viewer)
    write("profile", PROFILES)
    write("store_charset", INTERNET + MULTIPART + MESSAGES)
    write("text_to_number", TEXTS)
    write("resolve_path", PATHS)
    write("summary_cache", cache_seeds())


if __name__ == "__main__":
    main()
