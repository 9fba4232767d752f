// Under AddressSanitizer, the leak check at exit can crash while scanning a dynamic-TLS block that
// its __tls_get_addr interceptor recorded wrongly once SDL_ttf and the GL driver are both loaded
// (seen when the test runs under ctest). Leaks are still checked; only that bookkeeping is off.
// Options given in ASAN_OPTIONS still win over these defaults.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
