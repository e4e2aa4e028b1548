#!/usr/bin/env python3
"""The whole-program benchmark: what a user waits for, measured on the whole xr-host
process on the headless display, against plain C loops doing the least the same work
needs (raw_headers, raw_split, raw_read). Run by scripts/bench, which builds everything first.

The stores are made once into a cache folder: folders of 1, 1,000, 10,000 and 100,000
generated messages (make_store.py), a message of 20 MiB of 80-column lines and one of a
single 1 MiB line; for the mail that comes in, a message of 4 KiB and an mbox of 100,000
generated messages. Every round runs each command once, so load on the machine falls on
all of them alike; the figures are medians over the rounds, with minimum and maximum.
The deliveries (1,000 runs of xr-host --deliver in a row, against raw_deliver, the least a
delivery that never leaves a part of a message can do) run in every round, each with and
without its conversion into the store's character set (--raw): of the 4 KiB message of the
mail store (Windows-1252 text, nothing to convert) and of one as internet mail comes (UTF-8
in quoted-printable, encoded words in its header); so does one delivery of 20 MiB of UTF-8
quoted-printable text. The import of the mbox into a fresh folder runs --import-rounds
times after the rounds. --mail-in-only leaves out everything but the mail coming in.

The listings run with a summary cache of their own (XDG_CACHE_HOME in the cache folder),
which the warm-up round fills: "xr list" takes every summary from it. "xr first" lists
with an empty summary cache, as at the first listing of a folder (the cache is written
then), and --compare BUILD lists the same stores with another build's xr-host, such as
one from before the cache. The cold listings run after the rounds, each after the page
cache was dropped (as root only).
"""

import argparse
import base64
import os
import quopri
import random
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import make_store  # noqa: E402

# Raised whenever the generated stores change, so an old cache is made anew.
STORE_VERSION = "2"
LIST_SIZES = [1, 1000, 10000, 100000]
DELIVERIES = 1000
IMPORTED = 100000
SEARCH_SIZES = [1, 10000]
# A word the generated messages never hold, typed into the dialog "Suchen" (Ctrl+F).
SEARCH_WORD = "Sonnenfleck"
SEARCH_KEYS = " ".join(["Ctrl+f", *SEARCH_WORD, "Enter"])
FIRST_SIZES = [1, 10000, 100000]
COLD_SIZES = [1, 10000]
FOLDER = "Eingang"
WORDS = ["Relais", "DB0XYZ", "die", "Bake", "sendet", "auf", "145,600", "MHz", "und", "Digipeater", "QRV", "ab",
         "18", "Uhr", "Packet-Radio", "Mailbox"]


def message_folder(store):
    return os.path.join(store, "mail", FOLDER)


def first_message(store):
    return os.path.join(message_folder(store), "00000001")


def eighty_columns(size):
    parts, total, n = [b"From: dl1abc@db0xyz\r\nSubject: Rundspruch\r\n\r\n"], 0, 0
    while total < size:
        line = ""
        while len(line) < 80:
            line += WORDS[n % len(WORDS)] + " "
            n += 1
        parts.append(line[:80].encode() + b"\r\n")
        total += 82
    return b"".join(parts)


def one_line(size):
    words, total, n = [], 0, 0
    while total < size:
        words.append(WORDS[n % len(WORDS)])
        total += len(words[-1]) + 1
        n += 1
    return b"From: dl1abc@db0xyz\r\n\r\n" + " ".join(words).encode() + b"\r\n"


def write_single(store, text, no_mark=True):
    os.makedirs(message_folder(store), exist_ok=True)
    with open(first_message(store), "wb") as out:
        out.write(text)
    if no_mark:
        open(os.path.join(message_folder(store), "NoMark"), "wb").close()


def as_mbox_text(message):
    """A generated message as mail comes in: LF line ends, no status line."""
    lines = [line for line in message.split(b"\r\n") if not line.startswith(b"Status: ")]
    return b"\n".join(lines)


def write_mail_in(cache):
    """The 4 KiB message of the deliveries, and the mbox of the import with its envelope
    lines and its "From " body lines quoted as mboxrd does."""
    rng = random.Random(7)
    message = as_mbox_text(make_store.message(rng, 1))
    with open(os.path.join(cache, "deliver-4kib.txt"), "wb") as out:
        out.write((message + b"x" * 4096)[:4095] + b"\n")
    with open(os.path.join(cache, "import.mbox"), "wb") as out:
        for number in range(1, IMPORTED + 1):
            text = as_mbox_text(make_store.message(rng, number))
            text = b"\n".join(b">" + line if line.lstrip(b">").startswith(b"From ") else line
                              for line in text.split(b"\n"))
            out.write(b"From dl1abc@db0xyz.ampr.org Mon Jan  1 10:00:00 2024\n" + text + b"\n")


UMLAUT_WORDS = ["Grüße", "für", "Käse", "Übertragung", "schön", "Größe", "Rückfrage", "Bärenstark", "Öffnung",
                "weiß", "–", "5 €", "„Zitat“"]


def internet_text(rng, size):
    """German text in UTF-8 with paragraphs of several lines' length, as mailers write them
    and quoted-printable then breaks softly."""
    paragraphs, total = [], 0
    while total < size:
        words = [rng.choice(WORDS + UMLAUT_WORDS) for _ in range(rng.randint(20, 80))]
        paragraphs.append(" ".join(words) + ".")
        total += len(paragraphs[-1].encode()) + 2
    return "\n\n".join(paragraphs).encode()


def encoded_word(text):
    return "=?UTF-8?B?" + base64.b64encode(text.encode()).decode() + "?="


def internet_message(rng, size):
    """A message as it comes from the internet: LF line ends, UTF-8 text in quoted-printable,
    the sender and the subject in encoded words."""
    head = (f"From: {encoded_word('Jörg Müller')} <dl1abc@db0xyz.ampr.org>\n"
            f"To: dl2xyz@db0xyz.ampr.org\n"
            f"Subject: {encoded_word('Grüße aus München: Rückfrage zur Übertragung')}\n"
            "Date: Mon, 03 Feb 2025 10:00:00 +0100\n"
            "Message-ID: <internet.1@db0xyz.ampr.org>\n"
            "MIME-Version: 1.0\n"
            "Content-Type: text/plain; charset=UTF-8; format=flowed\n"
            "Content-Transfer-Encoding: quoted-printable\n\n").encode()
    return head + quopri.encodestring(internet_text(rng, size))


# The messages of internet mail, made when missing; a new name for each change of them.
INTERNET_4KIB = "deliver-4kib-utf8-qp-1.txt"
INTERNET_20MIB = "deliver-20mib-utf8-qp-1.txt"


def write_internet_mail(cache):
    rng = random.Random(29)
    for name, size in [(INTERNET_4KIB, 3300), (INTERNET_20MIB, 20 << 20)]:
        path = os.path.join(cache, name)
        if not os.path.exists(path):
            text = internet_message(rng, size)
            if name == INTERNET_20MIB:
                text = text[:20 << 20]
                text = text[:text.rindex(b"\n") + 1]
            with open(path + ".new", "wb") as out:
                out.write(text)
            os.rename(path + ".new", path)


def make_stores(cache):
    """The stores in `cache`, made anew when missing or of another version. Each store is
    a host directory whose mail root "mail" holds one folder. The listing stores carry
    "NoMark", so that every round lists the same messages."""
    stamp = os.path.join(cache, "version")
    if os.path.exists(stamp) and open(stamp).read().strip() == STORE_VERSION:
        write_internet_mail(cache)
        return
    print(f"making the stores in {cache} (once) ...", flush=True)
    shutil.rmtree(cache, ignore_errors=True)
    for n in LIST_SIZES:
        store = os.path.join(cache, f"list-{n}")
        make_store.write_folder(message_folder(store), n)
        open(os.path.join(message_folder(store), "NoMark"), "wb").close()
    write_single(os.path.join(cache, "open-20mib"), eighty_columns(20 << 20))
    write_single(os.path.join(cache, "open-1mib-line"), one_line(1 << 20))
    write_single(os.path.join(cache, "mark-20mib"), b"", no_mark=False)
    write_mail_in(cache)
    write_internet_mail(cache)
    with open(stamp, "w") as out:
        out.write(STORE_VERSION + "\n")


class Command:
    """One program run per round; its wall times and CPU times."""

    def __init__(self, name, argv, before=None, env=None):
        self.name, self.argv, self.before, self.env = name, argv, before, env or {}
        self.wall, self.cpu = [], []

    def run(self, env, keep=True):
        if self.before:
            self.before()
        with tempfile.TemporaryFile() as err:
            start = time.perf_counter()
            child = subprocess.Popen(self.argv, stdout=subprocess.DEVNULL, stderr=err, env=dict(env, **self.env))
            _, status, usage = os.wait4(child.pid, 0)
            wall = time.perf_counter() - start
            child.returncode = os.waitstatus_to_exitcode(status)
            if child.returncode != 0:
                err.seek(0)
                sys.exit(f"{self.name}: exit status {child.returncode}\n{err.read().decode(errors='replace')}")
        if keep:
            self.wall.append(wall)
            self.cpu.append(usage.ru_utime + usage.ru_stime)


def restore(source, target):
    return lambda: shutil.copyfile(source, target)


def empty_folder(path):
    def make():
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
    return make


def commands(build, cache, compare=None):
    xr = os.path.join(build, "bin", "xr-host")
    loop = os.path.join(build, "bin", "raw_headers")
    split = os.path.join(build, "bin", "raw_split")
    store = lambda name: os.path.join(cache, name)  # noqa: E731
    summaries = {"XDG_CACHE_HOME": os.path.join(cache, "summaries")}
    first = os.path.join(cache, "summaries-first")
    c = {}
    for n in LIST_SIZES:
        base = ["--headless", "--base", store(f"list-{n}")]
        c[f"xr list {n}"] = Command(f"xr-host, {n} messages", [xr, *base], env=summaries)
        c[f"raw list {n}"] = Command(f"raw_headers, {n} messages", [loop, message_folder(store(f"list-{n}"))])
        if n in FIRST_SIZES:
            c[f"xr first {n}"] = Command(f"xr-host first, {n}", [xr, *base], before=empty_folder(first),
                                         env={"XDG_CACHE_HOME": first})
            if compare:
                c[f"cmp list {n}"] = Command(f"compared build, {n}", [os.path.join(compare, "bin", "xr-host"), *base],
                                             before=empty_folder(first), env={"XDG_CACHE_HOME": first})
    for name in ["open-20mib", "open-1mib-line"]:
        c[f"xr {name}"] = Command(f"xr-host, {name}", [xr, "--headless", "--base", store(name)], env=summaries)
        c[f"raw {name}"] = Command(f"raw_split, {name}", [split, first_message(store(name))])
    c["raw split 1"] = Command("raw_split, one message", [split, first_message(store("list-1"))])
    # A search that finds nothing: typed into the dialog "Suchen", through every message of
    # the folder; the message box that says so is closed with Escape after the script. It
    # lists from the same summary cache as "xr list", whose run it is measured against.
    read = os.path.join(build, "bin", "raw_read")
    for n in SEARCH_SIZES:
        c[f"xr search {n}"] = Command(f"xr-host, search {n}", [xr, "--headless", "--base", store(f"list-{n}"),
                                                                "--keys", SEARCH_KEYS], env=summaries)
        c[f"raw read {n}"] = Command(f"raw_read, {n} messages", [read, message_folder(store(f"list-{n}"))])
    c["xr mark-20mib"] = Command("xr-host, mark-20mib", [xr, "--headless", "--base", store("mark-20mib")],
                                 before=restore(first_message(store("open-20mib")), first_message(store("mark-20mib"))),
                                 env=summaries)
    c.update(delivery_commands(build, cache))
    return c


def delivery_commands(build, cache):
    """The deliveries: 1,000 in a row of each 4 KiB message with and without its conversion
    (--raw), against raw_deliver; one of the 20 MiB message, the same."""
    xr = os.path.join(build, "bin", "xr-host")
    spawn = os.path.join(build, "bin", "spawn_each")
    raw = os.path.join(build, "bin", "raw_deliver")
    store = lambda name: os.path.join(cache, name)  # noqa: E731
    c = {}
    for key, label, message, runs in [("", "", "deliver-4kib.txt", DELIVERIES),
                                      (" utf8", " internet", INTERNET_4KIB, DELIVERIES),
                                      (" 20mib", " 20 MiB", INTERNET_20MIB, 1)]:
        for form, option in [("", []), (" raw", ["--raw"])]:
            folder = store(f"xr-deliver{key.replace(' ', '-')}{form.replace(' ', '-')}")
            c[f"xr deliver{key}{form}"] = Command(
                f"xr-host --deliver{' --raw' if option else ''},{label} {runs}",
                [spawn, str(runs), store(message), xr, "--base", folder, *option, "--deliver", FOLDER],
                before=fresh_folder(message_folder(folder)))
    c["raw deliver"] = Command(f"raw_deliver, {DELIVERIES} in a row",
                               [spawn, str(DELIVERIES), store("deliver-4kib.txt"), raw,
                                message_folder(store("deliver-raw"))],
                               before=fresh_folder(message_folder(store("deliver-raw")), make=True))
    c["raw deliver 20mib"] = Command("raw_deliver, 20 MiB",
                                     [spawn, "1", store(INTERNET_20MIB), raw, message_folder(store("deliver-raw-big"))],
                                     before=fresh_folder(message_folder(store("deliver-raw-big")), make=True))
    return c


TRASH = []


def fresh_folder(folder, make=False):
    """Before a round: the folder of the round before moved aside (xr-host makes a missing
    one), to be removed after all rounds: thousands of files removed just before a round
    would make the file system's search for free inodes slower than it is while mail comes
    in."""
    def prepare():
        if os.path.exists(folder):
            aside = next(name for name in (f"{folder}.done-{n}" for n in range(len(TRASH), 1 << 30))
                         if not os.path.exists(name))
            os.rename(folder, aside)
            TRASH.append(aside)
        os.makedirs(folder if make else os.path.dirname(folder), exist_ok=True)
    return prepare


def remove_leftovers(cache):
    """Folders a run that was stopped moved aside and never removed; they go before the
    rounds, not in them."""
    for root, folders, _ in os.walk(cache):
        for name in [f for f in folders if re.search(r"\.done-[0-9]+$", f)]:
            shutil.rmtree(os.path.join(root, name), ignore_errors=True)
            folders.remove(name)


def empty_trash():
    for folder in TRASH:
        shutil.rmtree(folder, ignore_errors=True)
    TRASH.clear()


def import_command(build, cache, option=()):
    store = os.path.join(cache, "import")
    return Command(f"xr-host --import{''.join(' ' + o for o in option)}, {IMPORTED} messages",
                   [os.path.join(build, "bin", "xr-host"), "--base", store, *option, "--import",
                    os.path.join(cache, "import.mbox"), "--into", FOLDER],
                   before=fresh_folder(message_folder(store)))


def med(values):
    return statistics.median(values)


def spread(values, unit=1e3, digits=1):
    return f"{med(values) * unit:.{digits}f} ({min(values) * unit:.{digits}f}..{max(values) * unit:.{digits}f})"


def beyond(big, small, per=1):
    """Round by round: what `big` took beyond `small`, divided by `per`."""
    return [(b - s) / per for b, s in zip(big, small)]


def ratios(a, b):
    return [x / y if y > 0 else float("inf") for x, y in zip(a, b)]


def report_times(c, rounds):
    print(f"\nwhole processes, {rounds} rounds, milliseconds: median (min..max)")
    print(f"  {'':34} {'wall':>24} {'cpu (user+sys)':>24}")
    for command in c.values():
        print(f"  {command.name:34} {spread(command.wall):>24} {spread(command.cpu):>24}")


def report_per_message(label, mine1, mine, floor1, floor, n, kinds=("wall", "cpu")):
    for kind in kinds:
        m = beyond(getattr(mine, kind), getattr(mine1, kind), n - 1)
        f = beyond(getattr(floor, kind), getattr(floor1, kind), n - 1)
        print(f"  {n:>6} messages, {label:13} {kind:4}: {spread(m, 1e6, 2):>22} us   raw loop "
              f"{spread(f, 1e6, 2):>22} us   ratio {spread(ratios(m, f), 1, 2)}")


def report_listing(c):
    print("\nlisting: cost per message = (time with N - time with 1) / (N - 1), microseconds, round by round")
    xr1, raw1 = c["xr list 1"], c["raw list 1"]
    for n in LIST_SIZES[1:]:
        report_per_message("from cache", xr1, c[f"xr list {n}"], raw1, c[f"raw list {n}"], n)
    for n in FIRST_SIZES[1:]:
        report_per_message("first", c["xr first 1"], c[f"xr first {n}"], raw1, c[f"raw list {n}"], n)
        if "cmp list 1" in c:
            report_per_message("compared", c["cmp list 1"], c[f"cmp list {n}"], raw1, c[f"raw list {n}"], n)
            first = beyond(c[f"xr first {n}"].wall, c["xr first 1"].wall, n - 1)
            other = beyond(c[f"cmp list {n}"].wall, c["cmp list 1"].wall, n - 1)
            print(f"  {n:>6} messages, first listing against the compared build, wall: "
                  f"{spread(ratios(first, other), 1, 2)}")
    print(f"  start-up, one message: wall {spread(xr1.wall)} ms")


def report_search(c):
    """The search's own time: the run that searches beyond the run that only lists the same
    folder, less what the dialog and the typing cost in a folder of one message."""
    n = SEARCH_SIZES[-1]
    print(f"\nfinding a word no message holds in {n} messages, milliseconds: the run beyond listing the same folder, "
          "less the dialog and typing (the same beyond in a one-message folder); raw_read beyond its run on one message")
    for kind in ["wall", "cpu"]:
        gross = beyond(getattr(c[f"xr search {n}"], kind), getattr(c[f"xr list {n}"], kind))
        dialog = beyond(getattr(c["xr search 1"], kind), getattr(c["xr list 1"], kind))
        mine = beyond(gross, dialog)
        floor = beyond(getattr(c[f"raw read {n}"], kind), getattr(c["raw read 1"], kind))
        print(f"  {kind:4}: search {spread(mine):>22}   read whole {spread(floor):>20}   "
              f"ratio {spread(ratios(mine, floor), 1, 2)}")
        print(f"        (beyond listing {spread(gross)}; the dialog and typing {spread(dialog)})")


def drop_page_cache():
    subprocess.run(["sync"], check=True)
    with open("/proc/sys/vm/drop_caches", "w") as out:
        out.write("3\n")


def run_cold(c, env, rounds):
    """The listings from the cache and the raw loop with the page cache dropped before each
    run; None when this process may not drop it."""
    if os.geteuid() != 0 or not os.access("/proc/sys/vm/drop_caches", os.W_OK):
        return None
    cold = {}
    for n in COLD_SIZES:
        for kind in ["xr list", "raw list"]:
            warm = c[f"{kind} {n}"]
            cold[f"{kind} {n}"] = Command(warm.name + ", cold", warm.argv, before=drop_page_cache, env=warm.env)
    for _ in range(rounds):
        for command in cold.values():
            command.run(env)
    return cold


def report_cold(cold, rounds):
    if cold is None:
        print("\ncold listing: not measured (dropping the page cache needs root)")
        return
    print(f"\ncold listing (page cache dropped before each run), {rounds} rounds, milliseconds: median (min..max)")
    for command in cold.values():
        print(f"  {command.name:34} {spread(command.wall):>24}")
    n = COLD_SIZES[-1]
    report_per_message("cold, cache", cold["xr list 1"], cold[f"xr list {n}"], cold["raw list 1"],
                       cold[f"raw list {n}"], n, kinds=("wall",))


def peak_memory(build, argv, env):
    """The command's peak resident size in KiB, through a launcher of its own."""
    out = subprocess.run([os.path.join(build, "bin", "peak_memory"), *argv], env=env, check=True,
                         capture_output=True, text=True)
    return int(out.stdout)


def report_memory(build, c, env):
    n = LIST_SIZES[-1]
    with_cache = dict(env, **c["xr list 1"].env)
    small = [peak_memory(build, c["xr list 1"].argv, with_cache) for _ in range(3)]
    big = [peak_memory(build, c[f"xr list {n}"].argv, with_cache) for _ in range(3)]
    big_message = [peak_memory(build, c["xr open-20mib"].argv, with_cache) for _ in range(3)]
    print(f"\npeak resident size: one message {med(small) / 1024:.1f} MiB; {n} messages {med(big) / 1024:.1f} MiB, "
          f"{(med(big) - med(small)) / (n - 1):.3f} KiB per message; the 20 MiB message open "
          f"{med(big_message) / 1024:.1f} MiB")


def report_opening(c):
    print("\nopening at start-up: time beyond the one-message start-up, milliseconds; raw_split beyond its run "
          "on that one message")
    xr1, split1 = c["xr list 1"], c["raw split 1"]
    for name in ["open-20mib", "open-1mib-line"]:
        mine = beyond(c[f"xr {name}"].wall, xr1.wall)
        floor = beyond(c[f"raw {name}"].wall, split1.wall)
        print(f"  {name:15} xr-host {spread(mine):>22}   read and split {spread(floor):>20}   "
              f"ratio {spread(ratios(mine, floor), 1, 2)}")
    marking = beyond(c["xr mark-20mib"].wall, c["xr open-20mib"].wall)
    print(f"  marking the 20 MiB message read adds {spread(marking)} ms")


def report_mail_in(c, imports, build, env):
    xr, raw = c["xr deliver"], c["raw deliver"]
    print(f"\nmail coming in: {DELIVERIES} deliveries of 4 KiB in a row, whole processes, seconds")
    print(f"  xr-host --deliver {spread(xr.wall, 1, 2)}   raw_deliver {spread(raw.wall, 1, 2)}   "
          f"ratio {spread(ratios(xr.wall, raw.wall), 1, 2)}")
    print(f"  per delivery: xr-host {spread(xr.wall, 1e3 / DELIVERIES, 2)} ms, raw_deliver "
          f"{spread(raw.wall, 1e3 / DELIVERIES, 2)} ms")
    print(f"  converted against --raw, {DELIVERIES} in a row, seconds, and the ratio round by round:")
    for key, label in [("", "the store's 4 KiB message"), (" utf8", "4 KiB of UTF-8 quoted-printable")]:
        mine, plain = c[f"xr deliver{key}"], c[f"xr deliver{key} raw"]
        print(f"    {label:32} converted {spread(mine.wall, 1, 2)}   --raw {spread(plain.wall, 1, 2)}   "
              f"ratio {spread(ratios(mine.wall, plain.wall), 1, 3)}")
    big, big_raw, floor = c["xr deliver 20mib"], c["xr deliver 20mib raw"], c["raw deliver 20mib"]
    print(f"  one message of 20 MiB, UTF-8 quoted-printable, milliseconds: converted {spread(big.wall)}   "
          f"--raw {spread(big_raw.wall)}   raw_deliver {spread(floor.wall)}")
    peaks = {}
    for form, option in [("converted", []), ("--raw", ["--raw"])]:
        values = []
        for _ in range(3):
            with tempfile.TemporaryDirectory() as base, open(big.argv[2], "rb") as message:
                os.mkdir(os.path.join(base, "mail"))
                argv = [os.path.join(build, "bin", "xr-host"), "--base", base, *option, "--deliver", FOLDER]
                out = subprocess.run([os.path.join(build, "bin", "peak_memory"), *argv], env=env, check=True,
                                     stdin=message, capture_output=True, text=True)
            values.append(int(out.stdout))
        peaks[form] = med(values) / 1024
    print(f"  peak resident size of that delivery: converted {peaks['converted']:.1f} MiB, "
          f"--raw {peaks['--raw']:.1f} MiB")
    for imported in imports:
        if not imported.wall:
            continue
        size = os.path.getsize(imported.argv[-3]) / (1 << 20)
        rates = [IMPORTED / w for w in imported.wall]
        form = " with --raw" if "--raw" in imported.argv else ""
        print(f"  import{form} of {IMPORTED} messages ({size:.0f} MiB mbox): {spread(imported.wall, 1, 1)} s, "
              f"{spread(rates, 1, 0)} messages a second")


def strace_counts(argv, env):
    """System calls of the whole process and its children, by name."""
    with tempfile.NamedTemporaryFile(mode="r", suffix=".strace") as out:
        subprocess.run(["strace", "-f", "-c", "-o", out.name, *argv], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        counts = {}
        for line in out.read().splitlines():
            fields = line.split()
            if len(fields) >= 5 and fields[0][0].isdigit() and fields[-1] != "total":
                counts[fields[-1]] = int(fields[3])
        return counts


def report_system_calls(c, env):
    if not shutil.which("strace"):
        print("\nsystem calls: strace is not installed")
        return
    n = 10000
    print(f"\nsystem calls per message (strace -c -f, {n} messages against 1)")
    for kind, label in [("xr", "xr-host"), ("raw", "raw loop")]:
        small = strace_counts(c[f"{kind} list 1"].argv, dict(env, **c[f"{kind} list 1"].env))
        big = strace_counts(c[f"{kind} list {n}"].argv, dict(env, **c[f"{kind} list {n}"].env))
        per = {name: (big.get(name, 0) - small.get(name, 0)) / (n - 1) for name in big}
        shown = sorted(((v, k) for k, v in per.items() if abs(v) >= 0.005), reverse=True)
        detail = ", ".join(f"{k} {v:.2f}" for v, k in shown)
        print(f"  {label:8} {sum(per.values()):.2f}: {detail}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the Release build folder (with bin/xr-host)")
    parser.add_argument("--cache", required=True, help="where the stores are made once and kept")
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("--no-strace", action="store_true", help="leave out the system call counts")
    parser.add_argument("--import-rounds", type=int, default=3, help="imports of the mbox (0: none)")
    parser.add_argument("--compare", help="another build folder whose xr-host lists the same stores")
    parser.add_argument("--cold-rounds", type=int, default=5, help="rounds of the cold listings (0: none)")
    parser.add_argument("--mail-in-only", action="store_true", help="only the deliveries and the import")
    args = parser.parse_args()

    make_stores(args.cache)
    remove_leftovers(args.cache)
    env = dict(os.environ, XR_DISPLAY="headless")
    c = delivery_commands(args.build, args.cache) if args.mail_in_only else commands(args.build, args.cache,
                                                                                        args.compare)
    print(f"load average before: {' '.join(f'{x:.2f}' for x in os.getloadavg())}; {os.cpu_count()} cores")
    for command in c.values():  # the warm-up round fills the page cache and the font cache
        command.run(env, keep=False)
    for _ in range(args.rounds):
        for command in c.values():
            command.run(env)
    imports = [import_command(args.build, args.cache), import_command(args.build, args.cache, ["--raw"])]
    for _ in range(args.import_rounds):
        for imported in imports:
            imported.run(env)
    empty_trash()
    shutil.rmtree(os.path.join(args.cache, "import"), ignore_errors=True)
    print(f"load average after:  {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    cold = run_cold(c, env, args.cold_rounds) if args.cold_rounds > 0 and not args.mail_in_only else None
    if cold is not None:
        print(f"load average after the cold listings: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    report_times(c, args.rounds)
    if not args.mail_in_only:
        report_listing(c)
        report_cold(cold, args.cold_rounds)
        report_opening(c)
    report_mail_in(c, imports, args.build, env)
    if not args.mail_in_only:
        report_search(c)
        report_memory(args.build, c, env)
        if not args.no_strace:
            report_system_calls(c, env)
    return 0


if __name__ == "__main__":
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    sys.exit(main())
