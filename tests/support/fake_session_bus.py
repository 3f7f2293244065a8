#!/usr/bin/python3
"""A session bus that misbehaves in one way, for the tests that check that the program keeps its
window beside it. Only what the program says to a session bus is understood: the handshake, and
method calls to the bus and to org.a11y.Bus (Hello, AddMatch, GetAll of org.a11y.Status,
GetAddress); the accessibility status it tells is off unless a mode says otherwise.

    fake_session_bus.py MODE SOCKET LOG
        Listens on the unix socket SOCKET and serves one client after another. LOG gets "ready"
        once the socket takes connections (or, for backlog, once its queue is full), then a line
        per call received ("call GetAll") and what the mode notes. MODE is one of:
        trickle     answers the handshake one byte every 0.9 s, then as a bus should
        silent      accepts connections, reads nothing and answers nothing
        backlog     listens with a queue of one and fills it with connections of its own that it
                    never accepts
        flood       answers as a bus should, then sends PropertiesChanged signals of
                    org.a11y.Status as fast as the client takes them (tens of thousands a
                    second and more); answers each GetAll 0.1 s late and notes the most it has
                    had unanswered at once ("outstanding N")
        big-endian  answers everything in big-endian: the status off, then NameOwnerChanged
                    (the launcher came) and the status off again, then PropertiesChanged and the
                    status on, and GetAddress with an error
    fake_session_bus.py seeds DIR
        Writes what such a bus sends, in either byte order, as starting inputs for the session
        bus fuzzer: the answer to the handshake and then messages, the status answering the
        client's first query (serial 4) and the address its next (serial 5).
Runs until it is ended (TERM).
"""
import collections
import os
import select
import socket
import struct
import sys
import time

GUID = "0123456789abcdef0123456789abcdef"
METHOD_RETURN, ERROR, SIGNAL = 2, 3, 4
FLOOD_BATCH = 1000  # signals


class Out:
    """Values marshalled in one byte order, aligned from the start of the buffer."""

    def __init__(self, big):
        self.order = ">" if big else "<"
        self.b = bytearray()

    def pad(self, n):
        self.b += b"\0" * (-len(self.b) % n)

    def u8(self, v):
        self.b.append(v)

    def u32(self, v):
        self.pad(4)
        self.b += struct.pack(self.order + "I", v)

    def s(self, text):
        data = text.encode()
        self.u32(len(data))
        self.b += data + b"\0"

    def g(self, text):
        self.u8(len(text))
        self.b += text.encode() + b"\0"

    def array(self, alignment, write):
        self.u32(0)
        at = len(self.b) - 4
        self.pad(alignment)
        start = len(self.b)
        write()
        struct.pack_into(self.order + "I", self.b, at, len(self.b) - start)


def message(big, kind, serial, body_signature="", body=b"", reply_to=0, path=None, interface=None, member=None,
            error=None, sender="org.freedesktop.DBus"):
    m = Out(big)
    m.b += (b"B" if big else b"l") + bytes([kind, 0, 1])
    m.u32(len(body))
    m.u32(serial)

    def fields():
        for code, signature, value in ((1, "o", path), (2, "s", interface), (3, "s", member), (4, "s", error),
                                       (5, "u", reply_to or None), (7, "s", sender),
                                       (8, "g", body_signature or None)):
            if value is None:
                continue
            m.pad(8)
            m.u8(code)
            m.g(signature)
            {"o": m.s, "s": m.s, "u": m.u32, "g": m.g}[signature](value)

    m.array(8, fields)
    m.pad(8)
    return bytes(m.b) + body


def status_body(big, on):
    o = Out(big)

    def entries():
        for key, value in (("IsEnabled", on), ("ScreenReaderEnabled", False)):
            o.pad(8)
            o.s(key)
            o.g("b")
            o.u32(1 if value else 0)

    o.array(8, entries)
    return bytes(o.b)


def strings(big, *texts):
    o = Out(big)
    for text in texts:
        o.s(text)
    return bytes(o.b)


def properties_changed(big, serial, on=True):
    o = Out(big)
    o.s("org.a11y.Status")

    def changed():
        o.pad(8)
        o.s("IsEnabled")
        o.g("b")
        o.u32(1 if on else 0)

    o.array(8, changed)
    o.array(4, lambda: None)
    return message(big, SIGNAL, serial, "sa{sv}as", bytes(o.b), path="/org/a11y/bus",
                   interface="org.freedesktop.DBus.Properties", member="PropertiesChanged", sender=":1.1")


def name_owner_changed(big, serial, owner):
    return message(big, SIGNAL, serial, "sss", strings(big, "org.a11y.Bus", "", owner), path="/org/freedesktop/DBus",
                   interface="org.freedesktop.DBus", member="NameOwnerChanged")


def status_reply(big, serial, reply_to, on):
    return message(big, METHOD_RETURN, serial, "a{sv}", status_body(big, on), reply_to=reply_to, sender=":1.1")


def calls_in(buffer):
    """The whole method calls at the start of buffer, as (member, serial), and what is left."""
    calls = []
    start = 0
    while len(buffer) - start >= 16:
        order = ">" if buffer[start:start + 1] == b"B" else "<"
        body_length, serial, fields_length = struct.unpack_from(order + "III", buffer, start + 4)
        total = 16 + fields_length + (-(16 + fields_length) % 8) + body_length
        if len(buffer) - start < total:
            break
        member, at, end = "", start + 16, start + 16 + fields_length
        while at < end:
            at += -(at - start) % 8
            code, type_length = buffer[at], buffer[at + 1]
            type_code = chr(buffer[at + 2])
            at += 3 + type_length
            if type_code in "so":
                at += -(at - start) % 4
                (n,) = struct.unpack_from(order + "I", buffer, at)
                if code == 3:
                    member = buffer[at + 4:at + 4 + n].decode()
                at += 4 + n + 1
            elif type_code == "g":
                at += 1 + buffer[at] + 1
            else:
                at += -(at - start) % 4 + 4
        calls.append((member, serial))
        start += total
    return calls, buffer[start:]


class Client:
    """One connection: the handshake, then the calls, answered by the mode."""

    def __init__(self, conn, mode, log):
        self.conn, self.mode, self.log = conn, mode, log
        self.big = mode == "big-endian"
        self.serial = 1000
        self.input = b""
        self.output = b""
        self.authenticated = False
        self.status_queries = 0
        self.late = collections.deque()  # (when, serial) of GetAll answered late
        self.most_late = 0
        self.flooding = False
        self.flood_start = 0.0
        self.flooded = 0
        self.flood_batch = b""

    def next_serial(self):
        self.serial += 1
        return self.serial

    def send(self, data):
        self.output += data

    def handshake(self):
        if b"\r\n" not in self.input:
            return False
        line, self.input = self.input.split(b"\r\n", 1)
        if not line.lstrip(b"\0").startswith(b"AUTH"):
            return False
        answer = ("OK %s\r\n" % GUID).encode()
        if self.mode == "trickle":
            for i in range(len(answer)):
                self.conn.sendall(answer[i:i + 1])
                time.sleep(0.9)
        else:
            self.send(answer)
        self.authenticated = True
        return True

    def note(self, line, now=True):
        self.log.write(line + "\n")
        if now:
            self.log.flush()

    def answer(self, member, serial):
        # Each call of a flood is noted, but written out with the next note that must be seen.
        self.note("call %s" % member, member != "GetAll" or self.mode != "flood")
        big, n = self.big, self.next_serial
        if member == "Hello":
            self.send(message(big, METHOD_RETURN, n(), "s", strings(big, ":1.42"), reply_to=serial))
        elif member == "AddMatch":
            self.send(message(big, METHOD_RETURN, n(), reply_to=serial))
        elif member == "GetAll":
            self.status_queries += 1
            if self.mode == "flood":
                self.late.append((time.monotonic() + 0.1, serial))
                if len(self.late) > self.most_late:
                    self.most_late = len(self.late)
                    self.note("outstanding %d" % self.most_late, self.most_late < 3)
                if not self.flooding:
                    self.flooding, self.flood_start = True, time.monotonic()
                return
            self.send(status_reply(big, n(), serial, self.mode == "big-endian" and self.status_queries >= 3))
            if self.mode == "big-endian" and self.status_queries == 1:
                self.send(name_owner_changed(big, n(), ":1.9"))
            elif self.mode == "big-endian" and self.status_queries == 2:
                self.send(properties_changed(big, n()))
        elif member == "GetAddress":
            self.send(message(big, ERROR, n(), "s", strings(big, "no accessibility bus here"), reply_to=serial,
                              error="org.freedesktop.DBus.Error.ServiceUnknown"))

    def readable(self):
        try:
            data = self.conn.recv(65536)
        except OSError:
            return False
        if not data:
            return False
        if self.mode == "silent":
            return True
        self.input += data
        if not self.authenticated:
            if not self.handshake():
                return True
        if self.input.startswith(b"BEGIN\r\n"):
            self.input = self.input[7:]
        calls, self.input = calls_in(self.input)
        for member, serial in calls:
            self.answer(member, serial)
        return True

    def due(self):
        """What is to be sent now: late answers, and the flood at its rate."""
        now = time.monotonic()
        while self.late and self.late[0][0] <= now:
            _, serial = self.late.popleft()
            self.send(status_reply(self.big, self.next_serial(), serial, False))
        if self.flooding and len(self.output) < 65536:
            if not self.flood_batch:
                self.flood_batch = b"".join(properties_changed(False, 100000 + i) for i in range(FLOOD_BATCH))
            self.send(self.flood_batch)
            self.flooded += FLOOD_BATCH

    def writable(self):
        try:
            sent = self.conn.send(self.output)
        except BlockingIOError:
            return True
        except OSError:
            return False
        self.output = self.output[sent:]
        return True


def serve(mode, path, log):
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    if mode == "backlog":
        listener.listen(0)
        queued = []
        while True:
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            s.setblocking(False)
            try:
                s.connect(path)
            except BlockingIOError:
                s.close()
                break
            queued.append(s)
        log.write("ready (%d connections queued, none accepted)\n" % len(queued))
        log.flush()
        while True:
            time.sleep(3600)
    listener.listen(8)
    log.write("ready\n")
    log.flush()
    while True:
        conn, _ = listener.accept()
        log.write("connected\n")
        log.flush()
        client = Client(conn, mode, log)
        conn.setblocking(False)
        while True:
            client.due()
            wanted_write = [conn] if client.output else []
            readable, writable, _ = select.select([conn], wanted_write, [], 0.005)
            if readable and not client.readable():
                break
            if writable and not client.writable():
                break
        conn.close()
        seconds = time.monotonic() - client.flood_start if client.flooding else 0
        log.write("closed after %d status queries, %d signals sent in %.1f s\n"
                  % (client.status_queries, client.flooded, seconds))
        log.flush()


def seeds(directory):
    os.makedirs(directory, exist_ok=True)
    ok = ("OK %s\r\n" % GUID).encode()
    for big in (False, True):
        order = "big" if big else "little"
        inputs = {
            "status-on": status_reply(big, 7, 4, True),
            "status-off-then-changes": status_reply(big, 7, 4, False) + properties_changed(big, 8)
            + name_owner_changed(big, 9, ":1.3") + name_owner_changed(big, 10, ""),
            "address": status_reply(big, 7, 4, True)
            + message(big, METHOD_RETURN, 8, "s", strings(big, "unix:path=/tmp/a11y,guid=1"), reply_to=5),
            "errors": message(big, ERROR, 7, "s", strings(big, "no"), reply_to=4, error="org.a11y.Error")
            + message(big, ERROR, 8, "s", strings(big, "no"), reply_to=5, error="org.a11y.Error"),
        }
        for name, data in inputs.items():
            # The fuzzer's first byte says where the input is cut in two deliveries.
            with open(os.path.join(directory, "seed-%s-%s" % (order, name)), "wb") as f:
                f.write(b"\x80" + ok + data)
        # More messages than the client handles in one turn: the smallest there are, then the
        # status.
        with open(os.path.join(directory, "seed-%s-many" % order), "wb") as f:
            f.write(b"\xff" + ok + b"".join(message(big, SIGNAL, 8 + i, sender=None) for i in range(300))
                    + status_reply(big, 7, 4, True))
    with open(os.path.join(directory, "seed-refused"), "wb") as f:
        f.write(b"\x10REJECTED EXTERNAL\r\n")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "seeds":
        seeds(sys.argv[2])
        return
    if len(sys.argv) != 4 or sys.argv[1] not in ("trickle", "silent", "backlog", "flood", "big-endian"):
        sys.exit(__doc__)
    with open(sys.argv[3], "a") as log:
        serve(sys.argv[1], sys.argv[2], log)


if __name__ == "__main__":
    main()
