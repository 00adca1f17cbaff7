// Leaks inside third-party libraries that the leak checker must not blame on us; compiled into every test
// program and into the game and the tool. Each line names the library's own allocation site and why it is not ours.
//
// - libsndfile 1.2.0 loses the Vorbis header state when an Ogg stream ends inside its headers; the refusal is
//   right, the few kilobytes are the library's.
// - libdbus, loaded by the X11 video driver under Xvfb, keeps a small cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() // NOLINT(bugprone-reserved-identifier)
{
    return "leak:vorbis_info_init\n"
           "leak:libdbus-1.so\n";
}
