#!/usr/bin/env python3
"""Runs a program with a pseudo-terminal as its standard input and output,
as a person at a console would, for the tests of questions the program asks
only on a terminal.

Usage: pty_run.py [--pause TEXT SECONDS] ANSWER PROGRAM [ARGUMENT]...

ANSWER and a line end are typed once the overwrite question appears; "-"
types nothing. With --pause, the program is stopped for SECONDS once TEXT
has appeared, as a slow disk would hold it up: a run then lasts long enough
for what it shows only after a while. Everything the terminal showed (line
ends as "\\n") goes to standard output; the exit status is the program's.
"""
import os
import pty
import select
import signal
import sys
import time

QUESTION = b"overwrite ? (Y/n):"


def main():
    args = sys.argv[1:]
    pause_text, pause_seconds = None, 0.0
    if args[0] == "--pause":
        pause_text, pause_seconds = args[1].encode(), float(args[2])
        args = args[3:]
    answer, argv = args[0], args[1:]
    pid, terminal = pty.fork()
    if pid == 0:
        os.execv(argv[0], argv)
    shown = b""
    answered = answer == "-"
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        ready, _, _ = select.select([terminal], [], [], 0.5)
        if not ready:
            continue
        try:
            data = os.read(terminal, 4096)
        except OSError:  # the program ended and closed its side
            break
        if not data:
            break
        shown += data
        if not answered and QUESTION in shown:
            os.write(terminal, answer.encode() + b"\n")
            answered = True
        if pause_text is not None and pause_text in shown:
            os.kill(pid, signal.SIGSTOP)
            time.sleep(pause_seconds)
            os.kill(pid, signal.SIGCONT)
            pause_text = None
    if time.monotonic() >= deadline:  # hanging: the status then tells the signal
        os.kill(pid, signal.SIGKILL)
    _, status = os.waitpid(pid, 0)
    sys.stdout.write(shown.decode("utf-8", "replace").replace("\r\n", "\n"))
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
