/* The brimvale command: runs the program beside it, with the close signals
 * held back until the program can take them.
 *
 * A process ends at once on SIGTERM or SIGINT until it has a handler for
 * them, and the program's dozens of libraries take tens of milliseconds to
 * load before any code of its own runs: a close asked for then would end it
 * by the signal. This command loads nothing (it is linked statically). It
 * blocks both signals first thing, then runs the program in its own place
 * (the process and its id stay): a blocked signal stays pending through
 * the exec, and the program takes it as a close request once its handler is
 * in place. */
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#ifndef BRIMVALE_PROGRAM_FILE
#error "BRIMVALE_PROGRAM_FILE names the program this command runs"
#endif

/* Exit status of a run that failed. */
enum { kExitFailed = 1 };

/* The folder this command lies in, with its trailing '/', into buf;
 * false when the system does not say. */
static int OwnFolder(char* buf, size_t nSize, const char* szArgv0) {
  ssize_t n = readlink("/proc/self/exe", buf, nSize - 1);
  if (n > 0) {
    buf[n] = '\0';
  } else if (szArgv0 && strchr(szArgv0, '/') && strlen(szArgv0) < nSize) {
    /* Without /proc: the path it was started by, when it has a folder. */
    strcpy(buf, szArgv0);
  } else {
    return 0;
  }
  char* pSlash = strrchr(buf, '/');
  if (!pSlash) return 0;
  pSlash[1] = '\0';
  return 1;
}

int main(int argc, char** argv) {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGTERM);
  sigaddset(&held, SIGINT);
  sigprocmask(SIG_BLOCK, &held, NULL);
  (void)argc;

  char szProgram[PATH_MAX];
  const size_t nName = strlen(BRIMVALE_PROGRAM_FILE);
  if (!OwnFolder(szProgram, sizeof szProgram - nName, argv[0])) {
    fprintf(stderr, "brimvale: cannot find the folder of this command\n");
    return kExitFailed;
  }
  strcat(szProgram, BRIMVALE_PROGRAM_FILE);
  execv(szProgram, argv);
  fprintf(stderr, "brimvale: cannot start %s: %s\n", szProgram, strerror(errno));
  return kExitFailed;
}
