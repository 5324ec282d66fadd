// A native library that never finishes loading: its constructor runs inside the dynamic loader, which holds its lock
// meanwhile, as it does while it waits to open a FIFO.
#include <unistd.h>

[[gnu::constructor]] static void neverReturn()
{
    while (true)
        pause();
}
