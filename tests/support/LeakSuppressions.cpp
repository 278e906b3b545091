// Fontconfig keeps its configuration and font lists for the whole process;
// the leak checker of the sanitizer build would report them at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\n";
}
