#!/usr/bin/env python3
"""Messages made with Python's email package, in the store's line form (CR LF), put
into the store by a command, and read back with Python's parser: every header field and
every part must read to the same text as in the original (line ends aside, which the
store makes CR LF), the text parts the row names must be Windows-1252 8bit (or binary),
and whatever could not be converted must be the original byte for byte.

    python_email_roundtrip.py [--fixtures DIR] store_charset             # the converter on standard input
    python_email_roundtrip.py [--fixtures DIR] --deliver XR_HOST         # one xr-host --deliver each
    python_email_roundtrip.py [--fixtures DIR] --import-mbox XR_HOST     # all in one mbox, xr-host --import
    python_email_roundtrip.py [--fixtures DIR] --import-maildir XR_HOST  # all in one Maildir, the same

With --fixtures, the real messages of DIR (msg_*.txt) are checked too.

Prints one line per failure and exits 1 when there was one.
"""
import email
import email.policy
import os
import subprocess
import sys
import tempfile
from email.headerregistry import Address
from email.message import EmailMessage, Message

SMTP = email.policy.SMTP
RAW = email.policy.compat32
TALLY = {"c": 0, "k": 0}

UMLAUTS = "Grüße aus München: Käse, Öl, Übermaß – 5 € „zitiert“\n"


def headed(message, subject="Grüße", sender=("Jörg Müller", "joerg@example.org")):
    message["Subject"] = subject
    message["From"] = Address(*sender)
    message["To"] = [Address("Müller, Hans", addr_spec="hans@example.org"), Address("Erika", addr_spec="e@x.de")]
    message["Date"] = "Mon, 03 Feb 2025 10:00:00 +0100"
    message["Message-ID"] = "<roundtrip@example.org>"
    return message


def single(charset, cte, text=UMLAUTS, subtype="plain"):
    message = headed(EmailMessage())
    message.set_content(text, subtype=subtype, charset=charset, cte=cte)
    return message


def labelled(body, charset, cte="8bit"):
    """A text part whose bytes are given, under a charset label that may be wrong."""
    message = headed(EmailMessage())
    message.set_content(body, maintype="text", subtype="plain", cte=cte)
    message.set_param("charset", charset)
    return message


def nested():
    message = headed(EmailMessage(), subject="Übersicht für März")
    message.set_content("Hallo Jörg,\nanbei die Übersicht.\n", cte="quoted-printable")
    message.add_alternative("<p>Hallo J&ouml;rg, anbei die <b>Übersicht</b>.</p>\n", subtype="html", cte="base64")
    message.get_payload()[0]["Content-Description"] = "Text für Jörg"
    message.add_attachment(b"%PDF-1.4\n\xe4\xf6\xfc\x00\x01", maintype="application", subtype="pdf",
                           filename="übersicht.pdf")
    message.add_attachment("Notiz: Grüße\n", filename="notiz.txt")
    inner = headed(EmailMessage(), subject="Weitergeleitet: Grüße")
    inner.set_content("Innen: Käse\n", cte="quoted-printable")
    message.add_attachment(inner)
    message.get_payload()[0]["Content-Description"] = "Erklärung für Jörg"
    return message


def mixed_holdable():
    message = headed(EmailMessage(), subject="Teils 😀")
    message.set_content("Käse und ein Gesicht 😀\n", cte="quoted-printable")
    message.add_alternative("<p>Käse</p>\n", subtype="html", cte="quoted-printable")
    message.add_attachment("Привет\n", subtype="plain", charset="koi8-r", disposition="inline", cte="base64")
    message.add_attachment("Nur Käse\n", subtype="plain", charset="iso-8859-15", disposition="inline", cte="base64")
    return message


def every_field():
    message = EmailMessage()
    message["Subject"] = "Grüße und „Zitate“ " + "sehr lang " * 12
    message["From"] = Address("Jörg Müller", addr_spec="joerg@example.org")
    message["Sender"] = Address("Büro", addr_spec="buero@example.org")
    message["Reply-To"] = Address("Antwort an Jörg", addr_spec="antwort@example.org")
    message["To"] = [Address("Müller, Hans", addr_spec="hans@example.org"), Address("Dr. Öztürk", addr_spec="o@x.de")]
    message["Cc"] = Address("Ärger \"Quote\" \\", addr_spec="cc@example.org")
    message["Comments"] = "Kommentar über Öl"
    message["Keywords"] = "Käse, Brot"
    message["Organization"] = "Bäckerei Groß"
    message["X-Mailer"] = "Maschine für Grüße"
    message.set_content("Körper\n", cte="quoted-printable")
    return message


def fields_that_cannot():
    message = headed(EmailMessage(), subject="Лето 2025", sender=("Иван", "ivan@example.org"))
    message["Cc"] = Address("Jörg", addr_spec="j@example.org")
    message["X-Emoji"] = "Hallo 😀"
    message.set_content("Käse\n", cte="quoted-printable")
    return message


def without_mime():
    message = Message()
    message["Subject"] = "plain"
    message["From"] = "erika@example.org"
    message.set_payload("Just text, no MIME at all.\n")
    return message


def long_lines():
    return single("utf-8", "quoted-printable", ("Ein sehr langer Absatz über Käse und Grüße. " * 60) + "\nEnde\n")


# name, message, what each text part must become in walk order ("c" converted, "k" kept
# as it came), the header fields that must stay as they came.
ROWS = [
    ("utf-8 quoted-printable", single("utf-8", "quoted-printable"), "c", []),
    ("utf-8 base64", single("utf-8", "base64"), "c", []),
    ("utf-8 8bit", single("utf-8", "8bit"), "c", []),
    ("iso-8859-1 quoted-printable", single("iso-8859-1", "quoted-printable", "Grüße, Käse, Übermaß\n"), "c", []),
    ("iso-8859-15 base64", single("iso-8859-15", "base64", "Preis: 5 €, Œuvre\n"), "c", []),
    ("windows-1252 quoted-printable", single("cp1252", "quoted-printable"), "c", []),
    ("iso-8859-2 base64", single("iso-8859-2", "base64", "Grüße, Käse, Übermaß\n"), "c", []),
    ("iso-8859-2 with a letter 1252 lacks", single("iso-8859-2", "quoted-printable", "Käse aus Łódź\n"), "k", []),
    ("utf-7", labelled(UMLAUTS.encode("utf-7"), "utf-7", "7bit"), "c", []),
    ("us-ascii 7bit", single("us-ascii", "7bit", "plain ASCII text\n"), "k", []),
    ("koi8-r, ASCII only, base64", single("koi8-r", "base64", "ASCII only in KOI8-R\n"), "c", []),
    # Python's set_content splits UTF-16 text at its 0x0A bytes, so the bytes are given.
    ("utf-16 base64", labelled(UMLAUTS.encode("utf-16"), "utf-16", "base64"), "c", []),
    ("html quoted-printable", single("utf-8", "quoted-printable", "<p>Grüße</p>\n", "html"), "c", []),
    ("nested multiparts with attachments", nested(), "cc", []),
    ("one part cannot be converted", mixed_holdable(), "kckc", ["Subject"]),
    ("a wrong charset label", labelled(b"K\xe4se, Gr\xfc\xdfe\n", "utf-8"), "k", []),
    ("an unknown charset", labelled(b"Hallo\n", "x-unknown-charset", "base64"), "k", []),
    ("encoded words in every shown field", every_field(), "c", []),
    ("fields that cannot be converted", fields_that_cannot(), "c", ["Subject", "From", "X-Emoji"]),
    ("a message without MIME", without_mime(), "k", []),
    ("lines longer than 998 bytes once decoded", long_lines(), "c", []),
]


def to_bytes(message):
    if isinstance(message, EmailMessage):
        return message.as_bytes(policy=SMTP)
    return message.as_bytes(policy=RAW.clone(linesep="\r\n"))


def store_with_converter(command, messages):
    return [subprocess.run([command], input=data, stdout=subprocess.PIPE, check=True).stdout for data in messages]


def run_xr_host(xr_host, base, args, data=None):
    env = dict(os.environ, HOME=base, XDG_DATA_HOME=base, XDG_CACHE_HOME=base)
    run = subprocess.run([xr_host, "--base", base, *args], input=data, stderr=subprocess.PIPE, env=env)
    if run.returncode != 0:
        raise RuntimeError("xr-host %s: status %d: %s" % (" ".join(args), run.returncode, run.stderr.decode()))


def stored_messages(base, count):
    """The folder's messages in the order of their numbers, exactly `count` of them."""
    folder = os.path.join(base, "mail", "in")
    names = sorted(n for n in os.listdir(folder) if n.isdigit())
    if len(names) != count:
        raise RuntimeError("%d messages stored, not %d" % (len(names), count))
    stored = []
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            stored.append(f.read())
    return stored


def without_envelope(data, stored):
    """A message that begins with an mbox envelope line ("From sender date") is stored
    with the sender as its first field, X-Envelope-From; that field is checked and taken
    off, as Python's parser reads the envelope line as no field of the original."""
    if not data.startswith(b"From "):
        return stored
    field = b"X-Envelope-From: " + data.split(b"\n", 1)[0].split()[1] + b"\r\n"
    if not stored.startswith(field):
        raise RuntimeError("a message with an envelope line stored without %r" % field)
    return stored[len(field):]


def store_with_delivery(xr_host, messages):
    stored = []
    for data in messages:
        with tempfile.TemporaryDirectory() as base:
            os.mkdir(os.path.join(base, "mail"))
            run_xr_host(xr_host, base, ["--deliver", "in"], data)
            stored.append(without_envelope(data, stored_messages(base, 1)[0]))
    return stored


ENVELOPE_SENDER = b"roundtrip@example.org"


def as_mailbox_file(data):
    """A message as mailbox files hold it: LF line ends, the last line ended."""
    data = data.replace(b"\r\n", b"\n")
    return data if data.endswith(b"\n") else data + b"\n"


def mboxrd(messages):
    """An mbox with an envelope line before each message, lines of ">From ", ">>From ", ...
    quoted with one ">" more, and an empty line after each."""
    lines = []
    for data in messages:
        lines.append(b"From " + ENVELOPE_SENDER + b" Mon Feb  3 10:00:00 2025\n")
        for line in as_mailbox_file(data).splitlines(keepends=True):
            lines.append(b">" + line if line.lstrip(b">").startswith(b"From ") else line)
        lines.append(b"\n")
    return b"".join(lines)


def store_with_mbox_import(xr_host, messages):
    """All messages in one mbox, imported at once; the envelope line's X-Envelope-From,
    which the import puts first, is checked and taken off."""
    envelope = b"X-Envelope-From: " + ENVELOPE_SENDER + b"\r\n"
    with tempfile.TemporaryDirectory() as base:
        os.mkdir(os.path.join(base, "mail"))
        box = os.path.join(base, "box.mbox")
        with open(box, "wb") as f:
            f.write(mboxrd(messages))
        run_xr_host(xr_host, base, ["--import", box, "--into", "in"])
        stored = stored_messages(base, len(messages))
    for i, data in enumerate(stored):
        if not data.startswith(envelope):
            raise RuntimeError("message %d does not begin with %r" % (i + 1, envelope))
        stored[i] = data[len(envelope):]
    return stored


def store_with_maildir_import(xr_host, messages):
    """All messages in one Maildir, none of them seen (so none gets a status line),
    imported at once."""
    with tempfile.TemporaryDirectory() as base:
        os.mkdir(os.path.join(base, "mail"))
        maildir = os.path.join(base, "Maildir")
        for sub in ("cur", "new", "tmp"):
            os.makedirs(os.path.join(maildir, sub))
        for i, data in enumerate(messages):
            name = "%d.M%dP1.roundtrip:2," % (1700000000 + i, i)
            with open(os.path.join(maildir, "cur", name), "wb") as f:
                f.write(as_mailbox_file(data))
        run_xr_host(xr_host, base, ["--import", maildir, "--into", "in"])
        return [without_envelope(data, stored) for data, stored in zip(messages, stored_messages(base, len(messages)))]


def raw_bytes(text):
    return text.encode("ascii", "surrogateescape")


def raw_payload(part):
    """A leaf part's body as it stands in the file. get_payload() decodes 8-bit bytes
    with the part's charset even when asked for no decoding, so the parser's own copy
    of the bytes is read."""
    return raw_bytes(part._payload)


def shown(name, raw_value, charset):
    """A header field's text as a reader shows it: the raw bytes in the charset they are
    in, unfolded, encoded words decoded, addresses parsed."""
    text = raw_bytes(raw_value).decode(charset).replace("\r\n", "").replace("\n", "")
    header = email.policy.default.header_factory(name, text)
    addresses = [(a.display_name, a.addr_spec) for a in getattr(header, "addresses", ())]
    return str(header), addresses


def text_of(part):
    """A text part's text, line ends aside; the decoded bytes where Python knows no
    such charset."""
    try:
        text = part.get_content()
    except LookupError:
        return part.get_payload(decode=True).replace(b"\r\n", b"\n")
    return text.replace("\r\n", "\n").replace("\r", "\n")


def walk(part, inside_message=False):
    """Every part in order, and whether it lies inside an attached message."""
    yield part, inside_message
    if part.is_multipart():
        for child in part.get_payload():
            yield from walk(child, inside_message or part.get_content_maintype() == "message")


def content_fields(part):
    return [(k, v) for k, v in part.raw_items() if k.lower().startswith("content-")]


def same_bytes(ro, rs, whole_header):
    """A part as it came: its body, and its header (the Content- fields only for the
    message's own header, whose other fields are decoded on their own)."""
    fields = (lambda p: list(p.raw_items())) if whole_header else content_fields
    body = (lambda p: raw_payload(p)) if not ro.is_multipart() else (lambda p: (p.preamble, p.epilogue))
    return fields(ro) == fields(rs) and body(ro) == body(rs)


def compare(row, original, stored, fail):
    name, _, verdicts, kept_fields = row
    parts_o = [p for p, _ in walk(email.message_from_bytes(original, policy=email.policy.default))]
    parts_s = [p for p, _ in walk(email.message_from_bytes(stored, policy=email.policy.default))]
    raw_o = list(walk(email.message_from_bytes(original, policy=RAW)))
    raw_s = [p for p, _ in walk(email.message_from_bytes(stored, policy=RAW))]
    if len(parts_o) != len(parts_s):
        return fail("%d parts became %d" % (len(parts_o), len(parts_s)))
    verdicts = None if verdicts is None else list(verdicts)
    for index, (o, s, (ro, inside), rs) in enumerate(zip(parts_o, parts_s, raw_o, raw_s)):
        where = "part %d (%s)" % (index, o.get_content_type())
        if o.get_content_type() != s.get_content_type():
            fail("%s became %s" % (where, s.get_content_type()))
            continue
        if inside:
            if not same_bytes(ro, rs, True):
                fail("%s: inside an attached message, not byte for byte" % where)
            continue
        params_o = [(k, v) for k, v in o.get_params() or [] if k != "charset"]
        params_s = [(k, v) for k, v in s.get_params() or [] if k != "charset"]
        if params_o != params_s:
            fail("%s: parameters %r became %r" % (where, params_o, params_s))
        compare_fields(where, ro, rs, kept_fields if index == 0 else [], fail)
        if o.is_multipart():
            if (ro.preamble, ro.epilogue) != (rs.preamble, rs.epilogue):
                fail("%s: preamble or epilogue changed" % where)
            continue
        if o.get_content_maintype() != "text" or o.get_filename() or o.get_content_disposition() == "attachment":
            if not same_bytes(ro, rs, index > 0):
                fail("%s: not byte for byte" % where)
            continue
        if verdicts is None:
            verdict = "k" if same_bytes(ro, rs, index > 0) else "c"
        elif not verdicts:
            fail("%s: a text part more than the row names" % where)
            continue
        else:
            verdict = verdicts.pop(0)
        if text_of(o) != text_of(s):
            fail("%s: the text changed: %r became %r" % (where, text_of(o)[:80], text_of(s)[:80]))
        TALLY[verdict] += 1
        if verdict == "k":
            if not same_bytes(ro, rs, index > 0):
                fail("%s: should have stayed as it came" % where)
            continue
        charset, cte = s.get_content_charset(), s.get("Content-Transfer-Encoding", "")
        if charset != "windows-1252" or cte not in ("8bit", "binary"):
            fail("%s: stored as %s %s, not windows-1252 8bit" % (where, charset, cte))
        body = raw_payload(rs)
        if body.replace(b"\r\n", b"").count(b"\n") or body.replace(b"\r\n", b"").count(b"\r"):
            fail("%s: a line end other than CR LF" % where)
        longest = max(len(line) for line in body.split(b"\r\n"))
        if (cte == "binary") != (longest > 998):
            fail("%s: %s with a longest line of %d bytes" % (where, cte, longest))
    if verdicts:
        fail("%d text parts fewer than the row names" % len(verdicts))


def fixture_rows(folder):
    """Real mail nobody on the project wrote (tests/fixtures/python-email), in the
    store's line form; any text part may be converted or stay."""
    for name in sorted(os.listdir(folder)):
        if name.startswith("msg_") and name.endswith(".txt"):
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
            yield (name, data, None, [])


def compare_fields(where, ro, rs, kept_fields, fail):
    fields_o, fields_s = list(ro.raw_items()), list(rs.raw_items())
    # A converted part gets the MIME fields it lacked; the rest stands in its order.
    names_o = set(k.lower() for k, _ in fields_o)
    added = [(k, v) for k, v in fields_s
             if k.lower() in ("content-type", "content-transfer-encoding") and k.lower() not in names_o]
    fields_s = [field for field in fields_s if field not in added]
    if [k for k, _ in fields_o] != [k for k, _ in fields_s]:
        return fail("%s: fields %r became %r" % (where, [k for k, _ in fields_o], [k for k, _ in fields_s]))
    for (key, value), (_, mine) in zip(fields_o, fields_s):
        if key.lower() in ("content-type", "content-transfer-encoding"):
            continue
        if mine == value:
            continue
        if key in kept_fields:
            if mine != value:
                fail("%s: %s should have stayed as it came: %r" % (where, key, mine))
            continue
        if shown(key, value, "ascii") != shown(key, mine, "cp1252"):
            fail("%s: %s reads %r, came as %r" % (where, key, shown(key, mine, "cp1252"), shown(key, value, "ascii")))
        elif "=?" in mine:
            fail("%s: %s still holds an encoded word: %r" % (where, key, mine))


def main():
    args = sys.argv[1:]
    fixtures = None
    if args[:1] == ["--fixtures"]:
        fixtures, args = args[1], args[2:]
    ways = {"--deliver": store_with_delivery, "--import-mbox": store_with_mbox_import,
            "--import-maildir": store_with_maildir_import}
    if args[:1] and args[0] in ways:
        store = lambda messages: ways[args[0]](args[1], messages)
    else:
        store = lambda messages: store_with_converter(args[0], messages)
    rows = [(name, to_bytes(message), verdicts, kept) for name, message, verdicts, kept in ROWS]
    if fixtures:
        rows += list(fixture_rows(fixtures))
    if args[0].startswith("--import"):
        # What a mailbox file holds comes in with CR LF again, the last line ended.
        rows = [(name, as_mailbox_file(data).replace(b"\n", b"\r\n"), verdicts, kept)
                for name, data, verdicts, kept in rows]
    failures = []
    for row, stored in zip(rows, store([row[1] for row in rows])):
        compare(row, row[1], stored, lambda text, row=row: failures.append("%s: %s" % (row[0], text)))
    for failure in failures:
        print(failure)
    print("%d messages, %d text parts converted, %d kept as they came, %d failures"
          % (len(rows), TALLY["c"], TALLY["k"], len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
