#!/usr/bin/python3
"""A socket where a Wayland compositor would be, that accepts and then does not speak Wayland, or
accepts nothing at all.

Usage: fake_wayland.py SOCKET_PATH MODE LOG
MODE is what it does with each connection:
  silent   says nothing and keeps the connection open
  garbage  sends 4 KiB of random bytes once, then nothing (the same bytes every run)
  text     sends a few lines of text (what a server of another protocol would say), then nothing
  trickle  sends one random byte every half second, for as long as the connection lasts (the
           same bytes every run)
  malformed sends one whole message that no client can read (an event the display object does
           not have), then nothing
  full     accepts nothing: its queue of connections waiting to be accepted is filled with its
           own, so that a client's connect finds it full (where a blocking connect waits)
  mute     speaks Wayland as far as telling its globals (a compositor, shared memory, xdg-shell
           and an output) and answering the first sync, then says nothing more: not even what
           the output is like once bound
Other than that it reads and drops whatever the client sends. LOG gets one line per event, written at once:
"listening" once the socket accepts (for full, once its queue is full), "accepted N" and "closed N" for the Nth connection, the
latter once the client has closed its end (so no descriptor of the client's refers to it any
more). It runs until killed (TERM), then removes the socket.
"""
import os
import random
import select
import signal
import socket
import struct
import sys
import time

path, mode, log_path = sys.argv[1], sys.argv[2], sys.argv[3]
if mode not in ("silent", "garbage", "text", "trickle", "malformed", "full", "mute"):
    sys.exit(f"fake_wayland.py: no such mode: {mode}")

log = open(log_path, "a", buffering=1)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))

listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
if os.path.exists(path):
    os.unlink(path)
listener.bind(path)
if mode == "full":
    # The smallest queue, filled until a connect that does not wait is refused for want of room.
    listener.listen(0)
    waiting = []
    while True:
        own = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM | socket.SOCK_NONBLOCK)
        try:
            own.connect(path)
        except BlockingIOError:
            own.close()
            break
        waiting.append(own)
    log.write("listening\n")
    try:
        while True:
            signal.pause()
    finally:
        os.unlink(path)
listener.listen(8)
log.write("listening\n")

# Object 1 (the display), event 7 of its 2, eight bytes long: the header alone.
MALFORMED = struct.pack("=II", 1, (8 << 16) | 7)
TEXT = b"HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\n\r\nthis is not a compositor\r\n"
GLOBALS = (("wl_compositor", 4), ("wl_shm", 1), ("xdg_wm_base", 2), ("wl_output", 2))


def message(sender, opcode, body):
    return struct.pack("=II", sender, ((8 + len(body)) << 16) | opcode) + body


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def answer(conn, data):
    """For mute: the globals to a get_registry and the first sync's done, as they come."""
    data = pending.get(conn, b"") + data
    while len(data) >= 8:
        sender, size_opcode = struct.unpack_from("=II", data)
        size, opcode = size_opcode >> 16, size_opcode & 0xFFFF
        if size < 8 or len(data) < size:
            break
        if sender == 1 and size == 12:  # the display's requests: sync (0) and get_registry (1)
            (new_id,) = struct.unpack_from("=I", data, 8)
            if opcode == 1:
                for name, (interface, version) in enumerate(GLOBALS, 1):
                    conn.sendall(message(new_id, 0, struct.pack("=I", name) + string(interface)
                                         + struct.pack("=I", version)))
            elif opcode == 0 and not synced.get(conn):
                synced[conn] = True
                conn.sendall(message(new_id, 0, struct.pack("=I", 1)) + message(1, 1, struct.pack("=I", new_id)))
        data = data[size:]
    pending[conn] = data


connections = {}  # socket -> its number
pending = {}  # socket -> the start of a request not all read yet (mute)
synced = {}  # socket -> whether its first sync has been answered (mute)
next_trickle = {}  # socket -> when its next byte is due
# Random, but the same for every connection, so that what the client makes of them is too.
noise = {}  # socket -> its random bytes
count = 0


def close(conn):
    log.write(f"closed {connections.pop(conn)}\n")
    next_trickle.pop(conn, None)
    noise.pop(conn, None)
    pending.pop(conn, None)
    synced.pop(conn, None)
    conn.close()


try:
    while True:
        now = time.monotonic()
        timeout = max(0.0, min(next_trickle.values()) - now) if next_trickle else None
        readable, _, _ = select.select([listener, *connections], [], [], timeout)
        for conn in readable:
            if conn is listener:
                conn, _ = listener.accept()
                count += 1
                connections[conn] = count
                noise[conn] = random.Random(1)
                log.write(f"accepted {count}\n")
                try:
                    if mode == "garbage":
                        conn.sendall(noise[conn].randbytes(4096))
                    elif mode == "text":
                        conn.sendall(TEXT)
                    elif mode == "malformed":
                        conn.sendall(MALFORMED)
                    elif mode == "trickle":
                        next_trickle[conn] = time.monotonic()
                except OSError:
                    close(conn)
                continue
            try:
                data = conn.recv(65536)
            except OSError:
                data = b""
            if not data:
                close(conn)
            elif mode == "mute":
                try:
                    answer(conn, data)
                except OSError:
                    close(conn)
        now = time.monotonic()
        for conn, due in list(next_trickle.items()):
            if due <= now:
                try:
                    conn.send(noise[conn].randbytes(1))
                    next_trickle[conn] = now + 0.5
                except OSError:
                    close(conn)
finally:
    os.unlink(path)
