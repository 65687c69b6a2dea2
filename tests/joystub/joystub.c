/* Test-only stand-in for SDL's joystick functions, preloaded into a child JVM
 * (LD_PRELOAD): no joystick device exists on the machines the tests run on.
 * Every call is appended to the file named by ZUVI_JOYSTUB_LOG, one line each.
 *   ZUVI_JOYSTUB_COUNT   number of joysticks (default 2)
 *   ZUVI_JOYSTUB_EVENTS  when 1, each update pushes one event of each joystick type
 * Joystick i has 3 + i axes, 1 ball, 2 hats and 4 buttons. Axis a reads
 * -32768, 32767, then 1000 * i + a; hat h reads 1 << h | 2 (up+right, then right);
 * button b reads b & 1; ball 0 moves by (5 + i, -7). A call on a closed
 * joystick is logged as "USED AFTER CLOSE". Never shipped. */
#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>

#define STANDIN_LOG_VARIABLE "ZUVI_JOYSTUB_LOG"
#include "standins/StandInLog.h"

struct StubJoy {
    int index;
    int closed;
};

static int eventState = SDL_ENABLE;

static int count(void) { return envInt("ZUVI_JOYSTUB_COUNT", 2); }

/* The index of a joystick for the log, or -2 (and a marker line) after its close. */
static int idOf(SDL_Joystick* j) {
    struct StubJoy* s = (struct StubJoy*)j;
    if (s == NULL) return -1;
    if (s->closed) {
        logLine("USED AFTER CLOSE");
        return -2;
    }
    return s->index;
}

int SDL_NumJoysticks(void) {
    logLine("count");
    return count();
}

const char* SDL_JoystickName(int index) {
    static char names[8][40];
    logLine("name %d", index);
    if (index < 0 || index >= count() || index >= 8) return NULL;
    /* Pad 1's name carries a byte that is not UTF-8. */
    snprintf(names[index], sizeof names[index], index == 1 ? "Stub Pad \xff%d" : "Stub Pad %d", index);
    return names[index];
}

SDL_Joystick* SDL_JoystickOpen(int index) {
    logLine("open %d", index);
    if (index < 0 || index >= count()) {
        SDL_SetError("Joystick index out of range");
        return NULL;
    }
    /* Closed joysticks are kept (not freed) so that a later use is seen. */
    struct StubJoy* s = (struct StubJoy*)calloc(1, sizeof *s);
    if (!s) return NULL;
    s->index = index;
    return (SDL_Joystick*)s;
}

int SDL_JoystickOpened(int index) {
    logLine("opened %d", index);
    return index == 0;
}

int SDL_JoystickIndex(SDL_Joystick* j) {
    int id = idOf(j);
    logLine("index %d", id);
    return id;
}

int SDL_JoystickNumAxes(SDL_Joystick* j) {
    int id = idOf(j);
    logLine("axes %d", id);
    return id < 0 ? -1 : 3 + id;
}

int SDL_JoystickNumBalls(SDL_Joystick* j) {
    int id = idOf(j);
    logLine("balls %d", id);
    return id < 0 ? -1 : 1;
}

int SDL_JoystickNumHats(SDL_Joystick* j) {
    int id = idOf(j);
    logLine("hats %d", id);
    return id < 0 ? -1 : 2;
}

int SDL_JoystickNumButtons(SDL_Joystick* j) {
    int id = idOf(j);
    logLine("buttons %d", id);
    return id < 0 ? -1 : 4;
}

void SDL_JoystickUpdate(void) {
    logLine("update");
    if (envInt("ZUVI_JOYSTUB_EVENTS", 0) != 1) return;
    SDL_Event e;
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = 1; e.jaxis.axis = 2; e.jaxis.value = -12345;
    SDL_PushEvent(&e);
    e.type = SDL_JOYBALLMOTION;
    e.jball.which = 0; e.jball.ball = 0; e.jball.xrel = -3; e.jball.yrel = 300;
    SDL_PushEvent(&e);
    e.type = SDL_JOYHATMOTION;
    e.jhat.which = 1; e.jhat.hat = 1; e.jhat.value = SDL_HAT_LEFTDOWN;
    SDL_PushEvent(&e);
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.which = 0; e.jbutton.button = 3; e.jbutton.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = SDL_JOYBUTTONUP;
    e.jbutton.which = 1; e.jbutton.button = 200; e.jbutton.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

int SDL_JoystickEventState(int state) {
    logLine("eventstate %d", state);
    if (state == SDL_ENABLE || state == SDL_IGNORE) eventState = state;
    return eventState;
}

Sint16 SDL_JoystickGetAxis(SDL_Joystick* j, int axis) {
    int id = idOf(j);
    logLine("axis %d %d", id, axis);
    if (id < 0) return 0;
    return axis == 0 ? -32768 : axis == 1 ? 32767 : (Sint16)(1000 * id + axis);
}

Uint8 SDL_JoystickGetHat(SDL_Joystick* j, int hat) {
    int id = idOf(j);
    logLine("hat %d %d", id, hat);
    return id < 0 ? 0 : (Uint8)(1 << hat | 2);
}

int SDL_JoystickGetBall(SDL_Joystick* j, int ball, int* dx, int* dy) {
    int id = idOf(j);
    logLine("ball %d %d", id, ball);
    if (id < 0) return -1;
    if (dx) *dx = 5 + id;
    if (dy) *dy = -7;
    return 0;
}

Uint8 SDL_JoystickGetButton(SDL_Joystick* j, int button) {
    int id = idOf(j);
    logLine("button %d %d", id, button);
    return id < 0 ? 0 : (Uint8)(button & 1);
}

void SDL_JoystickClose(SDL_Joystick* j) {
    int id = idOf(j);
    logLine("close %d", id);
    if (id >= 0) ((struct StubJoy*)j)->closed = 1;
}
