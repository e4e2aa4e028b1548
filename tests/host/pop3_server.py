#!/usr/bin/env python3
"""A POP3 server for the tests, on 127.0.0.1 only: it serves the files of a maildrop
folder as messages to the user "test" with the password "secret", removes those deleted
when a session ends with QUIT, and logs every command to a file. The port it listens on
is the first line it prints. Usage: pop3_server.py MAILDROP LOG"""

import os
import socket
import sys


def serve(conn, maildrop, log):
    names = sorted(os.listdir(maildrop))
    bodies = [open(os.path.join(maildrop, n), "rb").read() for n in names]
    deleted = set()
    f = conn.makefile("rwb")

    def say(line):
        f.write(line.encode() + b"\r\n")
        f.flush()

    say("+OK test server ready")
    for raw in f:
        line = raw.decode(errors="replace").rstrip("\r\n")
        words = line.split()
        command = words[0].upper() if words else ""
        log.write(line.split()[0].upper() + (" " + words[1] if command == "DELE" else "") + "\n")
        log.flush()
        number = int(words[1]) - 1 if len(words) > 1 and words[1].isdigit() else -1
        if command in ("USER", "NOOP", "RSET"):
            say("+OK")
        elif command == "PASS":
            say("+OK" if words[1:] == ["secret"] else "-ERR wrong password")
        elif command == "STAT":
            say(f"+OK {len(bodies)} {sum(len(b) for b in bodies)}")
        elif command in ("LIST", "UIDL") and number < 0:
            say("+OK")
            for i, b in enumerate(bodies):
                say(f"{i + 1} {len(b) if command == 'LIST' else names[i]}")
            say(".")
        elif command in ("LIST", "UIDL") and 0 <= number < len(bodies):
            say(f"+OK {number + 1} {len(bodies[number]) if command == 'LIST' else names[number]}")
        elif command in ("RETR", "TOP") and 0 <= number < len(bodies):
            say("+OK")
            lines = bodies[number].split(b"\r\n")
            if bodies[number].endswith(b"\r\n"):
                lines.pop()
            for text in lines:
                f.write((b"." if text.startswith(b".") else b"") + text + b"\r\n")
            f.write(b".\r\n")
            f.flush()
        elif command == "DELE" and 0 <= number < len(bodies):
            deleted.add(number)
            say("+OK")
        elif command == "QUIT":
            for i in deleted:
                os.remove(os.path.join(maildrop, names[i]))
            say("+OK bye")
            return
        else:
            say("-ERR not here")


def main():
    maildrop, log_path = sys.argv[1], sys.argv[2]
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    print(server.getsockname()[1], flush=True)
    with open(log_path, "a") as log:
        while True:
            conn, _ = server.accept()
            with conn:
                serve(conn, maildrop, log)


if __name__ == "__main__":
    main()
