"""Decoded lengths of MP3 files in ms, from libmpg123 decoded gapless as the
native program measures them, so that a page running automation scripts
gives each sound the same length on the virtual clock before it fetches it."""
import ctypes
import ctypes.util
import json
import os
import sys

MPG123_ADD_FLAGS = 2
MPG123_QUIET = 0x20
MPG123_GAPLESS = 0x40


def open_library():
    name = ctypes.util.find_library("mpg123") or "libmpg123.so.0"
    lib = ctypes.CDLL(name)
    lib.mpg123_new.restype = ctypes.c_void_p
    lib.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_param.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_long, ctypes.c_double]
    lib.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.mpg123_getformat.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_long),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_scan.argtypes = [ctypes.c_void_p]
    lib.mpg123_length.argtypes = [ctypes.c_void_p]
    lib.mpg123_length.restype = ctypes.c_long
    lib.mpg123_close.argtypes = [ctypes.c_void_p]
    lib.mpg123_delete.argtypes = [ctypes.c_void_p]
    if hasattr(lib, "mpg123_init"):
        lib.mpg123_init()
    return lib


def length_ms(lib, path):
    err = ctypes.c_int(0)
    h = lib.mpg123_new(None, ctypes.byref(err))
    if not h or err.value != 0:
        return None
    try:
        lib.mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0)
        if lib.mpg123_open(h, os.fsencode(path)) != 0:
            return None
        rate, channels, encoding = ctypes.c_long(0), ctypes.c_int(0), ctypes.c_int(0)
        if lib.mpg123_getformat(h, ctypes.byref(rate), ctypes.byref(channels), ctypes.byref(encoding)) != 0:
            return None
        if rate.value <= 0 or lib.mpg123_scan(h) != 0:
            return None
        samples = lib.mpg123_length(h)
        return samples * 1000.0 / rate.value if samples > 0 else None
    finally:
        lib.mpg123_close(h)
        lib.mpg123_delete(h)
