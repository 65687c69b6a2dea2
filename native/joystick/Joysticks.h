// What the joystick unit does when SDL stops its joystick subsystem.
#pragma once

// Revokes every joystick handle (waiting for calls that use one) before SDL
// closes the devices itself; the records are freed, SDL is not called.
void forgetJoysticks();
