// What the address sanitiser looks for in the test programs beyond its
// defaults (ASAN_OPTIONS given to a run still decide): a local variable used
// after its function returned, such as a test's own object that a fixture
// still reaches in its clean-up. An unsanitised build reads whatever the
// stack holds there by then.
extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=1"; }
