// Fontconfig (through Pango) and D-Bus (through SDL's X11 video) keep memory
// for the whole process and never free it; the leak checker of the
// sanitizer build would report it at exit. Unused in normal builds.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\nleak:libdbus-1\n";
}
