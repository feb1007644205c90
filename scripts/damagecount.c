// Build: gcc -O2 -o damagecount damagecount.c -lX11 -l:libXdamage.so.1
// usage: damagecount WINDOW_ID SECONDS
// Counts, from the X server's side, how many times a window is drawn into
// during SECONDS: damage events are grouped into one redraw when they come
// within 3 ms of each other (one present of a frame can bring several).
// Prints one JSON line: {"redraws":N,"events":M,"seconds":S}.
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef XID Damage;
Bool XDamageQueryExtension(Display *, int *, int *);
Damage XDamageCreate(Display *, Drawable, int);
#define XDamageReportRawRectangles 0

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int ignore(Display *d, XErrorEvent *e) { (void)d; (void)e; return 0; }

int main(int argc, char **argv) {
  if (argc != 3) { fprintf(stderr, "usage: damagecount WINDOW_ID SECONDS\n"); return 2; }
  Window w = (Window)strtoul(argv[1], NULL, 0);
  double seconds = atof(argv[2]);
  Display *d = XOpenDisplay(NULL);
  if (!d) { fprintf(stderr, "no display\n"); return 2; }
  XSetErrorHandler(ignore);
  int ev, er;
  if (!XDamageQueryExtension(d, &ev, &er)) { fprintf(stderr, "no DAMAGE\n"); return 2; }
  XDamageCreate(d, w, XDamageReportRawRectangles);
  XSync(d, False);
  long events = 0, redraws = 0;
  double last = -1e9, end = now_ms() + seconds * 1e3;
  for (double t = now_ms(); t < end; t = now_ms()) {
    if (!XPending(d)) {
      struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, (int)(end - t) + 1);
    }
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type != ev) continue;
      double at = now_ms();
      ++events;
      if (at - last > 3) ++redraws;
      last = at;
    }
  }
  printf("{\"redraws\":%ld,\"events\":%ld,\"seconds\":%.1f}\n", redraws, events, seconds);
  return 0;
}
