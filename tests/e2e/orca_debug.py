# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

"""Runs Orca, the screen reader, with its debug file written a line at a
time, so that a test can read what Orca says as it says it: without a
speech server it writes each utterance there ("SPEECH OUTPUT: ...") and
otherwise keeps its lines in a buffer until it is full.

    /usr/bin/python3 orca_debug.py [ORCA OPTION...] --debug-file=FILE
"""

import builtins
import runpy
import sys

DEBUG_FILE = next(a.split("=", 1)[1] for a in sys.argv if a.startswith("--debug-file="))
_open = builtins.open


def _line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == DEBUG_FILE:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = _line_buffered
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
