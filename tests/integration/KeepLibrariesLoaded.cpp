// The GL drivers free what they allocated at start-up only when they are unloaded, and memory held by an
// unloaded library reads as leaked with unknown frames. This test program therefore keeps every library it
// loads until it exits, so the leak checker sees that memory as still reachable and reports only real leaks.
extern "C" int dlclose(void* /*handle*/) { return 0; }
