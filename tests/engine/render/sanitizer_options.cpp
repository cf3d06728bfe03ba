// Mesa's software driver keeps dynamic thread-local blocks that LeakSanitizer's tracking of them misreads at
// exit: its tracer crashes before it reports. Leaks are still checked, without that tracking.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
