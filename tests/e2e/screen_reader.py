# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

"""Listens on the accessibility bus as a screen reader does, and prints the
name of each notification that shows, one a line.

pyatspi's event loop runs, so libatspi keeps the names it has read in its
cache, as it does for a screen reader: a name is asked for once for each
object, and read from the cache after that. Prints "listening" first, once
its listener is registered.

Run with Debian's /usr/bin/python3, with the accessibility bus in the
environment (AT_SPI_BUS_ADDRESS).
"""

import pyatspi


def shown(event):
    if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
        print(event.source.name, flush=True)


pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
print("listening", flush=True)
pyatspi.Registry.start()
