// What the sanitizers leave unreported in every test program.

#pragma GCC visibility push(default)

extern "C" const char* __lsan_default_suppressions() {
    return
        // The system's libraries keep a few process-wide caches that they never free.
        "leak:libfontconfig\nleak:libglib-2.0\nleak:libgobject-2.0\nleak:libgst\nleak:libpulse\nleak:libdbus\n"
        // A tool bar that is pressed twice without a release in between loses the first drag state. Only a
        // synthetic mouse, such as the stress test's, can do that.
        "leak:QToolBar::event\n";
}

// The system's libraries are not instrumented, so their locks cannot be seen. Every access in our own code is checked.
extern "C" const char* __tsan_default_suppressions() {
    return
        // Memory that Qt and its event loop copy and free inside themselves, under those locks.
        "called_from_lib:libQt6Core.so\n"
        "called_from_lib:libQt6Gui.so\n"
        "called_from_lib:libQt6Network.so\n"
        "called_from_lib:libglib-2.0.so\n"
        // The empty event that wakes another thread's event loop is handed over under one of them.
        "race:QEvent::type\n"
        // So are a reply's connections, which Qt may free on its own HTTP thread.
        "race:connect<*Transfer::start\n"
        // The test server fills its tables on first use, behind a guard that is as invisible.
        "race:libcpp-httplib.so\n"
        // The C library has a private lock around its time zone.
        "race:tzset_internal\n"
        // What the parent wrote before it started a child that runs beside it (below).
        "race:kestrelon::test::NewProcess::NewProcess\n";
}

// QProcess starts a child in its parent's memory, after which the parent is taken for the child. The longer history
// keeps the earlier stack of a report, by which a suppression may know it.
extern "C" const char* __tsan_default_options() {
    return "die_after_fork=0:history_size=7";
}

#pragma GCC visibility pop
