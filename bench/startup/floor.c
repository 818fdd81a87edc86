/* The least a run can do: the same start-up settings as the program (character type from the
 * environment, a do-nothing SIGPIPE handler, a terminal check on descriptor 1), the same 58
 * bytes in one write, status 0. Built with gcc -O2 -static by the start-up benchmark. */
#include <locale.h>
#include <signal.h>
#include <unistd.h>

static void ignore_signal(int signal) {
  (void)signal;
}

int main(void) {
  static const char text[] =
      "18\nAAAAAAAAA\n18\nFinding zelbrix\n\"\"\n\"\"\n\"asdasdsad\"\n16\nTrue\n";
  struct sigaction action = {0};
  setlocale(LC_CTYPE, "");
  action.sa_handler = ignore_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, 0);
  (void)isatty(1);
  if (write(1, text, sizeof text - 1) < 0) {
    /* reporting a failed write is the program's work, not the floor's */
  }
  return 0;
}
