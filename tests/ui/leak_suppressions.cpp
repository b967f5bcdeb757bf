// LeakSanitizer suppressions for the GUI tests. QUiLoader keeps a few small
// objects per loaded layout (its form-builder bookkeeping) that it never frees;
// the stacks end inside libQt6UiTools with no frame of ours, so they are not
// leaks we can mend. Everything else stays reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6UiTools.so\n";
}
