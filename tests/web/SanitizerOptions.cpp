// The browser engine deletes some of its own objects through a base class without a virtual destructor, and keeps its
// globals to the end of the process.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "new_delete_type_mismatch=0:detect_leaks=0";
}
