// A shell's flight from the muzzle to the level of the gun: a point mass
// under gravity (constant, standard 9.80665 m/s^2, over a flat earth) and
// drag in the standard atmosphere (guns/atmosphere.h), the drag coefficient
// the form factor times the drag function's (guns/drag_function.h) at the
// shell's Mach number. Integrated by Boost.Odeint's Dormand-Prince 5(4)
// stepper with dense output; the point of fall is found on the dense output.
#pragma once

namespace nbl {

struct Gun {
  double diameterIn = 0;         // the shell's diameter, inches
  double weightLb = 0;           // its weight, pounds
  double muzzleVelocityFps = 0;  // ft/s
  double formFactor = 1;         // scales the drag function; 0: no drag (in vacuum)
};

// Where the shell comes down to the gun's level, fired at an elevation.
struct Fall {
  double rangeM = 0;
  double velocityMps = 0;  // striking velocity
  double fallDeg = 0;      // angle of fall below the horizontal
  double timeS = 0;        // time of flight
};

Fall FireAt(const Gun& gun, double elevationDeg);

}  // namespace nbl
