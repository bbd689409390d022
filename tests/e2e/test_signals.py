"""Every signal whose default action ends a process, sent to tarv on its selection screen on a
pseudo-terminal that speaks the kitty keyboard protocol: the terminal is given back each
time, its modes as they were (stty -g), the cursor shown and the protocol's flags popped.

A signal that asks for the end works as the quit key does: the exit screen, exit status 0.
A signal that reports a fault or a spent resource gives the terminal back and then ends tarv
as it would have ended it. The key file is unchanged either way.
"""

import os
import resource
import signal
import unittest

from rig_common import DISTINCT_BINDINGS, KEY_FILE, read_key_file
from test_heldkeys_protocol import POP, PUSH, SELECTION, ProtocolTerminal
from test_terminal_host import stty_g

END_SIGNALS = [signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2,
               signal.SIGALRM, signal.SIGPWR, signal.SIGIO, signal.SIGRTMIN, signal.SIGRTMIN + 7, signal.SIGRTMAX]
FAULT_SIGNALS = [signal.SIGSEGV, signal.SIGABRT, signal.SIGXCPU, signal.SIGXFSZ, signal.SIGSYS, signal.SIGTRAP,
                 signal.SIGSTKFLT, signal.SIGVTALRM, signal.SIGPROF]


class SignalTerminal(ProtocolTerminal):
    def before_start(self):
        self.modes_before = stty_g(self.device)


def name_of(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return f"SIGRTMIN+{number - signal.SIGRTMIN}"


class SignalTest(unittest.TestCase):
    def setUp(self):
        # The fault signals' default action dumps core: none in the test's directories.
        limits = resource.getrlimit(resource.RLIMIT_CORE)
        resource.setrlimit(resource.RLIMIT_CORE, (0, limits[1]))
        self.addCleanup(resource.setrlimit, resource.RLIMIT_CORE, limits)

    def test_every_signal_that_ends_tarv_gives_the_terminal_back(self):
        cases = [(s, True) for s in END_SIGNALS] + [(s, False) for s in FAULT_SIGNALS]
        for number, asks_for_the_end in cases:
            with self.subTest(name_of(number)):
                run = SignalTerminal()
                try:
                    run.wait_for(lambda: run.shows(SELECTION), "the selection screen")
                    run.wait_written(PUSH)
                    raw = stty_g(run.device)
                    self.assertNotEqual(raw, run.modes_before, "raw mode while tarv runs")
                    self.assertTrue(run.screen.cursor.hidden)
                    run.proc.send_signal(number)
                    if asks_for_the_end:
                        self.assertEqual(run.wait_exit(), 0)
                        self.assertTrue(run.shows("end program"), "the exit screen, as for the quit key")
                    else:
                        self.assertEqual(run.wait_exit(), -number, "ended by the signal itself")
                    self.assertEqual(stty_g(run.device), run.modes_before, "the terminal's modes as they were")
                    self.assertFalse(run.screen.cursor.hidden, "the cursor shown")
                    self.assertEqual(run.output.count(POP), run.output.count(PUSH), "the protocol's flags popped")
                    self.assertEqual(read_key_file(run.directory), DISTINCT_BINDINGS)
                    self.assertEqual(sorted(n for n in os.listdir(run.directory) if n != "log"), [KEY_FILE])
                finally:
                    run.close()


if __name__ == "__main__":
    unittest.main()
