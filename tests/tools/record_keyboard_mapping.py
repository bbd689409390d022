#!/usr/bin/env python3
"""Prints an X server's keyboard mapping as the unit tests' fixtures hold it: each keycode
with its first two keysyms (unshifted, shifted) in hex, from XGetKeyboardMapping through
libX11 (ctypes, no X headers needed). Usage: DISPLAY=:99 record_keyboard_mapping.py"""
import ctypes
import ctypes.util
import sys


def main():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    xlib.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    xlib.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("record_keyboard_mapping: cannot open the display")
    low, high = ctypes.c_int(), ctypes.c_int()
    xlib.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    per = ctypes.c_int()
    count = high.value - low.value + 1
    syms = xlib.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
    for row in range(count):
        first = syms[row * per.value]
        second = syms[row * per.value + 1] if per.value > 1 else 0
        if first or second:
            print(f"{low.value + row} {first:x} {second:x}")


if __name__ == "__main__":
    main()
