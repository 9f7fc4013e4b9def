/* Preloaded into the program by tests of what happens while its libraries
 * load: when BRIMVALE_TEST_HOLD_FIFO names a pipe, the program is held
 * there, before any code of its own has run, until the test has written a
 * byte to it. */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void HoldAtLoad(void) {
  const char* szFifo = getenv("BRIMVALE_TEST_HOLD_FIFO");
  if (!szFifo) return;
  int fd = open(szFifo, O_RDONLY);
  if (fd < 0) return;
  char c;
  while (read(fd, &c, 1) < 0) {
  }
  close(fd);
}
