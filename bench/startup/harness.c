/* Starts each program in turn, RUNS rounds after WARMUP unrecorded ones, interleaved (the
 * order flips every round, so neither always runs first), stdout to /dev/null, and prints one
 * line per run: <program index> <wall ns> <peak RSS KiB> <wait status>.
 * The children get this process's environment.
 *
 *   harness time RUNS WARMUP PROGRAM...
 *     Wall time from fork to the end of wait4; peak RSS is wait4's ru_maxrss.
 *   harness peak RUNS WARMUP PROGRAM...
 *     Each child stops as it exits (ptrace), and its VmHWM is read from /proc before it goes;
 *     the wall time of this mode includes the stop and is not meant to be used.
 *
 * Why both: ru_maxrss is the larger of the child's peak and the RSS of the address space it
 * called execve from (the reason for fork and a small static parent here: after fork that
 * copy holds only the parent's touched private pages, about 140 KiB, below any program
 * measured), and the kernel reads it from per-CPU counters without summing them, so it can
 * fall short by tens of pages. VmHWM belongs to the new address space alone and is summed.
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static int devnull = -1;

static pid_t start(const char* path, int traced) {
  const pid_t pid = fork();
  if (pid == 0) {
    char* argv[] = {(char*)path, 0};
    dup2(devnull, 1);
    if (traced && ptrace(PTRACE_TRACEME, 0, 0, 0) != 0) _exit(126);
    execve(path, argv, environ);
    _exit(127);
  }
  return pid;
}

static long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static long peak_kib(pid_t pid) {
  char path[64];
  char line[256];
  long kib = -1;
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* status = fopen(path, "r");
  if (status == 0) return -1;
  while (fgets(line, sizeof line, status))
    if (strncmp(line, "VmHWM:", 6) == 0) kib = atol(line + 6);
  fclose(status);
  return kib;
}

/* Runs a traced child to its exit stop, reads its peak, lets it finish. */
static int traced_run(pid_t pid, long* kib, int* status) {
  if (waitpid(pid, status, 0) != pid || !WIFSTOPPED(*status)) return -1; /* after execve */
  if (ptrace(PTRACE_SETOPTIONS, pid, 0, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL) != 0) return -1;
  int signal = 0;
  for (;;) {
    if (ptrace(PTRACE_CONT, pid, 0, signal) != 0) return -1;
    if (waitpid(pid, status, 0) != pid) return -1;
    if (!WIFSTOPPED(*status)) return 0; /* gone without an exit stop */
    if (*status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) break;
    signal = WSTOPSIG(*status); /* pass on whatever it was sent */
  }
  *kib = peak_kib(pid);
  if (ptrace(PTRACE_CONT, pid, 0, 0) != 0) return -1;
  return waitpid(pid, status, 0) == pid ? 0 : -1;
}

int main(int argc, char** argv) {
  if (argc < 5 || (strcmp(argv[1], "time") != 0 && strcmp(argv[1], "peak") != 0)) {
    fputs("usage: harness time|peak RUNS WARMUP PROGRAM...\n", stderr);
    return 2;
  }
  const int traced = strcmp(argv[1], "peak") == 0;
  const long runs = atol(argv[2]);
  const long warmup = atol(argv[3]);
  char** programs = argv + 4;
  const int count = argc - 4;
  devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devnull < 0) return 2;
  for (long round = -warmup; round < runs; ++round) {
    for (int k = 0; k < count; ++k) {
      const int which = (round & 1) ? count - 1 - k : k;
      const long long t0 = now_ns();
      const pid_t pid = start(programs[which], traced);
      if (pid < 0) return 3;
      int status = 0;
      long kib = -1;
      if (traced) {
        if (traced_run(pid, &kib, &status) != 0) return 3;
      } else {
        struct rusage usage;
        if (wait4(pid, &status, 0, &usage) != pid) return 3;
        kib = usage.ru_maxrss;
      }
      const long long t1 = now_ns();
      if (round >= 0) printf("%d %lld %ld %d\n", which, t1 - t0, kib, status);
    }
  }
  return fflush(stdout) == 0 ? 0 : 1;
}
