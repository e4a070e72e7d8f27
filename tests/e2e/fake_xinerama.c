/* A stand-in for libXinerama.so.1 for the end-to-end tests: it reports the monitors given in the
 * environment variable GLIMM_FAKE_MONITORS ("x,y,width,height;x,y,width,height;...") instead of
 * asking the X server, or, when GLIMM_FAKE_MONITORS_FILE names a file, the list in its first line,
 * read again at every call (monitors that come and go). Xvfb's own Xinerama stacks every screen at 0,0; with one large screen,
 * RANDR off and this library found first, Wine lists monitors side by side, as on a real desk. */
#include <stdio.h>
#include <stdlib.h>

typedef struct {
  int screen_number;
  short x_org, y_org, width, height;
} XineramaScreenInfo;

int XineramaQueryExtension(void *display, int *event_base, int *error_base) {
  (void)display;
  *event_base = 0;
  *error_base = 0;
  return 1;
}

int XineramaQueryVersion(void *display, int *major, int *minor) {
  (void)display;
  *major = 1;
  *minor = 1;
  return 1;
}

int XineramaIsActive(void *display) {
  (void)display;
  return 1;
}

/* Freed by the caller with XFree, which is free(). */
XineramaScreenInfo *XineramaQueryScreens(void *display, int *count) {
  (void)display;
  const char *list = getenv("GLIMM_FAKE_MONITORS");
  static char line[512];
  const char *file = getenv("GLIMM_FAKE_MONITORS_FILE");
  FILE *f = file ? fopen(file, "r") : NULL;
  if (f) {
    if (fgets(line, sizeof line, f)) list = line;
    fclose(f);
  }
  XineramaScreenInfo *screens = calloc(16, sizeof *screens);
  int n = 0;
  while (screens && list && *list && n < 16) {
    char *end;
    long v[4];
    int i;
    for (i = 0; i < 4; ++i) {
      v[i] = strtol(list, &end, 10);
      if (end == list) break;
      list = (*end == ',' || *end == ';') ? end + 1 : end;
    }
    if (i < 4) break;
    screens[n].screen_number = n;
    screens[n].x_org = (short)v[0];
    screens[n].y_org = (short)v[1];
    screens[n].width = (short)v[2];
    screens[n].height = (short)v[3];
    ++n;
  }
  *count = n;
  if (n == 0) {
    free(screens);
    return NULL;
  }
  return screens;
}
