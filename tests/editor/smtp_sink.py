# An SMTP sink on 127.0.0.1 for the composer's test with a real mail command: it takes
# one message, writes its bytes to the file named by the first argument and ends. Its
# port goes to standard output once it listens.
import asyncio
import socket
import sys

from aiosmtpd.controller import Controller


class Keep:
    def __init__(self, path):
        self.path = path
        self.done = asyncio.Event()

    async def handle_DATA(self, server, session, envelope):
        with open(self.path, "wb") as f:
            f.write(envelope.original_content)
        self.done.set()
        return "250 OK"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


async def main():
    handler = Keep(sys.argv[1])
    port = free_port()
    controller = Controller(handler, hostname="127.0.0.1", port=port)
    controller.start()
    print(port, flush=True)
    try:
        await asyncio.wait_for(handler.done.wait(), timeout=30)
    finally:
        controller.stop()


asyncio.run(main())
