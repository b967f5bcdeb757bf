// LeakSanitizer suppressions for the X11 test. Qt's xcb platform talks to the
// session bus through libdbus, which keeps a connection buffer for the life of
// the process; the stack holds no frame of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
